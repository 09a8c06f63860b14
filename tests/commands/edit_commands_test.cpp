#include "commands/edit_commands.hpp"

#include <gtest/gtest.h>

#include "commands/command_numbers.hpp"
#include "commands/menu_fixture.hpp"
#include "editing/edit_history.hpp"
#include "model/geometry.hpp"
#include "support/arranged.hpp"

namespace tessarim {
namespace {

using EditCommands = testing::MenuTest;

// The module statistics live beside the document, derived from its vertices: stepping through
// the history brings them back in step with the vertices it restores.
TEST_F(EditCommands, UndoAndRedoEditKeepTheStatisticsInStepWithTheVertices) {
  openAssembly(1);
  Module& m = testing::arranged(model).module[0];
  m.scaleClass = 99;  // a unit is a kilometre
  m.vertices = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}};
  computeStatistics(model);
  const ModuleStatus before = model.status.module[0];
  ASSERT_FLOAT_EQ(before.boundingRadius, 2);
  {
    Edit edit(model, editor.history, "Move");
    edit.vertices(0)[1] = {0, 0, 10};
    edit.commit();
  }
  computeStatistics(model);
  ASSERT_FLOAT_EQ(model.status.module[0].boundingRadius, 10);

  ASSERT_TRUE(run(cmd::undoEdit));
  EXPECT_FLOAT_EQ(model.status.module[0].boundingRadius, 2);
  EXPECT_EQ(model.status.module[0].centroid, before.centroid);
  ASSERT_TRUE(run(cmd::redoEdit));
  EXPECT_FLOAT_EQ(model.status.module[0].boundingRadius, 10);
  EXPECT_FLOAT_EQ(model.status.module[0].centroid[2], 10.0f / 3);
}

}  // namespace
}  // namespace tessarim

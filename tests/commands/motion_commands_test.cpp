#include "commands/motion_commands.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/command_numbers.hpp"
#include "commands/dispatch.hpp"
#include "support/arranged.hpp"
#include "support/view_fixture.hpp"

namespace tessarim {
namespace {

struct CalculateNormal : testing::ViewFixture {
  void pointAt(Vec3 screen) {
    editor.frame.input.pointerX = screen.x;
    editor.frame.input.pointerY = screen.y;
  }
};

// The hull's polygons face +z in the module; the instance is pitched, so the axis is that normal
// as the instance turns it.
TEST_F(CalculateNormal, TheHingeAxisIsTheWorldNormalOfThePolygonUnderThePointer) {
  const float pitch = 0.3f;
  testing::arranged(model).module[0].instances[1].orientation = {0, pitch, 0};
  frame();
  select(0, 1);
  pointAt(screenOf(0, 1, {1, 0, 0}));
  ASSERT_EQ(issueCommand(editor, cmd::calculateNormal), CommandOutcome::done);
  const auto& axis = model.document().module[0].instances[1].hingeAxis;
  EXPECT_NEAR(axis[0], 0, 1e-6);
  EXPECT_NEAR(axis[1], -std::sin(pitch), 1e-6);
  EXPECT_NEAR(axis[2], std::cos(pitch), 1e-6);
  EXPECT_TRUE(model.status.documentModified);

  ASSERT_EQ(issueCommand(editor, cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(model.document().module[0].instances[1].hingeAxis, (std::array<float, 3>{}));
}

TEST_F(CalculateNormal, NothingUnderThePointerChangesNothing) {
  select(0, 1);
  pointAt({2, 2, 0});
  EXPECT_EQ(issueCommand(editor, cmd::calculateNormal), CommandOutcome::refused);
  EXPECT_FALSE(editor.history.canUndo());
}

struct MotionExtent : testing::ViewFixture {
  MotionExtent() {
    for (Instance& instance : testing::arranged(model).module[0].instances) {
      instance.type = 1;  // a part that moves
      instance.endLocation = {instance.location[0], 3, 0};
      instance.hingeAngle = 0.5f;
    }
    frame();
  }
  const Instance& hull(int instance) { return model.document().module[0].instances[instance]; }
};

// Retracted, the extent comes to where the part stands; extended, the part goes to its extent;
// every listed instance takes part, and one Undo Edit takes the whole snap back.
TEST_F(MotionExtent, SnapFollowsTheViewForEveryListedInstance) {
  select(0, 1);
  ASSERT_EQ(issueCommand(editor, cmd::snapMotionExtent), CommandOutcome::done);
  EXPECT_EQ(hull(1).endLocation, (std::array<float, 3>{4, 0, 0}));
  EXPECT_EQ(hull(0).endLocation, (std::array<float, 3>{-4, 3, 0}));  // not current
  EXPECT_TRUE(model.status.documentModified);

  model.motion.extended = true;
  model.selection.currentModule = -2;
  model.selection.currentInstance = -1;
  model.selection.selectedInstances = {{0, 0}, {0, 1}};
  frame();
  ASSERT_EQ(issueCommand(editor, cmd::snapMotionExtent), CommandOutcome::done);
  EXPECT_EQ(hull(0).location, (std::array<float, 3>{-4, 3, 0}));
  EXPECT_EQ(hull(1).location, (std::array<float, 3>{4, 0, 0}));  // its extent is its place now
  ASSERT_EQ(issueCommand(editor, cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(hull(0).location, (std::array<float, 3>{-4, 0, 0}));
}

TEST_F(MotionExtent, ClearMotionLeavesThePartAtRest) {
  select(0, 0);
  frame();
  ASSERT_EQ(issueCommand(editor, cmd::clearMotion), CommandOutcome::done);
  EXPECT_EQ(hull(0).endLocation, hull(0).location);
  EXPECT_EQ(hull(0).hingeAngle, 0);
  EXPECT_EQ(hull(1).hingeAngle, 0.5f);
  ASSERT_EQ(issueCommand(editor, cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(hull(0).endLocation, (std::array<float, 3>{-4, 3, 0}));
  EXPECT_EQ(hull(0).hingeAngle, 0.5f);
}

using Skeleton = testing::ViewFixture;

// Modules line up by the type of their first instance; the current module stays the one it was.
TEST_F(Skeleton, HierarchySortOrdersModulesByTheirFirstType) {
  Document& d = testing::arranged(model);
  d.module[0].instances[0].type = 105;
  d.module[1].instances[0].type = 100;
  select(0, 1);
  frame();
  ASSERT_EQ(issueCommand(editor, cmd::hierarchySort), CommandOutcome::done);
  EXPECT_EQ(model.document().module[0].filename, "meshes\\fin.wld");
  EXPECT_EQ(model.document().module[1].filename, "meshes\\hull.wld");
  EXPECT_EQ(model.selection.currentModule, 1);
  EXPECT_TRUE(model.status.documentModified);
  // Sorted already: nothing to do.
  EXPECT_EQ(issueCommand(editor, cmd::hierarchySort), CommandOutcome::refused);
  ASSERT_EQ(issueCommand(editor, cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(model.document().module[0].filename, "meshes\\hull.wld");
}

TEST_F(Skeleton, ResetJointsAndOffsetPutTheFigureAtRest) {
  Document& d = testing::arranged(model);
  d.module[0].instances[0].type = 101;  // a body part
  d.module[0].instances[0].orientation = {0.1f, 0.2f, 0.3f};
  d.module[1].instances[0].orientation = {0.4f, 0, 0};  // untyped: not a joint
  model.motion.skeletonOffset = {1, 2, 3};
  ASSERT_EQ(issueCommand(editor, cmd::resetJoints), CommandOutcome::done);
  EXPECT_EQ(model.document().module[0].instances[0].orientation, (std::array<float, 3>{}));
  EXPECT_EQ(model.document().module[1].instances[0].orientation,
            (std::array<float, 3>{0.4f, 0, 0}));
  ASSERT_EQ(issueCommand(editor, cmd::resetOffset), CommandOutcome::done);
  EXPECT_EQ(model.motion.skeletonOffset, (std::array<float, 3>{}));
  ASSERT_EQ(issueCommand(editor, cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(model.motion.skeletonOffset, (std::array<float, 3>{1, 2, 3}));
  ASSERT_EQ(issueCommand(editor, cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(model.document().module[0].instances[0].orientation,
            (std::array<float, 3>{0.1f, 0.2f, 0.3f}));
}

}  // namespace
}  // namespace tessarim

#include "commands/light_commands.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "commands/command_numbers.hpp"
#include "commands/dispatch.hpp"
#include "support/arranged.hpp"
#include "support/view_fixture.hpp"

namespace tessarim {
namespace {

// Five lights around the hull's second instance, told apart by colour; the pointer rests on that
// instance at world (5, 0, 0).
struct LightCommands : testing::ViewFixture {
  LightCommands() {
    const std::array<std::array<float, 3>, 5> places{
        {{-10, 0, 0}, {5.5f, 0, 0}, {5, 0.8f, 0}, {5, 0, 0.2f}, {20, 0, 0}}};
    Document& d = testing::arranged(model);
    for (std::size_t i = 0; i < places.size(); ++i) {
      d.lights[i].position = places[i];
      d.lights[i].colour = 0xFF000000u + static_cast<std::uint32_t>(i);
      d.lights[i].sequence = 1;
    }
    d.lightCount = 5;
    select(0, 1);
    frame();
    const Vec3 screen = screenOf(0, 1, {1, 0, 0});
    editor.frame.input.pointerX = screen.x;
    editor.frame.input.pointerY = screen.y;
  }
  std::vector<std::uint32_t> colours() {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < model.document().lightCount; ++i)
      out.push_back(model.document().lights[static_cast<std::size_t>(i)].colour & 0xFF);
    return out;
  }
};

// The nearest light under 1.0 from the picked point goes; the rest keep their order.
TEST_F(LightCommands, RemoveTakesTheNearestLightAndKeepsTheOrder) {
  ASSERT_EQ(issueCommand(editor, cmd::removeLight), CommandOutcome::done);
  EXPECT_EQ(colours(), (std::vector<std::uint32_t>{0, 1, 2, 4}));
  EXPECT_TRUE(model.status.documentModified);
  // Two at 0.5 and 0.8 now: the nearer goes.
  ASSERT_EQ(issueCommand(editor, cmd::removeLight), CommandOutcome::done);
  EXPECT_EQ(colours(), (std::vector<std::uint32_t>{0, 2, 4}));
  ASSERT_EQ(issueCommand(editor, cmd::undoEdit), CommandOutcome::done);
  ASSERT_EQ(issueCommand(editor, cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(colours(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
}

TEST_F(LightCommands, NoLightWithinOneOrNoSurfaceChangesNothing) {
  Document& d = testing::arranged(model);
  d.lights[1].position = {6.05f, 0, 0};  // just beyond 1.0: not near enough
  d.lights[2].position = {5, 1.5f, 0};
  d.lights[3].position = {5, 0, 1.05f};
  EXPECT_EQ(issueCommand(editor, cmd::removeLight), CommandOutcome::refused);
  editor.frame.input.pointerX = 2;
  editor.frame.input.pointerY = 2;
  EXPECT_EQ(issueCommand(editor, cmd::removeLight), CommandOutcome::refused);
  EXPECT_EQ(colours().size(), 5u);
  EXPECT_FALSE(editor.history.canUndo());
}

// Clearing is an edit like any other: the document is marked modified, so a save writes it.
TEST_F(LightCommands, ClearAllIsOneEditThatUndoTakesBack) {
  ASSERT_EQ(issueCommand(editor, cmd::clearAllLights), CommandOutcome::done);
  EXPECT_EQ(model.document().lightCount, 0);
  EXPECT_TRUE(model.status.documentModified);
  ASSERT_EQ(issueCommand(editor, cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(colours(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace tessarim

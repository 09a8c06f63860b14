#include "commands/light_commands.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_numbers.hpp"
#include "commands/dispatch.hpp"
#include "support/arranged.hpp"
#include "support/scripted_ui.hpp"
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

// The new light sits on the picked surface, faces as it does and belongs to the instance's group;
// the dialog opens on the defaults; the lights are shown and blink from their first box.
TEST_F(LightCommands, AddPlacesTheLightOnThePickedSurface) {
  testing::arranged(model).module[0].instances[1].group = 7;
  editor.frame.poses.lights.assign(5, LightPose{0.3f, 1});
  LightValues chosen;
  chosen.sequence = 0b101;
  chosen.colour = 0xFF00FF00;
  chosen.effectType = 2;
  chosen.normal = {0, 0, -1};
  chosen.attached = 7;
  repo.ui.lightResults = {chosen};
  ASSERT_EQ(issueCommand(editor, cmd::addLight), CommandOutcome::done);
  ASSERT_EQ(repo.ui.lightOpenings.size(), 1u);
  EXPECT_TRUE(repo.ui.saveCalls.empty()) << "no palette file asked for: no colour was chosen";
  const LightValues& shown = repo.ui.lightOpenings[0];
  EXPECT_EQ(shown.colour, 0xFFFFFFFFu);
  EXPECT_EQ(shown.sequence, 0u);
  EXPECT_EQ(shown.effectType, 1);
  EXPECT_EQ(shown.secondsPerCycle, 1);
  EXPECT_EQ(shown.attached, 7);
  EXPECT_NEAR(shown.normal[2], 1, 1e-6);  // the hull faces +z
  ASSERT_EQ(model.document().lightCount, 6);
  const Light& light = model.document().lights[5];
  EXPECT_NEAR(light.position[0], 5, 1e-4);
  EXPECT_NEAR(light.position[1], 0, 1e-4);
  EXPECT_EQ(light.colour, 0xFF00FF00u);
  EXPECT_EQ(light.sequence, 0b101u);
  EXPECT_EQ(light.effectType, 2);
  EXPECT_TRUE(model.settings.view.showLights);
  EXPECT_TRUE(model.settings.view.animateLights);
  for (const LightPose& pose : editor.frame.poses.lights) {
    EXPECT_EQ(pose.cursor, 0x40000000u);
    EXPECT_EQ(pose.phase, 0);
  }
  ASSERT_EQ(issueCommand(editor, cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(model.document().lightCount, 5);
}

// Cancel adds nothing, yet every light starts its sequence again.
TEST_F(LightCommands, AddCancelledAddsNothingButRestartsTheLights) {
  editor.frame.poses.lights.assign(5, LightPose{0.3f, 1});
  ASSERT_EQ(issueCommand(editor, cmd::addLight), CommandOutcome::done);
  EXPECT_EQ(model.document().lightCount, 5);
  EXPECT_FALSE(editor.history.canUndo());
  EXPECT_EQ(editor.frame.poses.lights[2].cursor, 0x40000000u);
}

TEST_F(LightCommands, ChangeEditsTheNearestLight) {
  LightValues changed;
  changed.sequence = 1;
  changed.colour = 0xFF123456;
  repo.ui.lightResults = {changed, std::nullopt};
  ASSERT_EQ(issueCommand(editor, cmd::changeLight), CommandOutcome::done);
  ASSERT_EQ(repo.ui.lightOpenings.size(), 1u);
  EXPECT_EQ(repo.ui.lightOpenings[0].colour, 0xFF000003u);  // light 3 is nearest
  EXPECT_EQ(model.document().lights[3].colour, 0xFF123456u);
  EXPECT_EQ(model.document().lights[3].position, (std::array<float, 3>{5, 0, 0.2f}));
  EXPECT_TRUE(model.status.documentModified);
  // Cancelled, nothing changes.
  ASSERT_EQ(issueCommand(editor, cmd::changeLight), CommandOutcome::done);
  EXPECT_EQ(model.document().lights[3].colour, 0xFF123456u);
  EXPECT_EQ(editor.history.position(), 1u);
}

struct SettleCase {
  std::uint32_t sequence;
  float type;
  float settled;
  std::vector<std::string> captions;
};

// A strobe with neighbouring boxes becomes a bulb (box 32 and box 1 are no neighbours); no box
// at all is told.
TEST(LightValuesSettle, StrobesAndEmptySequences) {
  for (const SettleCase& c : {
           SettleCase{0b11, 0.5f, 1, {"Changed to bulb!"}},
           SettleCase{0x80000001u, 0.5f, 0.5f, {}},
           SettleCase{0b101, 0.5f, 0.5f, {}},
           SettleCase{0b11, 1, 1, {}},
           SettleCase{0, 0.5f, 0.5f, {"Light flagged for deletion!"}},
       }) {
    testing::ScriptedUi ui;
    LightValues values;
    values.sequence = c.sequence;
    values.effectType = c.type;
    settleLightValues(ui, values);
    EXPECT_EQ(values.effectType, c.settled) << c.sequence;
    std::vector<std::string> captions;
    for (const auto& box : ui.boxes) captions.push_back(box.caption);
    EXPECT_EQ(captions, c.captions) << c.sequence;
  }
}

}  // namespace
}  // namespace tessarim

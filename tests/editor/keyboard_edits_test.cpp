/*
 * Tests view key handling. Arrow and page keys move the current instance by instanceMoveStep of
 * the eye distance, and modified arrows and keypad keys turn it onto a snapped angle lattice. Each
 * press, or each held run of one key, becomes one named history step that Undo Edit takes back to
 * the saved bytes. KeyboardTest selects module 0, instance 1, which sits at (4, 0, 0); its sibling
 * sits at (-4, 0, 0) and the fin instance at (0, 5, 0). Further cases cover torsos, extended
 * motion, browsed groups, listed instances, body parts and keypad zoom.
 */
#include "editor/keyboard_edits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "commands/command_numbers.hpp"
#include "commands/dispatch.hpp"
#include "editor/pointer_edits.hpp"
#include "equipment/motion.hpp"
#include "formats/assembly.hpp"
#include "model/instance_types.hpp"
#include "support/arranged.hpp"
#include "support/view_fixture.hpp"

namespace tessarim {
namespace {

constexpr float degree = 0.017453292f;
// The fields are ctrl, shift and alt, in that order.
constexpr KeyModifiers none{}, ctrl{true, false, false}, alt{false, false, true};

struct KeyboardTest : testing::ViewFixture {
  KeyboardTest() { select(0, 1); }
  Instance& hull(int i) { return testing::arranged(model).module[0].instances[i]; }
  Instance& fin() { return testing::arranged(model).module[1].instances[0]; }
  // The move step depends on how far out the camera is, so expectations are computed from it
  // rather than fixed.
  int step() const { return instanceMoveStep(editor.frame.camera.eyeDistance); }
  // The assembly's serialized bytes, used to check that undo restores the document exactly.
  std::string saved() { return formatAssembly(model, false).bytes; }
};

// The angle is moved by delta and then rounded to the nearest multiple of step. 7° − 15° = −8°,
// which rounds to −15°, and 0.3° + 1° = 1.3°, which rounds to 1°.
TEST(AngleLattice, StepsLandOnMultiplesOfTheStep) {
  struct Case {
    float from, delta, step, to;
  } cases[] = {
      {7 * degree, 1 * degree, 1 * degree, 8 * degree},
      {7 * degree, 15 * degree, 15 * degree, 15 * degree},  // 22/15 is nearest 1
      {7 * degree, -15 * degree, 15 * degree, -15 * degree},
      {0, 15 * degree, 15 * degree, 15 * degree},
      {0.3f * degree, 1 * degree, 1 * degree, 1 * degree},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(snapAngle(c.from, c.delta, c.step), c.to, 1e-6f) << c.from / degree;
}

// Close eye distances give 1, a distance of 1 gives 11, and NaN falls back to 1.
TEST(InstanceMoveStep, IsOneUnitUntilTheViewIsFarOut) {
  EXPECT_EQ(instanceMoveStep(0), 1);
  EXPECT_EQ(instanceMoveStep(0.05f), 1);
  EXPECT_EQ(instanceMoveStep(1), 11);
  EXPECT_EQ(instanceMoveStep(std::nanf("")), 1);
}

TEST_F(KeyboardTest, ArrowsAndPagesMoveTheCurrentInstanceAlongTheirAxes) {
  struct Case {
    ViewKey key;
    KeyModifiers held;
    int axis;
    float sign;
  } cases[] = {{ViewKey::left, none, 0, -1},   {ViewKey::right, none, 0, 1},
               {ViewKey::up, none, 1, 1},      {ViewKey::down, none, 1, -1},
               {ViewKey::pageUp, none, 2, 1},  {ViewKey::pageDown, none, 2, -1},
               {ViewKey::pageUp, ctrl, 2, 1},  // modifiers do not turn with the page keys
               {ViewKey::pageDown, alt, 2, -1}};
  for (const Case& c : cases) {
    const std::array<float, 3> before = hull(1).location;
    viewKeyDown(editor, c.key, c.held);
    std::array<float, 3> expected = before;
    expected[c.axis] += c.sign * static_cast<float>(step());
    EXPECT_EQ(hull(1).location, expected) << static_cast<int>(c.key);
  }
  EXPECT_EQ(hull(0).location, (std::array<float, 3>{-4, 0, 0})) << "only the current one moves";
  EXPECT_TRUE(model.status.documentModified);
  EXPECT_FALSE(model.status.module[0].modified) << "the mesh file is as it was";
  // Moving an instance changes only the assembly, so the mesh file stays unmodified and no
  // geometry is rebuilt.
  EXPECT_FALSE(model.status.geometryDirty) << "a move rebuilds nothing";

  // This setting makes each arrow press move a tenth of a step.
  model.settings.sudoSu = true;  // fine steps
  const float x = hull(1).location[0];
  viewKeyDown(editor, ViewKey::right, none);
  EXPECT_FLOAT_EQ(hull(1).location[0], x + 0.1f * static_cast<float>(step()));
}

TEST_F(KeyboardTest, ModifiedArrowsTurnOnTheAngleLattice) {
  struct Case {
    ViewKey key;
    KeyModifiers held;
    int angle;  // yaw 0, pitch 1, roll 2
    float to;   // degrees, from 7
  } cases[] = {{ViewKey::left, alt, 1, 8},
               {ViewKey::left, ctrl, 1, 15},
               {ViewKey::right, ctrl, 1, -15},
               {ViewKey::right, alt, 1, 6},
               {ViewKey::up, alt, 0, 8},
               {ViewKey::down, ctrl, 0, -15},
               {ViewKey::keypad0, alt, 2, 8},
               {ViewKey::keypadDecimal, ctrl, 2, -15},
               {ViewKey::left, {true, false, true}, 1, 8}};  // Alt picks the fine step
  for (const Case& c : cases) {
    hull(1).orientation = {7 * degree, 7 * degree, 7 * degree};
    viewKeyDown(editor, c.key, c.held);
    EXPECT_NEAR(hull(1).orientation[c.angle], c.to * degree, 1e-5f) << static_cast<int>(c.key);
    // A turn never moves the instance.
    EXPECT_EQ(hull(1).location, (std::array<float, 3>{4, 0, 0}));
  }
  hull(1).orientation = {};
  viewKeyDown(editor, ViewKey::keypad0, none);
  EXPECT_EQ(hull(1).orientation, (std::array<float, 3>{})) << "the keypad keys need a modifier";
}

TEST_F(KeyboardTest, ANudgeIsOneEditThatUndoEditTakesBack) {
  viewKeyDown(editor, ViewKey::right, none);
  viewKeyDown(editor, ViewKey::left, ctrl);
  ASSERT_EQ(editor.history.size(), 2u);
  // A move and a turn are different keys, so they make two steps with separate names.
  EXPECT_EQ(editor.history.step(0).name, "Move");
  EXPECT_EQ(editor.history.step(1).name, "Turn");
  ASSERT_EQ(issueCommand(editor, cmd::undoEdit), CommandOutcome::done);
  ASSERT_EQ(issueCommand(editor, cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(hull(1).location, (std::array<float, 3>{4, 0, 0}));
  EXPECT_EQ(hull(1).orientation, (std::array<float, 3>{}));
}

// Holding a key is one step however long the hold, as long as each repeat comes within the
// window of the one before; Undo Edit takes the whole hold back to the saved bytes.
TEST_F(KeyboardTest, AHeldKeyIsOneStep) {
  const struct {
    ViewKey key;
    KeyModifiers held;
    const char* name;
  } holds[] = {{ViewKey::right, none, "Move"}, {ViewKey::left, ctrl, "Turn"}};
  for (const auto& h : holds) {
    SCOPED_TRACE(h.name);
    editor.history.clear();
    const std::string before = saved();
    for (int repeat = 0; repeat < 60; ++repeat) {
      viewKeyDown(editor, h.key, h.held);
      // 33 ms between repeats stays inside the one-second window; 60 repeats take about two
      // seconds.
      repo.clock.now += 33;  // two seconds in all
    }
    ASSERT_EQ(editor.history.size(), 1u);
    EXPECT_EQ(editor.history.step(0).name, h.name);
    const std::string after = saved();
    ASSERT_NE(after, before);
    ASSERT_EQ(issueCommand(editor, cmd::undoEdit), CommandOutcome::done);
    // Undo restores the exact bytes from before the hold, and redo restores the exact bytes after
    // it.
    EXPECT_EQ(saved(), before);
    EXPECT_FALSE(editor.history.canUndo());
    ASSERT_EQ(issueCommand(editor, cmd::redoEdit), CommandOutcome::done);
    EXPECT_EQ(saved(), after);
  }
  // Both holds were redone, so the instance ends 60 steps to the right and turned 60 × 15°.
  EXPECT_EQ(hull(1).location[0], 4 + 60 * static_cast<float>(step()));
  EXPECT_NEAR(hull(1).orientation[1], 60 * 15 * degree, 1e-4f);
}

// A press joins the step of the press before only when it is the same key on the same selection
// within the window, with no other action between.
TEST_F(KeyboardTest, AnotherKeySelectionActionOrAPauseStartsANewStep) {
  const struct {
    const char* name;
    std::function<void(KeyboardTest&)> between;
    ViewKey key;
    KeyModifiers held;
    std::size_t steps;
  } cases[] = {
      {"the same key, within the window", [](KeyboardTest& t) { t.repo.clock.now += 1000; },
       ViewKey::right, none, 1},
      {"after a pause", [](KeyboardTest& t) { t.repo.clock.now += 1001; }, ViewKey::right, none, 2},
      {"another key", [](KeyboardTest&) {}, ViewKey::left, none, 2},
      {"a turn", [](KeyboardTest&) {}, ViewKey::right, ctrl, 2},
      {"another selection", [](KeyboardTest& t) { t.select(0, 0); }, ViewKey::right, none, 2},
      {"a command", [](KeyboardTest& t) { issueCommand(t.editor, cmd::wireframes); },
       ViewKey::right, none, 2},
      {"a zoom key", [](KeyboardTest& t) { viewKeyDown(t.editor, ViewKey::keypadPlus, none); },
       ViewKey::right, none, 2},
      {"Undo Edit and Redo Edit",
       [](KeyboardTest& t) {
         issueCommand(t.editor, cmd::undoEdit);
         issueCommand(t.editor, cmd::redoEdit);
       },
       ViewKey::right, none, 2},
      {"a click in the view",
       [](KeyboardTest& t) {
         pointerPressed(t.editor, PointerButton::left, 1, 1, none);
         pointerReleased(t.editor, PointerButton::left, 1, 1, none);
       },
       ViewKey::right, none, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    editor.history.clear();
    // The selection is reset in every case because one case changes it.
    select(0, 1);
    viewKeyDown(editor, ViewKey::right, none);
    c.between(*this);
    viewKeyDown(editor, c.key, c.held);
    EXPECT_EQ(editor.history.size(), c.steps);
  }
}

TEST_F(KeyboardTest, KeysThatDoNotApplyDoNothing) {
  // A single mesh: nothing to nudge.
  testing::arranged(model).kind = DocumentKind::wldfile;
  select(0, 0);
  viewKeyDown(editor, ViewKey::left, none);
  EXPECT_EQ(hull(0).location, (std::array<float, 3>{-4, 0, 0}));
  // An instance that is no longer there (after a delete or a revert).
  testing::arranged(model).kind = DocumentKind::asmfile;
  // Neither instance 7 of module 0 nor module 5 exists, so neither key adds a history step.
  select(0, 7);
  viewKeyDown(editor, ViewKey::left, none);
  select(5, 0);
  viewKeyDown(editor, ViewKey::left, ctrl);
  EXPECT_EQ(editor.history.size(), 0u);
}

TEST_F(KeyboardTest, TheTorsoMovesTheSkeletonAndTheExtendedViewMovesTheExtent) {
  // The torso's key moves the motion's skeleton offset, not its location, and undo restores that
  // offset.
  hull(1).type = instance_type::torso;
  viewKeyDown(editor, ViewKey::up, none);
  EXPECT_EQ(model.motion.skeletonOffset, (std::array<float, 3>{0, 1, 0}));
  EXPECT_EQ(hull(1).location, (std::array<float, 3>{4, 0, 0}));
  ASSERT_EQ(issueCommand(editor, cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(model.motion.skeletonOffset, (std::array<float, 3>{}));

  hull(1).type = 30;  // a door
  // With the extended view on, the key moves endLocation instead of location, and 199999 is
  // already at its limit.
  model.motion.extended = true;
  hull(1).endLocation = {199999, 0, 0};
  viewKeyDown(editor, ViewKey::right, none);
  EXPECT_EQ(hull(1).endLocation[0], 199999) << "clamped";
  EXPECT_EQ(hull(1).location, (std::array<float, 3>{4, 0, 0}));
}

TEST_F(KeyboardTest, ABrowsedGroupMovesWithItsExtentsAndTurnsAQuarterAboutItsCentre) {
  // Both hull instances belong to browsed group 3, so one key moves their locations and extents
  // together; the fin is outside the group and stays put.
  hull(0).group = hull(1).group = 3;
  hull(0).endLocation = hull(0).location;
  hull(1).endLocation = hull(1).location;
  model.selection.currentGroup = 3;
  viewKeyDown(editor, ViewKey::up, none);
  EXPECT_EQ(hull(0).location[1], static_cast<float>(step()));
  EXPECT_EQ(hull(1).endLocation[1], static_cast<float>(step()));
  EXPECT_EQ(fin().location, (std::array<float, 3>{0, 5, 0}));

  hull(0).location = hull(0).endLocation = {-4, 1, 0};
  hull(1).location = hull(1).endLocation = {4, 1, 0};
  viewKeyDown(editor, ViewKey::left, ctrl);  // only the keypad keys turn a group
  EXPECT_EQ(hull(0).orientation, (std::array<float, 3>{}));
  viewKeyDown(editor, ViewKey::keypad0, ctrl);
  // About (0, 1): (-4, 1) goes to (0, -3), (4, 1) to (0, 5).
  EXPECT_EQ(hull(0).location, (std::array<float, 3>{0, -3, 0}));
  EXPECT_EQ(hull(1).location, (std::array<float, 3>{0, 5, 0}));
  EXPECT_EQ(hull(1).endLocation, (std::array<float, 3>{0, 5, 0}));
  EXPECT_FLOAT_EQ(hull(0).orientation[2], 1.5707964f);
  for (int k = 0; k < 3; ++k) viewKeyDown(editor, ViewKey::keypad0, ctrl);
  EXPECT_EQ(hull(0).location, (std::array<float, 3>{-4, 1, 0})) << "four quarters: back";

  // In a city, each building turns about itself, with Alt's 1° step snapping the roll accumulated
  // from the four quarters.
  testing::arranged(model).kind = DocumentKind::ctyfile;  // a city's buildings turn in place
  viewKeyDown(editor, ViewKey::keypadDecimal, alt);
  EXPECT_EQ(hull(0).location, (std::array<float, 3>{-4, 1, 0}));
  EXPECT_NEAR(hull(0).orientation[2], snapAngle(4 * 1.5707964f, -degree, degree), 1e-5f);
}

TEST_F(KeyboardTest, ListedInstancesMoveOneUnitOfTheCoarsestModule) {
  testing::arranged(model).module[0].scaleClass = 8;  // 1 foot
  testing::arranged(model).module[1].scaleClass = 3;  // smaller units
  model.selection.selectedInstances = {{0, 0}, {1, 0}};
  // -2 as the current module and instance makes the listed instances the target.
  model.selection.currentModule = model.selection.currentInstance = -2;
  viewKeyDown(editor, ViewKey::right, none);
  EXPECT_FLOAT_EQ(hull(0).location[0], -3);
  // Module 0's scale class gives the coarsest unit, so every listed instance moves one foot. In
  // module 0 that is 1 unit; in the fin's finer class it is 0.0003048 / 0.00010156409 ≈ 3 units.
  // hull(1) is not listed and stays where it was.
  EXPECT_NEAR(fin().location[0], 0.0003048 / 0.00010156409, 1e-4);
  EXPECT_EQ(hull(1).location[0], 4);
  viewKeyDown(editor, ViewKey::up, ctrl);
  EXPECT_NEAR(hull(0).orientation[0], 15 * degree, 1e-6f);
  EXPECT_NEAR(fin().orientation[0], 15 * degree, 1e-6f);
}

TEST_F(KeyboardTest, BodyPartsCarryTheirCopiesOrCounterTurnTheirChildren) {
  // Instance 1 of the hull is the left upper arm; the other hull instance is the same part
  // worn as clothing; the fin is the arm's forearm.
  hull(0).type = hull(1).type = instance_type::leftUpperArm;
  fin().type = instance_type::leftForearm;
  ASSERT_EQ(bodyPartParent(instance_type::leftForearm), instance_type::leftUpperArm);
  // Turning the arm also turns the other instance of the same part by 15°, while the forearm stays
  // put.
  viewKeyDown(editor, ViewKey::left, ctrl);
  EXPECT_NEAR(hull(0).orientation[1], 15 * degree, 1e-6f) << "the same part follows";
  EXPECT_EQ(fin().orientation[1], 0);

  // With children counter-rotated, the arm's copy no longer follows and its child turns back by
  // the same 15°.
  model.settings.view.counterRotateChildren = true;
  viewKeyDown(editor, ViewKey::left, ctrl);
  EXPECT_NEAR(hull(1).orientation[1], 30 * degree, 1e-6f);
  EXPECT_NEAR(hull(0).orientation[1], 15 * degree, 1e-6f) << "no copy with Inv";
  EXPECT_NEAR(fin().orientation[1], -15 * degree, 1e-6f) << "the child turns back";
}

TEST_F(KeyboardTest, TheKeypadZoomsTheViewOrTheCanvas) {
  const int zoom = editor.frame.camera.zoomPosition;
  // Keypad minus moves the scene zoom out by 120. In texel view, keypad plus lowers the texel zoom
  // position by 120.
  viewKeyDown(editor, ViewKey::keypadMinus, none);
  EXPECT_EQ(editor.frame.camera.zoomPosition, zoom + 120);
  model.settings.view.texelView = true;
  const int texelZoom = editor.frame.camera.texelZoomPosition;
  viewKeyDown(editor, ViewKey::keypadPlus, none);
  EXPECT_EQ(editor.frame.camera.texelZoomPosition, texelZoom - 120);
}

}  // namespace
}  // namespace tessarim

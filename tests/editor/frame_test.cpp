/*
 * Tests the per-frame update. FrameFixture builds a one-module assembly, and move() runs one
 * frame: it refreshes the menu state and then calls frameMove with a time step. Each test then
 * reads the FrameState that the frame left behind: the scene extent and rebuild counter, wheel and
 * drag input (which the frame consumes), the blink, flicker, connector and light clocks, slider
 * captions and the sunlight line. Input is placed in frame.input or the model settings before a
 * move, and its effects are checked after it.
 */
#include "editor/frame.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/menu_state.hpp"
#include "editor/editor.hpp"
#include "editor/pointer_edits.hpp"
#include "model/geometry.hpp"
#include "model/model.hpp"
#include "support/arranged.hpp"
#include "support/temp_repo.hpp"

namespace tessarim {
namespace {

// Every override ignores its call, so refreshMenuState can run with no real menu behind it.
struct NoMenu : MenuSink {
  void setPopupEnabled(int, bool) override {}
  void setItemEnabled(int, bool) override {}
  void setItemChecked(int, bool) override {}
};

struct FrameFixture : ::testing::Test {
  // An assembly of one 2-unit square module (scale class 0: kilometres) placed at x = 3.
  FrameFixture() {
    Model& m = repo.model;
    testing::arranged(m).kind = DocumentKind::asmfile;
    testing::arranged(m).documentPath = "ships\\a.asm";
    testing::arranged(m).wldfiles = 1;
    // The corners sit at ±1, so the square's half-diagonal is sqrt(2); with the instance at x = 3
    // this gives the extent of 3 + sqrt(2) checked below.
    testing::arranged(m).module[0].vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    Polygon p;
    p.sides = 4;
    p.vertexIndex = {0, 1, 2, 3};
    testing::arranged(m).module[0].polygons = {p};
    testing::arranged(m).module[0].instances.resize(1);
    testing::arranged(m).module[0].instances[0].location = {3, 0, 0};
    // Marked dirty so that the first move rebuilds the scene once, which makes sceneRevision 1 and
    // clears the flag.
    m.status.geometryDirty = true;
    // The menu state is initialised once, before any move refreshes it.
    initMenuState(editor);
  }
  // The menu state is refreshed before frameMove in every step, with the same time step for both.
  void move(float seconds = 0.01f) {
    refreshMenuState(editor, seconds, menu);
    frameMove(frameParts(editor), seconds);
  }

  testing::TempRepo repo;
  // Members are built in declaration order, so editor exists before the frame reference below
  // binds to its frame.
  Editor editor{Session{repo.model, repo.repository, repo.ui, repo.store, repo.clock}};
  NoMenu menu;
  FrameState& frame = editor.frame;
};

// Position 4000 gives four times the extent (2.5 → 10), and 2000 with extent 1 gives 4/256. The
// texel zoom falls from 20 at position 0 to 0.2 at 1980.
TEST(Camera, ZoomPositionsMapToDistances) {
  EXPECT_FLOAT_EQ(eyeDistanceFor(4000, 2.5f), 10.0f);  // 4 x extent
  EXPECT_NEAR(eyeDistanceFor(2000, 1), 4.0f / 256, 1e-6);
  EXPECT_FLOAT_EQ(texelZoomFor(0), 20.0f);
  EXPECT_NEAR(texelZoomFor(1980), 0.2f, 1e-5);
}

TEST_F(FrameFixture, TheExtentReachesTheFarthestInstanceAndTheZoomIsClamped) {
  move();
  // The farthest corner is the instance offset 3 plus the square's half-diagonal, about 4.414.
  EXPECT_NEAR(frame.sceneExtent, 3 + std::sqrt(2.0f), 1e-5);
  EXPECT_FALSE(repo.model.status.geometryDirty);
  EXPECT_EQ(frame.sceneRevision, 1u);
  // The one four-sided polygon becomes six scene vertices.
  EXPECT_EQ(editor.scene.vertices.size(), 6u);

  struct Case {
    int start, wheel, zoom;
  } cases[] = {{3800, 120, 3780}, {3800, -240, 3840}, {610, 240, 600}, {3990, -120, 4000}};
  for (const Case& c : cases) {
    frame.camera.zoomPosition = c.start;
    frame.input.wheelDelta = c.wheel;
    move();
    EXPECT_EQ(frame.camera.zoomPosition, c.zoom) << c.start << " " << c.wheel;
    // The frame consumes the wheel delta, so the same notch is never applied twice.
    EXPECT_EQ(frame.input.wheelDelta, 0);
  }
  frame.camera.zoomPosition = 4000;
  move();
  // At the far end of the range, the eye distance is four times the extent, matching
  // eyeDistanceFor(4000, extent).
  EXPECT_NEAR(frame.camera.eyeDistance, 4 * frame.sceneExtent, 1e-4);
  EXPECT_EQ(frame.sceneRevision, 1u);  // nothing rebuilt without a dirty flag
}

TEST_F(FrameFixture, TheTexelWheelZoomsTheOtherWay) {
  // With the texel view on, the wheel drives texelZoomPosition instead of the scene zoom, and
  // texelZoom is recomputed from that position in the same frame.
  repo.model.settings.view.texelView = true;
  frame.input.wheelDelta = 120;
  move();
  EXPECT_EQ(frame.camera.texelZoomPosition, 40);
  EXPECT_FLOAT_EQ(frame.camera.texelZoom, texelZoomFor(40));
}

TEST_F(FrameFixture, ALeftDragTurnsTheSceneAndResetTurnsItBack) {
  move();
  const Matrix start = frame.camera.sceneRotation;
  frame.input.cursorInside = true;
  frame.input.leftHeld = true;
  frame.input.leftDx = 0;
  // 157.08 drag units give pi/2, i.e. 0.01 radian per unit.
  frame.input.leftDy = 157.08f;  // pi/2 about -x
  move();
  // (0, 0, 1) seen from the eye turns from facing it to lying along y.
  const Vec3 turned =
      transformNormal({0, 0, 1}, multiply(frame.camera.sceneRotation, rotationZ(pi)));
  // Only the size of the y component is checked, so the test does not depend on which way the turn
  // goes.
  EXPECT_NEAR(turned.z, 0, 1e-3);
  EXPECT_NEAR(std::abs(turned.y), 1, 1e-3);
  // The drag delta is consumed, as the wheel delta is.
  EXPECT_EQ(frame.input.leftDy, 0);

  // Pan and its target are set to non-zero values so the reset has something to clear.
  frame.camera.pan = frame.camera.panTarget = {1, 2, 3};
  frame.input.leftHeld = false;
  frame.input.resetRequested = true;
  move();
  // The rotation returns exactly to the one captured after the first move, and the view direction
  // points along +z.
  EXPECT_EQ(frame.camera.sceneRotation, start);
  EXPECT_EQ(frame.camera.pan, Vec3{});
  EXPECT_FALSE(frame.input.resetRequested);
  EXPECT_NEAR(frame.camera.direction.z, 1, 1e-6);
}

// The drag is an edit made where the pointer moves, one step from press to release.
TEST_F(FrameFixture, AShiftDragInTheTexelViewTurnsTheShownTexels) {
  Model& m = repo.model;
  Polygon& p = testing::arranged(m).module[0].polygons[0];
  p.texels = {Texel{0, 0}, Texel{0, 0.5f}, Texel{0.5f, 0.5f}, Texel{0.5f, 0}};
  // The two texel sets differ, so the test can tell which set a drag turned.
  p.texels2 = {Texel{0.1f, 0.1f}, Texel{0.1f, 0.2f}, Texel{0.2f, 0.2f}, Texel{0.2f, 0.1f}};
  testing::arranged(m).module[0].canvasWidth = testing::arranged(m).module[0].canvasHeight = 256;
  testing::arranged(m).module[0].canvasWidth2 = testing::arranged(m).module[0].canvasHeight2 = 256;
  m.settings.view.texelView = true;
  m.selection.currentModule = 0;
  m.selection.currentInstance = 0;
  m.selection.currentPolygon = 0;
  // This first move builds the scene and the camera, whose texelZoom scales the drag angle below.
  move();
  struct Case {
    bool shift;
    int mapIndex, set;  // the set the view shows: the overlay's (1) for map 4
  } cases[] = {{false, 0, -1}, {true, 0, 0}, {true, 4, 1}};
  for (const Case& c : cases) {
    m.settings.view.texelMapIndex = static_cast<std::uint8_t>(c.mapIndex);
    // The expected polygon is a copy turned by 12 drag pixels (112 − 100) times the texel zoom
    // times 0.03141593, through the same rotatePolygonTexels call.
    Module expected = m.document().module[0];
    if (c.set >= 0)
      rotatePolygonTexels(canvasOf(expected, c.set), expected.polygons, c.set, 0,
                          12 * frame.camera.texelZoom * 0.03141593f, true);
    // The flag is cleared in each case, so it reflects only this case's drag.
    m.status.module[0].modified = false;
    const KeyModifiers held{false, c.shift, false};
    pointerPressed(editor, PointerButton::left, 100, 100, held);
    pointerMovedTo(editor, 112, 100, held);
    pointerReleased(editor, PointerButton::left, 112, 100, held);
    move();
    const Polygon& turned = m.document().module[0].polygons[0];
    for (int k = 0; k < 4; ++k) {
      // texels.u and texels2.v are both compared, so a turn applied to the wrong set fails.
      EXPECT_EQ(turned.texels[k].u, expected.polygons[0].texels[k].u) << c.mapIndex << c.shift;
      EXPECT_EQ(turned.texels2[k].v, expected.polygons[0].texels2[k].v) << c.mapIndex << c.shift;
    }
    EXPECT_EQ(m.status.module[0].modified, c.set >= 0);
  }
  // Without this check, a rotation that did nothing would still match the expected copies.
  EXPECT_NE(m.document().module[0].polygons[0].texels[2].u, 0.5f) << "the turns happened";

  // Two drags, two steps: undoing both gives the texels back exactly.
  ASSERT_EQ(editor.history.size(), 2u);
  editor.history.undo(m);
  editor.history.undo(m);
  EXPECT_EQ(m.document().module[0].polygons[0].texels[2].u, 0.5f);
  EXPECT_EQ(m.document().module[0].polygons[0].texels2[2].v, 0.2f);
}

TEST_F(FrameFixture, TheBlinkClockIsAOneSecondTriangleWave) {
  // The clock reads 0 at whole seconds and 1 at half seconds: 0.25 s → 0.5, 0.5 s → 1, 0.75 s →
  // 0.5, 1 s → 0, 1.25 s → 0.5.
  const float expected[] = {0.5f, 1.0f, 0.5f, 0.0f, 0.5f};
  for (float value : expected) {
    move(0.25f);
    EXPECT_NEAR(frame.blink, value, 1e-6);
  }
}

// The clocks the drawing reads advance here, by the frame's time, not by how often it is drawn.
TEST_F(FrameFixture, TheFlickerAndTheConnectorMarkStepWithTheFrameTime) {
  testing::arranged(repo.model).connectors.resize(3);
  move(0.02f);
  EXPECT_FALSE(frame.flicker);
  EXPECT_EQ(frame.connectorIndex, 0);
  // The flicker changes once the accumulated time passes 1/30 s (0.04 > 0.033), and flickerCounter
  // counts the changes.
  move(0.02f);  // 0.04 s: past a thirtieth
  EXPECT_TRUE(frame.flicker);
  EXPECT_EQ(frame.flickerCounter, 1);
  EXPECT_EQ(frame.connectorIndex, 0);
  const int expected[] = {1, 2, 0};  // wraps after the last connector
  for (int index : expected) {
    // After 0.04 s, each 0.1 s step advances the index by one: 0.14 s → 1, 0.24 s → 2, 0.34 s → 0.
    move(0.1f);
    EXPECT_EQ(frame.connectorIndex, index);
  }
  // The texel view draws no connectors: their mark rests.
  repo.model.settings.view.texelView = true;
  move(0.1f);
  // Without the texel view this step would have moved the index from 0 to 1.
  EXPECT_EQ(frame.connectorIndex, 0);
  EXPECT_TRUE(frame.flicker) << "the screens go on flickering";
}

TEST_F(FrameFixture, LightsStepTheirActiveBitWhenThePhasePassesTheInterval) {
  testing::arranged(repo.model).lightCount = 1;
  testing::arranged(repo.model).lights[0].secondsPerCycle = 1;
  const Light stored = repo.model.document().lights[0];
  // The poses are sized from the document before light 0's cursor is set.
  frame.poses.fit(repo.model.document());
  frame.poses.lights[0].cursor = 1;
  const LightPose& light = frame.poses.lights[0];
  // With secondsPerCycle 1, each 0.02 s adds 0.64 to the phase.
  move(0.02f);  // phase 0.64
  EXPECT_EQ(light.cursor, 1u);
  move(0.02f);  // phase 1.28: steps, and a mask that runs out restarts at the top
  // The cursor shifts right from bit 0 to nothing, so the sequence restarts at bit 30. The phase
  // keeps its remainder over the interval (1.28 − 1 = 0.28).
  EXPECT_EQ(light.cursor, 0x40000000u);
  EXPECT_NEAR(light.phase, 0.28f, 1e-5);
  repo.model.settings.view.animateLights = false;
  move(1);
  // With animateLights off, a full second leaves the phase where it was.
  EXPECT_NEAR(light.phase, 0.28f, 1e-5);
  EXPECT_EQ(repo.model.document().lights[0], stored) << "the sequence runs beside the document";
}

TEST_F(FrameFixture, SlidersSetValuesAndCaptionsWhileTheirSwitchesAreOn) {
  ViewOptions& view = repo.model.settings.view;
  SliderState& s = frame.sliders;
  // One position for each slider, in SliderId order.
  s.position = {50, 30, 40, 25, 10, 40, 5};
  move();
  // While their switches are off, the sliders leave ambient at 1, wetness at 0 and fog at 0.1,
  // whatever their positions.
  EXPECT_FLOAT_EQ(frame.ambient, 1.0f);  // the time-of-day sliders are off
  EXPECT_FLOAT_EQ(s.wetness, 0);
  EXPECT_FLOAT_EQ(s.fog, 0.1f);
  // The caption rounds 33.5 up to 34.
  EXPECT_EQ(s.caption[static_cast<int>(SliderId::age)], "Age:  34");  // 0.25 x 62 + 18 = 33.5
  view.lightingSliders = view.grimeSlider = true;
  // The speed limit slider is shown in this edit mode; its caption converts 50 mph to kph at
  // 1.609.
  view.rtsEditMode = rtsConnect;
  move();
  EXPECT_FLOAT_EQ(frame.ambient, 0.4f);
  EXPECT_EQ(s.caption[static_cast<int>(SliderId::ambient)], "Ambient (40%)");
  EXPECT_EQ(s.caption[static_cast<int>(SliderId::wetness)], "Wetness (26.5)");
  EXPECT_EQ(s.caption[static_cast<int>(SliderId::grime)], "Grime (25%)");
  EXPECT_EQ(s.caption[static_cast<int>(SliderId::fog)], "Fog (0.40)");
  EXPECT_EQ(s.caption[static_cast<int>(SliderId::speedLimit)], "Speed limit (50 Mph / 80.45 Kph)");
  EXPECT_TRUE(sliderShown(SliderId::speedLimit, view));
  // Hiding the sliders overrides their switches, which are still on.
  view.slidersHidden = true;  // texel view
  EXPECT_FALSE(sliderShown(SliderId::ambient, view));
  EXPECT_FALSE(sliderShown(SliderId::fog, view));
}

TEST_F(FrameFixture, TheSunlightLineFollowsTheVectorAndTheExtent) {
  move();
  // The sunlight line has two points: an opaque black one, then the far end at twice the extent
  // along the sunlight vector, which lies along z at first.
  ASSERT_EQ(frame.lineList.size(), 2u);
  EXPECT_EQ(frame.lineList[0].colour, 0xFF000000u);
  EXPECT_NEAR(frame.lineList[1].z, 2 * frame.sceneExtent, 1e-5);
  const auto revision = frame.lineRevision;
  move();
  EXPECT_EQ(frame.lineRevision, revision);  // nothing changed, nothing to upload
  frame.sunlight = {1, 0, 0};
  move();
  // With the sunlight along x, the far end moves to x = 2 × extent, and the revision rises so that
  // the changed line is uploaded.
  EXPECT_NEAR(frame.lineList[1].x, 2 * frame.sceneExtent, 1e-5);
  EXPECT_GT(frame.lineRevision, revision);
}

TEST_F(FrameFixture, AnIdleSceneDoesNotAnimateAndAHighlightDoes) {
  move();
  EXPECT_FALSE(frame.animating);
  repo.model.selection.currentModule = 0;
  repo.model.selection.currentInstance = 0;
  // A current instance is highlighted, which makes each frame animate.
  move();
  EXPECT_TRUE(frame.animating);
}

TEST(ClearColour, BackgroundChannelsScaleByAmbient) {
  // Every channel, alpha included, is multiplied by ambient and rounded: 0xF9 (249) × 0.5 = 124.5
  // → 0x7D, 0x71 (113) × 0.5 = 56.5 → 0x39, 0x80 → 0x40. A factor of 2 saturates at 255.
  EXPECT_EQ(clearColour(0x80F9CE71, 0.5f), (std::array<std::uint8_t, 4>{0x7D, 0x67, 0x39, 0x40}));
  EXPECT_EQ(clearColour(0xFFFFFFFF, 2), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
}

}  // namespace
}  // namespace tessarim

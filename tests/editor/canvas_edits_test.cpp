/*
 * Tests texel editing in the canvas view: arrow keys move texels by a zoom-scaled step, keypad
 * keys with a modifier turn them, a right click picks a source edge that a later right click on
 * another polygon snaps onto, and Straighten lines the source edge up along v. The fixture lays
 * the hull's two polygons apart on a 256 by 256 canvas and switches the texel view on. Each test
 * drives the editor only through key, pointer and command calls, then checks the texels, the
 * source-edge state, the modified marks and the steps in the undo history.
 */
#include "editor/canvas_edits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/command_numbers.hpp"
#include "commands/dispatch.hpp"
#include "editor/keyboard_edits.hpp"
#include "editor/pointer_edits.hpp"
#include "formats/wld.hpp"
#include "model/geometry.hpp"
#include "support/arranged.hpp"
#include "support/view_fixture.hpp"

namespace tessarim {
namespace {

using Texels = std::array<Texel, 4>;

// The hull's two squares laid on a 256 x 256 canvas: polygon 0 upright at the top left,
// polygon 1 turned a quarter and apart, so that their shared edge does not meet on the canvas.
struct CanvasTest : testing::ViewFixture {
  // The texel view is switched on before select and frame run, so every test starts from a
  // selected polygon in that view.
  CanvasTest() {
    Module& hull = testing::arranged(model).module[0];
    hull.canvasWidth = hull.canvasHeight = 256;
    hull.polygons[0].texels = {Texel{0.1f, 0.3f}, Texel{0.1f, 0.1f}, Texel{0.3f, 0.1f},
                               Texel{0.3f, 0.3f}};
    hull.polygons[1].texels = {Texel{0.6f, 0.6f}, Texel{0.8f, 0.6f}, Texel{0.8f, 0.8f},
                               Texel{0.6f, 0.8f}};
    model.settings.view.texelView = true;
    select(0, 0, 0);
    frame();
  }
  Texels& texels(int polygon) {
    return testing::arranged(model).module[0].polygons[polygon].texels;
  }
  // Where a texel lies on the screen in the texel view.
  Vec3 screenOfTexel(Texel t) {
    const Camera& c = editor.frame.camera;
    // u and v are scaled by the same factor times the canvas width, with v negated; the point lies
    // in the canvas plane at z 0.
    const Vec3 flat{t.u * 0.0048828125f * 256, -t.v * 0.0048828125f * 256, 0};
    return project(flat, c.viewport, c.projection, c.view, identityMatrix());
  }
  // Press and release fall on the same point, so each click is a plain click and never a drag.
  void click(PointerButton button, Texel at) {
    const Vec3 p = screenOfTexel(at);
    pointerPressed(editor, button, p.x, p.y, {});
    pointerReleased(editor, button, p.x, p.y, {});
  }
  // Used to aim a click at the middle of an edge, e.g. (0.6, 0.6) and (0.8, 0.6) give (0.7, 0.6).
  static Texel mid(Texel a, Texel b) { return {(a.u + b.u) / 2, (a.v + b.v) / 2}; }
};

// Each corner is compared with a tolerance of 1e-5, and a failure names the corner.
void expectTexels(const Texels& actual, const Texels& expected, const char* what) {
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(actual[k].u, expected[k].u, 1e-5f) << what << " corner " << k;
    EXPECT_NEAR(actual[k].v, expected[k].v, 1e-5f) << what << " corner " << k;
  }
}

TEST_F(CanvasTest, ArrowKeysMoveTheTexelsByTheCanvasStep) {
  const Texels before = texels(0);
  // With texelZoom 1 the step is 0.512 / 256 = 0.002; right adds it to u and up subtracts it from
  // v.
  const float step = editor.frame.camera.texelZoom * 0.512f / 256;
  // Set beforehand to show that moving texels clears the source edge.
  editor.editing.sourceEdgeSet = true;
  viewKeyDown(editor, ViewKey::right, {});
  viewKeyDown(editor, ViewKey::up, {});
  Texels expected = before;
  for (Texel& t : expected) {
    t.u += step;
    t.v -= step;
  }
  expectTexels(texels(0), expected, "moved");
  EXPECT_FALSE(editor.editing.sourceEdgeSet);
  EXPECT_EQ(model.document().module[0].instances[0].location[0], -4) << "the instance stays";

  // A polygon selection moves together.
  model.selection.currentPolygon = -2;
  model.selection.selectedPolygons = {0, 1};
  const Texels second = texels(1);
  viewKeyDown(editor, ViewKey::left, {});
  EXPECT_NEAR(texels(1)[0].u, second[0].u - step, 1e-6f);
  EXPECT_NEAR(texels(0)[0].u, expected[0].u - step, 1e-6f);

  // Right, up and left were separate presses, so each made its own step, and three undos bring
  // back the starting texels.
  ASSERT_EQ(editor.history.size(), 3u);
  for (int k = 0; k < 3; ++k) issueCommand(editor, cmd::undoEdit);
  expectTexels(texels(0), before, "undone");
}

// A held arrow or turn key on the canvas is one step, which Undo Edit takes back whole.
TEST_F(CanvasTest, AHeldKeyMovesOrTurnsTheTexelsInOneStep) {
  const std::string before = formatWld(model.document().module[0]);
  // Twenty plain right presses and then twenty ctrl+keypad0 presses; the clock advances 40 per
  // repeat, so repeats of one key join its step, while the change of key starts a new one.
  for (const KeyModifiers held : {KeyModifiers{}, KeyModifiers{true, false, false}}) {
    const ViewKey key = held.ctrl ? ViewKey::keypad0 : ViewKey::right;
    for (int repeat = 0; repeat < 20; ++repeat) {
      viewKeyDown(editor, key, held);
      repo.clock.now += 40;
    }
  }
  ASSERT_EQ(editor.history.size(), 2u);
  EXPECT_EQ(editor.history.step(0).name, "Move Texels");
  EXPECT_EQ(editor.history.step(1).name, "Turn Texels");
  issueCommand(editor, cmd::undoEdit);
  issueCommand(editor, cmd::undoEdit);
  EXPECT_EQ(formatWld(model.document().module[0]), before);
}

TEST_F(CanvasTest, KeypadKeysTurnTheTexelsWithAModifier) {
  Module expected = model.document().module[0];
  model.status.module[0].modified = false;
  // The expected result is a -15 degree turn applied to a copy of the module.
  rotatePolygonTexels(canvasOf(expected, 0), expected.polygons, 0, 0, -0.2617994f, true);
  viewKeyDown(editor, ViewKey::keypad0, {});  // no modifier: nothing
  EXPECT_FALSE(model.status.module[0].modified);
  viewKeyDown(editor, ViewKey::keypad0, {true, false, false});
  expectTexels(texels(0), expected.polygons[0].texels, "turned -15 degrees");
  EXPECT_TRUE(model.status.module[0].modified) << "the mesh's file lacks the turn";
  // The fine turn scales with texelZoom and is applied on top of the first turn, just as the
  // second key press is.
  rotatePolygonTexels(canvasOf(expected, 0), expected.polygons, 0, 0,
                      0.0031415927f * editor.frame.camera.texelZoom, true);
  viewKeyDown(editor, ViewKey::keypadDecimal, {false, false, true});
  expectTexels(texels(0), expected.polygons[0].texels, "turned a fine step");
}

TEST_F(CanvasTest, EdgeSnapLaysTheSourceEdgeOntoTheReferenceEdge) {
  // Polygon 1's edge 0 runs from vertex 3 to vertex 2; polygon 0's edge 2 from vertex 2 to 3.
  select(0, 0, 1);
  const Texels source = texels(1);
  // A right click at the middle of polygon 1's edge 0 picks that edge as the source.
  click(PointerButton::right, mid(source[0], source[1]));
  ASSERT_TRUE(editor.editing.sourceEdgeSet);
  EXPECT_EQ(editor.editing.sourcePolygon, 1);
  EXPECT_EQ(editor.editing.sourceEdge, 0);

  click(PointerButton::right, mid(source[2], source[3]));  // the source polygon itself: nothing
  EXPECT_EQ(editor.editing.sourceEdge, 0);
  expectTexels(texels(1), source, "unchanged");

  // The middle of the diagonal from corner 0 to corner 2 lies inside polygon 0, so the click
  // selects it.
  click(PointerButton::left, mid(texels(0)[0], texels(0)[2]));
  ASSERT_EQ(model.selection.currentPolygon, 0);
  EXPECT_TRUE(editor.editing.sourceEdgeSet) << "picking another polygon keeps the source edge";
  const Texels reference = texels(0);
  // This right click on polygon 0's edge 2 snaps: source corner 0 lands on reference corner 2 and
  // corner 1 on corner 3.
  click(PointerButton::right, mid(reference[2], reference[3]));

  EXPECT_FALSE(editor.editing.sourceEdgeSet);
  const Texels& snapped = texels(1);
  EXPECT_NEAR(snapped[0].u, reference[2].u, 1e-5f);
  EXPECT_NEAR(snapped[0].v, reference[2].v, 1e-5f);
  EXPECT_NEAR(snapped[1].u, reference[3].u, 1e-5f);
  EXPECT_NEAR(snapped[1].v, reference[3].v, 1e-5f);
  expectTexels(texels(0), reference, "the reference stays");
  ASSERT_EQ(editor.history.size(), 1u);
  EXPECT_EQ(editor.history.step(0).name, "Edge Snap");
}

TEST_F(CanvasTest, StraightenTurnsTheSourceEdgeAlongV) {
  // The edge from (0.6, 0.6) to (0.7, 0.75) is slanted, so straightening has to change it.
  texels(1) = {Texel{0.6f, 0.6f}, Texel{0.7f, 0.75f}, Texel{0.6f, 0.85f}, Texel{0.5f, 0.7f}};
  select(0, 0, 1);
  EXPECT_EQ(issueCommand(editor, cmd::straightenSourceEdge), CommandOutcome::refused)
      << "no source edge yet";
  click(PointerButton::right, mid(texels(1)[0], texels(1)[1]));
  ASSERT_TRUE(editor.editing.sourceEdgeSet);
  model.status.module[0].modified = false;
  ASSERT_EQ(issueCommand(editor, cmd::straightenSourceEdge), CommandOutcome::done);
  EXPECT_TRUE(model.status.module[0].modified);
  EXPECT_NEAR(texels(1)[0].u, texels(1)[1].u, 1e-5f);
  EXPECT_LT(texels(1)[0].v, texels(1)[1].v) << "running down v, as the edge ran";
  EXPECT_FALSE(editor.editing.sourceEdgeSet);
}

}  // namespace
}  // namespace tessarim

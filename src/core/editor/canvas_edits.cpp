/*
 * Edits a module's texture coordinates (texels) from the canvas view: dragging shifts them,
 * turning rotates them, and a two-step right-click snaps one polygon's edge onto another's. Each
 * entry point first checks the edited module, through canvasModule or its own test, and picks the
 * texel set with canvasSet. The right-click path keeps its source edge in editor.editing
 * (sourceEdgeSet, sourcePolygon, sourceEdge, sourceEdgeTexels). The first click records the edge,
 * and a second click on another polygon rotates and moves the source polygon's texels.
 * straightenSourceEdge instead turns the source edge onto the v axis. Moving texels clears the
 * recorded edge, and snapping and straightening clear it too, each committing its own Edit to the
 * history.
 */
#include "editor/canvas_edits.hpp"

#include <cmath>

#include "editing/edit_history.hpp"
#include "editor/editor.hpp"
#include "model/geometry.hpp"
#include "model/model.hpp"

namespace tessarim {
namespace {

// The module whose texels the canvas edits, when it holds a current polygon or a polygon
// selection that still exists; -1 otherwise.
int canvasModule(const Model& model) {
  const Selection& s = model.selection;
  const int m = s.currentModule;
  if (m < 0 || m >= model.document().wldfiles) return -1;
  const std::size_t count = model.document().module[m].polygons.size();
  // A current polygon takes precedence over the multi-selection; an index past the end gives -1
  // rather than the module.
  if (s.currentPolygon >= 0) return static_cast<std::size_t>(s.currentPolygon) < count ? m : -1;
  // -2 marks a multi-selection; any other negative value, or an empty list, leaves nothing to
  // edit.
  if (s.currentPolygon != -2 || s.selectedPolygons.empty()) return -1;
  for (const std::uint32_t p : s.selectedPolygons) {
    // One stale index rejects the whole selection, so the callers can index polygons without
    // further checks.
    if (p >= count) return -1;
  }
  return m;
}

struct Vec2 {
  float u = 0, v = 0;
};

// An edge's direction in canvas proportions: a 2048-pixel side counts as 1.
Vec2 scaledEdge(const Canvas& canvas, float u0, float v0, float u1, float v1) {
  // Scaling by the canvas size makes angles match what is seen: on a 4096 by 1024 canvas a texel
  // step of (0.1, 0.1) becomes (0.2, 0.05) before normalising.
  Vec2 d{(u1 - u0) * canvas.width / 2048, (v1 - v0) * canvas.height / 2048};
  const float length = std::hypot(d.u, d.v);
  // Only a positive length is divided by, so a zero-length edge comes back as (0, 0).
  if (length > 0) d = {d.u / length, d.v / length};
  return d;
}

// The turn that brings direction a onto direction b; none when the cosine is out of range (an
// edge without length gives NaN).
bool turnBetween(Vec2 a, Vec2 b, float& angle) {
  const float dot = a.u * b.u + a.v * b.v;
  // The negated test also rejects NaN, since every comparison with NaN is false.
  if (!(dot >= -1 && dot <= 1)) return false;
  angle = std::acos(dot);
  // The sign of the 2D cross product picks the direction: positive keeps the angle, while zero or
  // negative negates it, so exactly opposite edges (cross 0, angle pi) turn by -pi.
  if (a.u * b.v - a.v * b.u <= 0) angle = -angle;
  return true;
}

bool sourcePolygonExists(const Editor& editor, int m) {
  const int p = editor.editing.sourcePolygon;
  return p >= 0 &&
         static_cast<std::size_t>(p) < editor.model().document().module[m].polygons.size();
}

}  // namespace

int canvasSet(const Editor& editor) {
  // Texel map index 4 edits the second texel set; every other index edits the first.
  return editor.model().settings.view.texelMapIndex == 4 ? 1 : 0;
}

bool moveCanvasTexels(Editor& editor, Edit& edit, float dx, float dy) {
  Model& model = editor.model();
  const int m = canvasModule(model);
  // With nothing to edit or a zero drag, this returns false without touching edit.
  if (m < 0 || (dx == 0 && dy == 0)) return false;
  const int set = canvasSet(editor);
  const Canvas canvas = canvasOf(model.document().module[m], set);
  // A canvas without size would divide by zero in the conversion below.
  if (canvas.width <= 0 || canvas.height <= 0) return false;
  const float rate = editor.frame.camera.texelZoom;
  // The pixel drag becomes a texel offset that grows with texelZoom and shrinks as the canvas
  // grows, so a wider canvas moves its texels less per pixel.
  const float du = dx * rate * 0.512f / canvas.width, dv = dy * rate * 0.512f / canvas.height;
  std::vector<Polygon>& polygons = edit.polygons(m);
  const auto shift = [&](Polygon& p) {
    for (Texel& t : texelsOf(p, set)) {
      t.u += du;
      t.v += dv;
    }
  };
  const Selection& s = model.selection;
  if (s.currentPolygon >= 0) {
    shift(polygons[s.currentPolygon]);
  } else {
    // Reached only with a -2 multi-selection, whose indices canvasModule has checked.
    for (const std::uint32_t p : s.selectedPolygons) shift(polygons[p]);
  }
  // Moved texels no longer match the recorded source edge ends, so a later right-click starts a
  // new snap.
  editor.editing.sourceEdgeSet = false;
  return true;
}

bool turnCanvasTexels(Editor& editor, Edit& edit, float angle) {
  Model& model = editor.model();
  const int m = canvasModule(model);
  if (m < 0 || angle == 0) return false;
  std::vector<Polygon>& polygons = edit.polygons(m);  // the texels live in the polygons
  const Module& module = model.document().module[m];
  if (model.selection.currentPolygon >= 0) {
    const int set = canvasSet(editor);
    rotatePolygonTexels(canvasOf(module, set), polygons, set, model.selection.currentPolygon, angle,
                        true);
  } else {
    // rotateSelectedTexels takes no set index, and the canvas passed is always that of set 0.
    rotateSelectedTexels(canvasOf(module, 0), polygons, model.selection.selectedPolygons, angle,
                         true);
  }
  return true;
}

void canvasRightClick(Editor& editor, float screenX, float screenY) {
  Model& model = editor.model();
  EditingState& editing = editor.editing;
  const Selection& s = model.selection;
  const int m = s.currentModule;
  // Unlike moving and turning, snapping needs a single valid current polygon; a multi-selection is
  // ignored.
  if (m < 0 || m >= model.document().wldfiles || s.currentPolygon < 0 ||
      static_cast<std::size_t>(s.currentPolygon) >= model.document().module[m].polygons.size())
    return;
  const Camera& camera = editor.frame.camera;
  const int set = canvasSet(editor);
  const Module& module = model.document().module[m];
  const EdgePick edge = pickEdge(module, s.currentPolygon, set, screenX, screenY, camera.viewport,
                                 camera.view, camera.projection);
  // A click that hits no edge of the current polygon leaves any recorded source untouched.
  if (edge.edge < 0) return;
  // First click: remember the edge, its polygon and its texel ends, and report only a selection
  // change.
  if (!editing.sourceEdgeSet) {
    editing.sourceEdgeSet = true;
    editing.sourcePolygon = s.currentPolygon;
    editing.sourceEdge = edge.edge;
    editing.sourceEdgeTexels = {edge.start.u, edge.start.v, edge.end.u, edge.end.v};
    noteChanges(model, Change::selection);
    return;
  }
  // Snapping onto the source polygon itself means nothing.
  if (s.currentPolygon == editing.sourcePolygon || !sourcePolygonExists(editor, m)) return;

  const Canvas canvas = canvasOf(module, set);
  const std::array<float, 4>& from = editing.sourceEdgeTexels;
  float angle = 0;
  // The angle turns the source edge's direction onto the clicked edge's direction, both in canvas
  // proportions so that a non-square canvas does not skew it.
  if (!turnBetween(scaledEdge(canvas, from[0], from[1], from[2], from[3]),
                   scaledEdge(canvas, edge.start.u, edge.start.v, edge.end.u, edge.end.v), angle))
    return;
  Edit edit(model, editor.history, "Edge Snap");
  std::vector<Polygon>& polygons = edit.polygons(m);
  rotatePolygonTexels(canvas, polygons, set, editing.sourcePolygon, angle, true);
  // Now parallel and running the same way, the two edges coincide when their first ends do.
  std::array<Texel, 4>& texels = texelsOf(polygons[editing.sourcePolygon], set);
  // sourceEdge indexes the texel at the edge's first end.
  const Texel start = texels[editing.sourceEdge];
  // For example, a clicked start of (0.5, 0.2) and a rotated start of (0.3, 0.1) add (0.2, 0.1) to
  // all four texels.
  const float du = edge.start.u - start.u, dv = edge.start.v - start.v;
  for (Texel& t : texels) {
    t.u += du;
    t.v += dv;
  }
  // The snap uses up the source edge, so the next right-click records a new one.
  editing.sourceEdgeSet = false;
  edit.report(Change::selection);
  edit.commit();
}

bool straightenSourceEdge(Editor& editor, const Command&) {
  Model& model = editor.model();
  EditingState& editing = editor.editing;
  const int m = model.selection.currentModule;
  // The recorded source needs no current polygon, only a valid current module that still holds the
  // source polygon.
  if (!editing.sourceEdgeSet || m < 0 || m >= model.document().wldfiles ||
      !sourcePolygonExists(editor, m))
    return false;
  const int set = canvasSet(editor);
  const std::array<float, 4>& from = editing.sourceEdgeTexels;
  float angle = 0;
  const bool turns = turnBetween(
      scaledEdge(canvasOf(model.document().module[m], set), from[0], from[1], from[2], from[3]),
      {0, 1}, angle);
  // The source is cleared even when no turn can be computed, and the command still reports that it
  // was handled.
  editing.sourceEdgeSet = false;
  if (!turns) {
    noteChanges(model, Change::selection);
    return true;
  }
  Edit edit(model, editor.history, "Straighten Source Edge");
  rotatePolygonTexels(canvasOf(model.document().module[m], set), edit.polygons(m), set,
                      editing.sourcePolygon, angle, true);
  edit.report(Change::selection);
  edit.commit();
  return true;
}

}  // namespace tessarim

/*
 * Turns the viewport's pointer events into frame input, selection changes and texel edits.
 * Presses, moves and releases record button state and position in the frame's input. Ordinary
 * drags only add up deltas for the frame step, but shift drags in the texel view edit texels
 * through one edit kept in `editor.gesture`, which is made on the first change and committed by
 * endGesture. A release with no move since the press becomes leftClick, which picks a polygon, or
 * rightClick, which picks an instance. Both clicks end with repairSelection and noteChanges. In
 * the selection, a current index of -1 means none and -2 means the selected list holds the choice.
 */
#include "editor/pointer_edits.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "editing/edit_history.hpp"
#include "editor/canvas_edits.hpp"
#include "editor/editor.hpp"
#include "editor/invalid_polygons.hpp"
#include "editor/polygon_entry.hpp"
#include "editor/refused_edits.hpp"
#include "formats/text_writer.hpp"
#include "model/geometry.hpp"
#include "model/instance_types.hpp"
#include "model/model.hpp"
#include "platform/ui.hpp"

namespace tessarim {
namespace {

// True only when m is a loaded module below `wldfiles` and i one of its instances, so the markers
// -1 and -2 always fail.
bool validInstance(const Model& model, int m, int i) {
  return m >= 0 && m < model.document().wldfiles && i >= 0 &&
         static_cast<std::size_t>(i) < model.document().module[m].instances.size();
}

// A drag's edit, begun at its first change and committed when its button comes up.
Edit& gestureEdit(Editor& editor, const char* name) {
  // Made only on the first change of a drag; later moves reuse it, so the whole drag becomes one
  // history step until endGesture commits and resets it.
  if (!editor.gesture)
    editor.gesture = std::make_unique<Edit>(editor.model(), editor.history, name);
  return *editor.gesture;
}

// The polygon of the current instance under the point: in the texel view its texels laid flat,
// otherwise its vertices where the instance is drawn. -1 when nothing is hit.
int polygonUnder(Editor& editor, float x, float y) {
  Model& model = editor.model();
  Selection& s = model.selection;
  // A single mesh has one instance, whatever the selection says.
  if (!placesModules(model.document())) s.currentInstance = 0;
  // With several instances selected, or no valid current instance (-1 or -2), there is no single
  // mesh to pick in.
  if (!s.selectedInstances.empty() || !validInstance(model, s.currentModule, s.currentInstance))
    return -1;
  const Module& module = model.document().module[s.currentModule];
  const Camera& camera = editor.frame.camera;
  const bool texel = model.settings.view.texelView;
  const Matrix& world = editor.frame.poses.instance(s.currentModule, s.currentInstance).world;
  const PickResult hit = pick(module, world, x, y, texel, canvasSet(editor), camera.viewport,
                              camera.view, camera.projection);
  return hit.hitCount > 0 ? hit.polygon : -1;
}

void clearPolygonSelection(Editor& editor) {
  Selection& s = editor.model().selection;
  s.currentPolygon = -1;
  s.selectedPolygons.clear();
  editor.editing.sourceEdgeSet = false;
}

// Ctrl and a click: the polygon joins the selection, or leaves it.
void togglePolygon(Selection& s, int hit) {
  const auto polygon = static_cast<std::uint32_t>(hit);
  // With a single current polygon, clicking it again drops it, and clicking another moves both
  // into the list: current 5 and hit 9 give the list {5, 9} and current -2.
  if (s.currentPolygon >= 0) {
    if (s.currentPolygon == hit) {
      s.currentPolygon = -1;
    } else {
      s.selectedPolygons = {static_cast<std::uint32_t>(s.currentPolygon), polygon};
      s.currentPolygon = -2;
    }
    return;
  }
  auto& list = s.selectedPolygons;
  // In list form, removing down to one entry turns it back into the single current polygon: {5, 9}
  // less 9 gives current 5 and an empty list.
  if (const auto at = std::find(list.begin(), list.end(), polygon); at != list.end()) {
    list.erase(at);
    if (list.size() == 1) {
      s.currentPolygon = static_cast<std::int32_t>(list.front());
      list.clear();
    } else if (list.empty()) {
      s.currentPolygon = -1;
    }
  } else {
    list.push_back(polygon);
  }
}

std::string vectorText(Vec3 v) {
  return formatText("D3DXVECTOR3(%.6ff, %.6ff, %.6ff);", v.x, v.y, v.z);
}

// A developer's aid for a one-polygon hull map: the quad's corners in the world and the eye,
// written as the runtime's camera set-up takes them.
void showScreenCorners(Editor& editor, const Module& module, const Matrix& world) {
  const Polygon& p = module.polygons.front();
  // Corner k is the polygon's k-th vertex moved into the world by the instance matrix; an index
  // past the vertex array gives the zero vector.
  const auto corner = [&](int k) {
    const std::uint32_t index = p.vertexIndex[static_cast<std::size_t>(k)];
    if (index >= module.vertices.size()) return Vec3{};
    const Vertex& v = module.vertices[index];
    return transformCoord({v.x, v.y, v.z}, world);
  };
  const Vec3 ll = corner(0), lr = corner(1), ur = corner(2), ul = corner(3);
  // The eye is the translation row of the inverse view matrix; when the view cannot be inverted,
  // the origin stands in.
  const auto toWorld = inverse(editor.frame.camera.view);
  const Vec3 eye = toWorld ? Vec3{(*toWorld)[3][0], (*toWorld)[3][1], (*toWorld)[3][2]} : Vec3{};
  const Vec3 normal = normalise(cross(lr - ll, ul - ll));
  // The near plane is the eye's distance from the quad's plane, whose normal comes from the two
  // edges leaving the lower-left corner.
  const float near = std::fabs(dot(eye - ll, normal));
  const std::string text = "\nll = " + vectorText(ll) + "\nlr = " + vectorText(lr) +
                           "\nul = " + vectorText(ul) + "\nur = " + vectorText(ur) +
                           "\n//pe = " + vectorText(eye) +
                           formatText("\nfNearplane = %.6ff;", near);
  editor.session.ui.message(text, "Error!", MessageIcon::warning);
}

void toggleInstance(Selection& s, InstanceRef picked) {
  auto& list = s.selectedInstances;
  const auto same = [](InstanceRef a, InstanceRef b) {
    return a.module == b.module && a.instance == b.instance;
  };
  const InstanceRef previous{s.currentModule, s.currentInstance};
  // On the first ctrl pick, the single current instance enters the list first, so it stays
  // selected beside the new one. When it is the picked one, only the picked entry is added.
  if (list.empty() && previous.module >= 0 && previous.instance >= 0 && !same(previous, picked))
    list.push_back(previous);
  const auto at =
      std::find_if(list.begin(), list.end(), [&](InstanceRef r) { return same(r, picked); });
  if (at != list.end()) {
    list.erase(at);
  } else {
    list.push_back(picked);
  }
  // From here the selection lives only in the list.
  s.currentModule = s.currentInstance = -1;
}

void selectGroup(const Model& model, Selection& s, int group) {
  s.selectedInstances.clear();
  for (int m = 0; m < model.document().wldfiles; ++m) {
    const auto& instances = model.document().module[m].instances;
    for (std::size_t i = 0; i < instances.size(); ++i) {
      if (instances[i].group == group)
        s.selectedInstances.push_back({static_cast<std::int16_t>(m), static_cast<std::int16_t>(i)});
    }
  }
  s.currentGroup = static_cast<std::int16_t>(group);
  s.currentInstance = -1;
  // -2 marks that the group's instances are in the list; a group with no instances leaves the
  // current module at -1.
  s.currentModule = s.selectedInstances.empty() ? -1 : -2;
}

// Where the pointer is and which modifiers it came with.
void notePointer(FrameInput& in, float x, float y, KeyModifiers held) {
  in.pointerX = x;
  in.pointerY = y;
  // The cursor keeps whole pixels, truncated; the pointer keeps the fractions.
  in.cursorX = static_cast<int>(x);
  in.cursorY = static_cast<int>(y);
  in.cursorInside = true;
  in.controlHeld = held.ctrl;
  in.shiftHeld = held.shift;
}

}  // namespace

void pointerPressed(Editor& editor, PointerButton button, float x, float y, KeyModifiers held) {
  FrameInput& in = editor.frame.input;
  (button == PointerButton::left ? in.leftHeld : in.rightHeld) = true;
  in.movedSincePress = false;
  notePointer(in, x, y, held);
}

void pointerMovedTo(Editor& editor, float x, float y, KeyModifiers held) {
  FrameInput& in = editor.frame.input;
  // Taken before notePointer overwrites the previous position.
  const float dx = x - in.pointerX, dy = y - in.pointerY;
  notePointer(in, x, y, held);
  // A move of zero length does not count, so a click stays a click.
  if (dx == 0 && dy == 0) return;
  in.movedSincePress = true;
  Model& model = editor.model();
  const bool canvasShift = model.settings.view.texelView && held.shift;
  if (in.leftHeld) {
    if (canvasShift && model.document().modelId != 7) {
      // Finer turns the closer the canvas is zoomed in.
      if (turnCanvasTexels(editor, gestureEdit(editor, "Turn Texels"),
                           dx * editor.frame.camera.texelZoom * 0.03141593f))
        noteChanges(model, Change::geometry);  // the drag shows as it goes
    } else {
      // Left for the frame step to use up.
      in.leftDx += dx;
      in.leftDy += dy;
    }
  }
  if (in.rightHeld) {
    if (canvasShift) {
      if (moveCanvasTexels(editor, gestureEdit(editor, "Move Texels"), dx, dy))
        noteChanges(model, Change::geometry);
    } else {
      in.rightDx += dx;
      in.rightDy += dy;
    }
  }
}

void pointerReleased(Editor& editor, PointerButton button, float x, float y, KeyModifiers held) {
  FrameInput& in = editor.frame.input;
  bool& down = button == PointerButton::left ? in.leftHeld : in.rightHeld;
  // A click needs this button down here and no move since the press. A release whose press never
  // reached the view is no click.
  const bool click = down && !in.movedSincePress;
  down = false;
  // Commits any drag's edit before the click's own edits touch the history.
  endGesture(editor);
  if (!click) return;
  if (button == PointerButton::left) {
    leftClick(editor, x, y, held);
  } else {
    rightClick(editor, x, y, held);
  }
  showRefusedEdit(editor);  // a click that completes a typed polygon or snaps an edge
}

void pointerLeft(Editor& editor) {
  FrameInput& in = editor.frame.input;
  in.cursorInside = false;
  // Both buttons count as up, so after the pointer comes back, a release is not taken as a click
  // or a drag.
  in.leftHeld = in.rightHeld = false;
  // Leaving is no action of its own: a key held meanwhile goes on with its step.
  if (editor.gesture) endGesture(editor);
}

void wheelTurned(Editor& editor, int delta) {
  // Adds up until the frame step uses it, so several notches within one frame add together.
  editor.frame.input.wheelDelta += delta;
}

void leftClick(Editor& editor, float x, float y, KeyModifiers held) {
  // While a polygon is being typed, a click that the graph paper takes goes no further.
  if (editor.editing.entryActive && entryGraphPaperClick(editor, x, y)) return;
  Model& model = editor.model();
  Selection& s = model.selection;
  const int hit = polygonUnder(editor, x, y);
  if (hit < 0) {
    clearPolygonSelection(editor);
  } else if (held.ctrl && s.currentPolygon != -1) {
    togglePolygon(s, hit);
  } else {
    // Clicking the current polygon again clears the source edge that was set on it.
    if (hit == s.currentPolygon) editor.editing.sourceEdgeSet = false;
    s.currentPolygon = hit;
    s.selectedPolygons.clear();
  }
  repairSelection(model);
  noteChanges(model, Change::selection | Change::menus);
}

void rightClick(Editor& editor, float x, float y, KeyModifiers held) {
  Model& model = editor.model();
  // In the texel view, the right button acts on the canvas and not on instances.
  if (model.settings.view.texelView) return canvasRightClick(editor, x, y);
  Selection& s = model.selection;
  const Camera& camera = editor.frame.camera;
  const InstancePick picked = pickInstance(model, editor.frame.poses, x, y, camera.viewport,
                                           camera.view, camera.projection);
  const bool any = validInstance(model, picked.module, picked.instance);
  const InstanceRef ref{static_cast<std::int16_t>(picked.module),
                        static_cast<std::int16_t>(picked.instance)};
  if (any) {
    const Module& module = model.document().module[picked.module];
    const Instance& t = module.instances[picked.instance];
    // A hull-map instance with exactly one polygon only reports its corners; the selection stays
    // as it was.
    if (t.type == instance_type::hullMap && module.polygons.size() == 1)
      return showScreenCorners(editor, module,
                               editor.frame.poses.instance(picked.module, picked.instance).world);
  }
  if (held.ctrl) {
    if (any) toggleInstance(s, ref);
  } else if (held.shift) {
    // Shift selects the picked instance's whole group; a miss clears the instance and group
    // selection.
    if (any) {
      selectGroup(model, s,
                  model.document().module[picked.module].instances[picked.instance].group);
    } else {
      s.selectedInstances.clear();
      s.currentModule = s.currentInstance = -1;
      s.currentGroup = -1;
    }
  } else {
    // A plain click leaves at most one current instance, with no polygons or group, and centres
    // the camera on a hit.
    s.selectedInstances.clear();
    s.selectedPolygons.clear();
    s.currentPolygon = -1;
    s.currentGroup = -1;
    s.currentModule = any ? ref.module : -1;
    s.currentInstance = any ? ref.instance : -1;
    if (any) autoCentre(editor.frame.camera, model);
  }
  // The city's ground grid is building 0.
  if (isCity(model.document()) && model.document().wldfiles > 0 &&
      s.currentModule == model.document().wldfiles - 1)
    s.currentGroup = 0;
  // Runs after every branch, so the menus and views see a selection that repairSelection has
  // already adjusted.
  repairSelection(model);
  noteChanges(model, Change::selection | Change::menus);
}

void endGesture(Editor& editor) {
  // Runs even without a gesture, so that no later edit joins the newest step.
  editor.history.endCollation();
  if (!editor.gesture) return;
  // Taken before the commit, so removeInvalidPolygons looks only at the steps from the commit on.
  const HistoryMark before = markHistory(editor.history);
  editor.gesture->commit();
  editor.gesture.reset();
  showRefusedEdit(editor);
  removeInvalidPolygons(editor, before);
}

}  // namespace tessarim

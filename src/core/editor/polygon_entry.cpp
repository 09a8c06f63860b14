/*
 * Runs the polygon entry panel as a small state machine kept in editor.editing.entry. A
 * vertexIndex of -1 is the sides field. Each corner then has three axis fields, x, y and z. A
 * vertexIndex equal to sides means every corner is in, and the next accept commits.
 * startPolygonAdd and startPolygonChange open the entry through beginEntry. entryCharacter and
 * entryKey edit entryText, which readField parses into the current coordinate, while
 * entryGraphPaperClick fills a whole corner from one click. commitEntry builds the polygon in one
 * Edit, reusing vertices matched by position and appending the rest.
 */
#include "editor/polygon_entry.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editing/edit_history.hpp"
#include "editor/editor.hpp"
#include "editor/frame.hpp"
#include "editor/invalid_polygons.hpp"
#include "model/geometry.hpp"
#include "model/model.hpp"

namespace tessarim {
namespace {

// Length cap on entryText: entryCharacter drops characters once the text holds 79.
constexpr std::size_t maxEntryText = 79;

// The module the entry builds into, while it still exists; a revert or an outside change may
// have taken it away since the entry began.
const Module* entryModule(Editor& editor) {
  const int m = editor.editing.entry.module;
  Model& model = editor.model();
  // A module index at or past wldfiles counts as gone, so every caller ends the entry instead of
  // building into it.
  if (m < 0 || m >= model.document().wldfiles) return nullptr;
  return &model.document().module[m];
}

// Precondition: vertexIndex names a stored corner. Axis 0 picks x, 1 picks y, and any other value
// picks z.
float& field(PolygonEntry& e) {
  Vec3& v = e.vertices[e.vertexIndex];
  return e.axis == 0 ? v.x : e.axis == 1 ? v.y : v.z;
}

// The text shown for a stored value: empty for exactly 0, so that typing starts afresh.
std::string fieldText(float value) {
  if (value == 0) return {};
  char text[64];
  // A stored 1.5 shows as "+1.5000", and -0.25 as "-0.2500".
  std::snprintf(text, sizeof text, "%+.4f", static_cast<double>(value));
  return text;
}

// Unreadable text leaves the stored value as it was.
void readField(EditingState& editing) {
  const char* begin = editing.entryText.c_str();
  char* end = nullptr;
  // With no digits, as in "" or a lone "-", end stays at begin and the field is untouched. Text
  // like "1.2.3" stores 1.2, because parsing stops at the second point.
  const float value = std::strtof(begin, &end);
  if (end != begin) field(editing.entry) = value;
}

void refillText(EditingState& editing) {
  const PolygonEntry& e = editing.entry;
  // Only a corner field gets text. The sides field and the finished state both start empty.
  if (e.vertexIndex >= 0 && e.vertexIndex < e.sides) {
    editing.entryText = fieldText(field(editing.entry));
  } else {
    editing.entryText.clear();
  }
}

void matchCorner(const Module& module, PolygonEntry& e, int corner) {
  const Vec3 v = e.vertices[corner];
  // findVertex gives an existing vertex at exactly this position or a negative value. commitEntry
  // reuses a match and appends a new vertex otherwise.
  const int match = findVertex(module, v.x, v.y, v.z);
  e.matchedVertices[corner] = match;
  e.notes[corner] = match >= 0 ? "Found match with vertex " + std::to_string(match) + "!"
                               : "Will add new vertex to polygon mesh...";
}

void endEntry(Editor& editor) {
  editor.editing.entryActive = false;
  editor.editing.entryText.clear();
  // Every way out of the entry comes through here, so the panel is hidden and its text is cleared
  // in one place.
  noteChanges(editor.model(), Change::selection);  // the panel goes
}

// The entered polygon joins the module in one edit: a changed polygon leaves its place (with
// the vertices only it used) and comes back at the end of the list with its colour and shading.
void commitEntry(Editor& editor) {
  Model& model = editor.model();
  // The entry is taken as a copy, so the renumbering after deletePolygon never reaches the stored
  // entry. A refused edit therefore leaves the open entry with its original indices.
  PolygonEntry e = editor.editing.entry;
  const int m = e.module;
  if (entryModule(editor) == nullptr) return endEntry(editor);
  // startPolygonAdd sets polygonIndex to the polygon count, so only a change entry passes this
  // test.
  const bool change = e.polygonIndex >= 0 && static_cast<std::size_t>(e.polygonIndex) <
                                                 model.document().module[m].polygons.size();
  // Taken before the Edit opens, so that removeInvalidPolygons looks only at what this commit
  // added.
  const HistoryMark before = markHistory(editor.history);
  Edit edit(model, editor.history, change ? "Change Polygon" : "Add Polygon");
  Module& module = edit.module(m);
  Polygon polygon;
  polygon.sides = static_cast<std::uint8_t>(e.sides);
  if (change) {
    const Polygon& old = module.polygons[e.polygonIndex];
    polygon.colour = old.colour;
    polygon.smooth = old.smooth;
    std::vector<int> refs(e.matchedVertices.begin(), e.matchedVertices.end());
    // The matched indices go in and the returned list replaces them. Corner k reads refs[k], so
    // the list must keep four entries.
    refs = deletePolygon(module, e.polygonIndex, std::move(refs));
    for (int k = 0; k < 4; ++k) e.matchedVertices[k] = refs[k];
  } else {
    // A colour of the mid range, so that a new polygon stands out from black and white.
    for (int c = 0; c < 3; ++c) {
      // Each channel gets its own frameRandom draw: the scaled draw plus 64, divided by 255.
      polygon.colour[c] =
          static_cast<float>(64 + static_cast<int>(frameRandom(editor.frame) * 0.003906369)) /
          255.0f;
    }
    polygon.colour[3] = 1;
  }
  // For example, with matches {7, -1, 2} and 10 vertices, the corners become 7, 10 (newly
  // appended) and 2. A match at or past the vertex count is also appended.
  for (int k = 0; k < e.sides; ++k) {
    int index = e.matchedVertices[k];
    if (index < 0 || static_cast<std::size_t>(index) >= module.vertices.size()) {
      module.vertices.push_back({e.vertices[k].x, e.vertices[k].y, e.vertices[k].z});
      index = static_cast<int>(module.vertices.size() - 1);
    }
    polygon.vertexIndex[k] = static_cast<std::uint32_t>(index);
  }
  polygon.texelAngle = polygon.texelAngle2 = -1;  // neither set is generated yet
  module.polygons.push_back(polygon);
  Selection& s = model.selection;
  s.currentModule = static_cast<std::int16_t>(m);
  // The polygon was just appended, so the current polygon is now the last one in the list.
  s.currentPolygon = static_cast<std::int32_t>(module.polygons.size() - 1);
  s.selectedPolygons.clear();
  edit.report(Change::selection);
  edit.commit();
  // Refused, the entry stays open for its fields to be corrected.
  if (edit.refused()) return;
  // Statistics are recomputed only after a commit that was accepted.
  computeStatistics(model);
  endEntry(editor);
  // Its key or click is the action: a polygon entered without a normal goes at once.
  removeInvalidPolygons(editor, before);
}

// Accepts the field being entered: the sides, a coordinate, or, with every corner in, the
// polygon.
void accept(Editor& editor) {
  EditingState& editing = editor.editing;
  PolygonEntry& e = editing.entry;
  const Module* module = entryModule(editor);
  if (module == nullptr) return endEntry(editor);
  if (e.vertexIndex < 0) {
    // atoi reads "" or "0" as 0. Anything up to 3, including negatives, gives a triangle. Anything
    // above 3, such as "5", gives a quad.
    const int sides = std::atoi(editing.entryText.c_str());
    e.sides = sides <= 3 ? 3 : 4;
    e.vertexIndex = 0;
    e.axis = 0;
  } else if (e.vertexIndex >= e.sides) {
    return commitEntry(editor);
  } else {
    // The typed text is stored first. After z, the corner is matched against the mesh and entry
    // moves to x of the next corner.
    readField(editing);
    if (++e.axis == 3) {
      matchCorner(*module, e, e.vertexIndex);
      e.axis = 0;
      ++e.vertexIndex;
    }
  }
  // The text now shows the newly current field. A fresh corner shows empty, because its value is
  // 0.
  refillText(editing);
}

void back(Editor& editor) {
  EditingState& editing = editor.editing;
  PolygonEntry& e = editing.entry;
  // Going back from the sides field closes the entry.
  if (e.vertexIndex < 0) return endEntry(editor);
  // The text of the field being left is kept, so stepping back does not lose it. The finished
  // state has no field to keep.
  if (e.vertexIndex < e.sides) readField(editing);
  // From x of corner k, this steps to z of corner k-1. From the finished state, it steps to z of
  // the last corner.
  if (--e.axis < 0) {
    e.axis = 2;
    --e.vertexIndex;
  }
  // Stepping back before corner 0 returns to the sides field. Coordinates and matches are cleared,
  // and the text shows the sides count, such as "4". The notes are left as they were.
  if (e.vertexIndex < 0) {
    e.vertices = {};
    e.matchedVertices = {-1, -1, -1, -1};
    e.axis = 0;
    editing.entryText = std::to_string(e.sides);
    return;
  }
  char text[64];
  // Unlike refillText, this shows a stored 0 as "+0.0000" rather than empty.
  std::snprintf(text, sizeof text, "%+.4f", static_cast<double>(field(e)));
  editing.entryText = text;
}

bool beginEntry(Editor& editor) {
  const Model& model = editor.model();
  const Selection& s = model.selection;
  // Refused while an entry is already open, or when there is no current module to build into.
  if (editor.editing.entryActive || s.currentModule < 0 ||
      s.currentModule >= model.document().wldfiles)
    return false;
  // The entry is reset wholesale, so nothing from an earlier entry carries over.
  editor.editing.entry = PolygonEntry{};
  editor.editing.entry.module = s.currentModule;
  editor.editing.entry.instance = s.currentInstance;
  editor.editing.entryText.clear();
  editor.editing.entryActive = true;
  noteChanges(editor.model(), Change::selection);  // the panel shows
  return true;
}

}  // namespace

bool startPolygonAdd(Editor& editor) {
  if (!beginEntry(editor)) return false;
  PolygonEntry& e = editor.editing.entry;
  e.vertexIndex = -1;
  // The target index equals the polygon count, which marks this entry as an add in both
  // commitEntry and the panel.
  e.polygonIndex = static_cast<int>(editor.model().document().module[e.module].polygons.size());
  return true;
}

bool startPolygonChange(Editor& editor) {
  const Model& model = editor.model();
  const Selection& s = model.selection;
  if (s.currentModule < 0 || s.currentModule >= model.document().wldfiles || s.currentPolygon < 0)
    return false;
  const Module& module = model.document().module[s.currentModule];
  if (static_cast<std::size_t>(s.currentPolygon) >= module.polygons.size()) return false;
  const Polygon& p = module.polygons[s.currentPolygon];
  const int sides = cornerCount(p);
  for (int k = 0; k < sides; ++k) {
    // Every corner's vertex index must be in range before the entry opens, since the loop below
    // reads those vertices.
    if (p.vertexIndex[k] >= module.vertices.size()) return false;
  }
  if (!beginEntry(editor)) return false;
  PolygonEntry& e = editor.editing.entry;
  e.polygonIndex = s.currentPolygon;
  e.sides = sides;
  for (int k = 0; k < sides; ++k) {
    const Vertex& v = module.vertices[p.vertexIndex[k]];
    e.vertices[k] = {v.x, v.y, v.z};
    // The old vertices are pre-matched, so a commit reuses them rather than appending copies.
    e.matchedVertices[k] = static_cast<int>(p.vertexIndex[k]);
  }
  // Opens in the finished state: accept commits at once, and back steps into z of the last corner.
  e.vertexIndex = sides;
  return true;
}

void entryCharacter(Editor& editor, char32_t c) {
  EditingState& editing = editor.editing;
  if (!editing.entryActive) return;
  // Only digits, signs and the decimal point are taken. Anything else is ignored silently.
  const bool accepted = (c >= U'0' && c <= U'9') || c == U'+' || c == U'-' || c == U'.';
  if (!accepted || editing.entryText.size() >= maxEntryText) return;
  editing.entryText.push_back(static_cast<char>(c));
  noteChanges(editor.model(), Change::selection);
}

void entryKey(Editor& editor, EntryKey key) {
  EditingState& editing = editor.editing;
  if (!editing.entryActive) return;
  switch (key) {
    case EntryKey::accept:
      accept(editor);
      break;
    case EntryKey::back:
      back(editor);
      break;
    case EntryKey::cancel:
      endEntry(editor);
      break;
    case EntryKey::backspace:
      if (!editing.entryText.empty()) editing.entryText.pop_back();
      break;
    case EntryKey::depthUp:
    case EntryKey::depthDown: {
      const Selection& s = editor.model().selection;
      if (s.currentModule < 0) break;
      // The depth keys move graphHeight, which entryGraphPaperClick uses as the z of each clicked
      // corner.
      editor.frame.camera.graphHeight += key == EntryKey::depthUp ? 1 : -1;
      break;
    }
  }
  // Every key, including one that changes nothing, asks for a redraw of the panel.
  noteChanges(editor.model(), Change::selection);
}

bool entryGraphPaperClick(Editor& editor, float screenX, float screenY) {
  EditingState& editing = editor.editing;
  PolygonEntry& e = editing.entry;
  const Model& model = editor.model();
  const Selection& s = model.selection;
  // A click counts only with graph paper shown, exactly one current instance, and a corner field
  // open.
  if (!editing.entryActive || !model.settings.view.graphPaper || !s.selectedInstances.empty() ||
      s.currentInstance < 0 || e.vertexIndex < 0 || e.vertexIndex >= e.sides)
    return false;
  const Module* module = entryModule(editor);
  if (module == nullptr || static_cast<std::size_t>(s.currentInstance) >= module->instances.size())
    return false;
  const Camera& camera = editor.frame.camera;
  // This maps view space into the paper's own space. It is empty when the product cannot be
  // inverted.
  const auto toPaper = inverse(multiply(graphPaperWorld(model, editor.frame), camera.view));
  if (!toPaper) return false;
  // Converts the pixel to normalised device coordinates, with y flipped, then divides by the
  // projection scales. The camera looks down -z. A click at the viewport centre gives (0, 0, -1).
  const Vec3 viewRay{(2 * screenX / camera.viewport.width - 1) / camera.projection[0][0],
                     (1 - 2 * screenY / camera.viewport.height) / camera.projection[1][1], -1};
  // The translation row of the inverse is the camera's position in paper space.
  const Vec3 origin{(*toPaper)[3][0], (*toPaper)[3][1], (*toPaper)[3][2]};
  const Vec3 direction = transformNormal(viewRay, *toPaper);
  // The paper is a 1000 by 1000 square at z = 0, tested as two triangles.
  const Vec3 a{-500, -500, 0}, b{500, -500, 0}, c{500, 500, 0}, d{-500, 500, 0};
  auto hit = intersectRayTriangle(a, b, c, origin, direction);
  if (!hit) hit = intersectRayTriangle(a, c, d, origin, direction);
  if (!hit) return false;
  const float distance = hit->distance;
  const Vec3 point = origin + direction * distance;
  // The paper lies at the entry depth: its plane is z = 0 of its own world.
  e.vertices[e.vertexIndex] = {static_cast<float>(static_cast<std::int16_t>(std::lround(point.x))),
                               static_cast<float>(static_cast<std::int16_t>(std::lround(point.y))),
                               static_cast<float>(camera.graphHeight)};
  // A click fills all three axes of the corner at once. Placing the last corner commits straight
  // away.
  matchCorner(*module, e, e.vertexIndex);
  e.axis = 0;
  if (++e.vertexIndex == e.sides) {
    commitEntry(editor);
  } else {
    refillText(editing);
    noteChanges(editor.model(), Change::selection);
  }
  return true;
}

}  // namespace tessarim

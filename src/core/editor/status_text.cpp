/*
 * Builds the statistics overlay as a list of positioned, coloured text lines for a renderer to
 * draw. statusLines checks the selection once, then fills the left column through Column, which
 * stacks lines at x 2 and steps y by 20. polygonLines, instanceLines and texelHelp add to that
 * column depending on what is selected and on the view. entryPanel and cornerNumbers follow at
 * their own screen positions, so they never move the column. residentMemoryBytes and
 * windowTitleFor supply the memory figure and the window title from the same model state.
 */
#include "editor/status_text.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editing/editing_state.hpp"
#include "editor/frame.hpp"
#include "formats/text_writer.hpp"
#include "maths/maths.hpp"
#include "model/geometry.hpp"
#include "model/model.hpp"
#include "model/rts_graph.hpp"
#include "model/scale_class.hpp"

namespace tessarim {
namespace {

// Pixel height of one line. Column and entryPanel both step by it.
constexpr float lineStep = 20;

struct Column {
  // Borrows the caller's vector. The column only appends to it and tracks the next y.
  std::vector<StatusLine>& lines;
  float y = 0;
  void add(std::string text, std::uint32_t colour = statusCyan,
           StatusFont font = StatusFont::small) {
    lines.push_back({std::move(text), colour, font, 2, y});
    y += lineStep;
  }
};

std::string guidText(const Guid& g) {
  // Prints the GUID in the usual 8-4-4-4-12 hexadecimal grouping, using capital letters.
  return formatText("%08lX-%04hX-%04hX-%02hhX%02hhX-%02hhX%02hhX%02hhX%02hhX%02hhX%02hhX", g.data1,
                    g.data2, g.data3, g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4],
                    g.data4[5], g.data4[6], g.data4[7]);
}

Vec3 cornerPosition(const Module& m, const Polygon& p, int c) {
  // Precondition: the corner's vertex index is in range. The callers check this first.
  const Vertex& v = m.vertices[p.vertexIndex[c]];
  return {v.x, v.y, v.z};
}

float axis(Vec3 v, int a) {
  return a == 0 ? v.x : a == 1 ? v.y : v.z;
}

// Precondition: the current module and polygon are both valid. statusLines calls this only when
// polygonOk holds.
void polygonLines(const Model& model, const Poses& poses, const SceneGeometry& scene,
                  const EditingState& editing, Column& out) {
  const Selection& s = model.selection;
  const Module& m = model.document().module[s.currentModule];
  const Polygon& p = m.polygons[s.currentPolygon];
  // As of the last build: a polygon added since has no friends counted yet.
  const std::vector<PolygonShading>& built = scene.polygons[s.currentModule];
  // Counts come from the last scene build. A polygon past the built list shows zero friends.
  const std::array<std::int16_t, 4> friends =
      static_cast<std::size_t>(s.currentPolygon) < built.size()
          ? built[s.currentPolygon].cornerFriends
          : std::array<std::int16_t, 4>{};
  const ViewOptions& view = model.settings.view;
  const GridCursor& cursor = model.gridCursor;
  // True only for a city whose grid cursor lies inside the gridSize by gridSize grid.
  const bool sector = isCity(model.document()) && cursor.i >= 0 && cursor.i < gridSize &&
                      cursor.j >= 0 && cursor.j < gridSize;
  // Group 0 is a city's "no building browsed".
  if (s.currentGroup > 0 || !sector) {
    out.add(formatText("Polygon: %d (Vertices: %i)", s.currentPolygon, p.sides));
  } else {
    // Cells are stored row by row, so cell (i, j) sits at i * gridSize + j.
    const RtspsCell& cell = model.document().rtspsGrid[cursor.i * gridSize + cursor.j];
    out.add(formatText("Sector: %i, %i (%i@%i)", cursor.i, cursor.j, cell.turn, cell.piece));
    // A negative result means there is no street node at the cursor's clicked position, so no node
    // line is shown.
    const int node = findNodeByPosition(model.document().streetNodes, cursor.u, cursor.v);
    if (node >= 0) {
      const RtsNode& n = model.document().streetNodes.nodes[node];
      out.add(
          formatText("Node: %f, %f (ID: %i) Clicked: %f, %f", n.x, n.y, n.id, cursor.u, cursor.v));
    }
  }
  const bool placed = placesModules(model.document());
  if (!placed) {
    // Colour channels 0 and 1 are shown as integers by truncation: 1.0 shows 63, and 0.5 shows 31
    // (from 31.875).
    out.add(formatText("GRID-T: %i GRID-S: %i", static_cast<int>(p.colour[0] * 63.75f),
                       static_cast<int>(p.colour[1] * 63.75f)));
  }
  // The terrain of a city lists no corners.
  if (isCity(model.document()) && s.currentModule == model.document().wldfiles - 1) {
    if (editing.sourceEdgeSet)
      out.add(formatText("Source edge selected %i", editing.sourceEdge), statusLightCyan);
    return;
  }
  const bool instanceOk =
      s.currentInstance >= 0 && static_cast<std::size_t>(s.currentInstance) < m.instances.size();
  // Without a valid instance, the identity is used, so the placed position equals the stored one.
  const Matrix world =
      instanceOk ? poses.instance(s.currentModule, s.currentInstance).world : identityMatrix();
  const int sides = cornerCount(p);
  // k is the corner number shown to the user, starting at 1. c is its 0-based array index.
  for (int k = 1; k <= sides; ++k) {
    const int c = k - 1;
    // A corner whose vertex index is out of range gets no lines at all.
    if (p.vertexIndex[c] >= m.vertices.size()) continue;
    out.add(formatText("Vertex: %i (Index: %i, friends %i)", k, p.vertexIndex[c], friends[c]),
            statusLightCyan);
    if (view.texelView) {
      // Map index 4 shows texel set 1 against canvas 1. For example, u 0.25 on a 512-pixel canvas
      // shows as 128px.
      const bool overlay = view.texelMapIndex == 4;
      const Texel t = overlay ? p.texels2[c] : p.texels[c];
      const Canvas canvas = canvasOf(m, overlay ? 1 : 0);
      out.add(formatText("u %+.4f (%.0fpx)", t.u, t.u * canvas.width), statusWhite);
      out.add(formatText("v %+.4f (%.0fpx)", t.v, t.v * canvas.height), statusWhite);
      continue;
    }
    const Vec3 here = cornerPosition(m, p, c);
    const Vec3 placedAt = transformCoord(here, world);
    // Edge from the previous corner. The first corner has none, so it gets no angles.
    const Vec3 delta = k > 1 ? here - cornerPosition(m, p, c - 1) : Vec3{};
    static constexpr const char* formats[3] = {"x %+.4f (%+.6f)%S", "y %+.4f (%+.6f)%S",
                                               "z %+.4f (%+.6f)%S"};
    for (int a = 0; a < 3; ++a) {
      std::string angle;
      if (k > 1) {
        // The angle is the edge's slope out of the plane of the other two axes, in degrees. A
        // delta of (1, 0, 1) gives 45 for both x and z. An edge along a single axis gives ±90 on
        // that axis.
        const float others = std::hypot(axis(delta, (a + 1) % 3), axis(delta, (a + 2) % 3));
        angle = formatText(" %+.3f", std::atan(axis(delta, a) / others) * 57.295776f);
      }
      // The first number is the stored coordinate. The number in brackets is where the instance
      // places it in the world.
      out.add(formatText(formats[a], axis(here, a), axis(placedAt, a), angle), statusWhite);
    }
  }
  if (view.texelView) return;
  // For j below sides, this is the unit direction from corner j back to corner j-1. The last line
  // runs from corner 0 to the last corner.
  for (int j = 1; j <= sides; ++j) {
    const Vec3 d = j < sides ? normalise(cornerPosition(m, p, j - 1) - cornerPosition(m, p, j))
                             : normalise(cornerPosition(m, p, sides - 1) - cornerPosition(m, p, 0));
    out.add(formatText("-> v%i x%+.3f y%.3f z%.3f", j, d.x, d.y, d.z));
  }
}

void instanceLines(const Model& model, const Poses& poses, Column& out) {
  const Selection& s = model.selection;
  const bool placed = placesModules(model.document());
  // A multi-selection shows only its count, plus the group when one is current.
  if (s.selectedInstances.size() > 1) {
    out.add(formatText("You currently have %i instances selected!",
                       static_cast<int>(s.selectedInstances.size())));
    if (s.currentGroup > 0) out.add(formatText("Group: %i", s.currentGroup));
    return;
  }
  if (!placed) {
    out.add("You currently have all instances selected!");
    return;
  }
  const bool current = s.currentModule >= 0 && s.currentModule < model.document().wldfiles &&
                       s.currentInstance >= 0 &&
                       static_cast<std::size_t>(s.currentInstance) <
                           model.document().module[s.currentModule].instances.size();
  if (!current) {
    // With no current instance, the connector picked in the view is described instead, if there is
    // one.
    const int c = model.settings.view.currentConnector;
    if (c >= 0 && static_cast<std::size_t>(c) < model.document().connectors.size()) {
      const Connector& connector = model.document().connectors[c];
      out.add("Connector: " + guidText(connector.guid));
      out.add("Depends on: " + guidText(connector.dependency));
      out.add(formatText("For system: %i", connector.system));
    } else {
      out.add("No modules selected...");
    }
    return;
  }
  const Module& m = model.document().module[s.currentModule];
  const Instance& t = m.instances[s.currentInstance];
  // A positive componentType labels the instance as a component, and its eye distance is not
  // shown.
  if (m.componentType > 0) {
    out.add("Component: " + guidText(t.guid));
  } else {
    out.add(formatText("Instance: %S (%i, %.3f)", guidText(t.guid), s.currentInstance,
                       poses.instance(s.currentModule, s.currentInstance).eyeDistance));
  }
  out.add(formatText("Location: %f %f %f", t.location[0], t.location[1], t.location[2]));
  if (t.group > 0) out.add(formatText("Group: %i", t.group));
}

void texelHelp(const Model& model, const FrameState& frame, Column& out) {
  const FrameInput& in = frame.input;
  // Ctrl takes precedence over Shift when both are held.
  out.add(in.controlHeld ? "LMB Ctrl = Multi-Select"
          : in.shiftHeld ? "LMB Shift = Rotate"
                         : "LMB Select",
          statusMagenta);
  out.add(in.controlHeld ? "RMB Ctrl = Edge Snap "
          : in.shiftHeld ? "RMB Shift = Move Polygon"
                         : "RMB Move Canvas",
          statusMagenta);
  const int current = model.selection.currentModule;
  if (current < 0 || current >= model.document().wldfiles) return;
  const Module& m = model.document().module[current];
  struct Shown {
    const char* label;
    int slot;
  };
  static constexpr Shown shown[8] = {
      {"T Color Map", textfile},           {"T Light Map", lightfile},
      {"T Reflect Map", reflectfile},      {"T Height Map", heightfile},
      {"T Overlay Map", overlayfile},      {"T Grime Map", grimefile},
      {"T Visiblity Map", visibilityfile}, {"T Detail Map And Alpha", detailfile}};
  // Indexing wraps modulo 8, so 4 selects the overlay map. That matches polygonLines, which shows
  // texel set 1 for index 4.
  const Shown& s = shown[model.settings.view.texelMapIndex % 8];
  out.add(s.label, statusWhite);
  if (!m.maps[s.slot].empty()) out.add(m.maps[s.slot], statusWhite);
  // The detail entry also names the module's control map when it has one.
  if (s.slot == detailfile && !m.maps[controlfile].empty())
    out.add(m.maps[controlfile], statusWhite);
}

// Corners of a typed entry that hold all three coordinates.
int typedCorners(const PolygonEntry& e) {
  // Clamps vertexIndex to 0..sides. -1 (the sides field) gives 0 corners, the finished state gives
  // all corners, and vertexIndex 2 gives two finished corners.
  return std::clamp(e.vertexIndex, 0, std::clamp(e.sides, 0, 4));
}

// The typed entry's panel at the right edge, sliding in with the entry: the sides, the target,
// then per corner its coordinates (the field being typed with a blinking caret) and its note.
void entryPanel(const Model& model, const FrameState& frame, const EditingState& editing,
                const StatusInputs& in, std::vector<StatusLine>& lines) {
  const PolygonEntry& e = editing.entry;
  // The panel slides in from the right edge. With width 1280, entrySlide 0 puts it at 1280, off
  // screen, and 0.5 puts it at 1195.
  const float x = static_cast<float>(in.width) - 170 * editing.entrySlide;
  float y = 40;
  auto add = [&](std::string text, std::uint32_t colour = statusCyan) {
    lines.push_back({std::move(text), colour, StatusFont::small, x, y});
    y += lineStep;
  };
  // The caret is drawn only on the rising half of the blink.
  const bool caret = frame.blinkRising;
  if (e.vertexIndex < 0) {
    add(formatText(caret ? "Number of sides: %S_" : "Number of sides: %S", editing.entryText));
  } else {
    add(formatText("Number of sides: %i", e.sides));
  }
  const int polygons = e.module >= 0 && e.module < model.document().wldfiles
                           ? static_cast<int>(model.document().module[e.module].polygons.size())
                           : 0;
  // A target index below the module's polygon count marks a change entry. The panel shows the old
  // index and the current count.
  if (e.polygonIndex < polygons) {
    add(formatText("Modify polygon %i->%i", e.polygonIndex, polygons), statusLightCyan);
  } else {
    add(formatText("Adding polygon %i", e.polygonIndex), statusLightCyan);
  }
  if (e.vertexIndex < 0) return;
  static constexpr const char* done[3] = {"Vertex %i axis X: %+.4f", "Vertex %i axis Y: %+.4f",
                                          "Vertex %i axis Z: %+.4f"};
  static constexpr const char* typing[2][3] = {
      {"Vertex %i axis X: %S", "Vertex %i axis Y: %S", "Vertex %i axis Z: %S"},
      {"Vertex %i axis X: %S_", "Vertex %i axis Y: %S_", "Vertex %i axis Z: %S_"}};
  const int finished = typedCorners(e);
  for (int c = 0; c < finished; ++c) {
    for (int a = 0; a < 3; ++a) add(formatText(done[a], c + 1, axis(e.vertices[c], a)));
    // A change entry empties the notes; the row stays so that every corner's block lines up.
    add(e.notes[c], statusLightCyan);
  }
  // A partly typed corner shows its accepted axes as values, then the field being typed as raw
  // text.
  if (finished < std::clamp(e.sides, 0, 4)) {
    const int current = std::clamp(e.axis, 0, 2);
    for (int a = 0; a < current; ++a)
      add(formatText(done[a], finished + 1, axis(e.vertices[finished], a)));
    add(formatText(typing[caret ? 1 : 0][current], finished + 1, editing.entryText));
  }
}

// Corner numbers where the graph paper's world puts the current polygon's corners, or during a
// typed entry the corners typed so far.
void cornerNumbers(const Model& model, const FrameState& frame, const EditingState& editing,
                   const StatusInputs& in, std::vector<StatusLine>& lines) {
  const Selection& s = model.selection;
  if (s.currentModule < 0 || s.currentModule >= model.document().wldfiles) return;
  const Module& m = model.document().module[s.currentModule];
  const Matrix world = graphPaperWorld(model, frame);
  // A full-window viewport with depth running 0..1, so the projected x and y are pixel positions.
  const Viewport viewport{0, 0, static_cast<float>(in.width), static_cast<float>(in.height), 0, 1};
  auto number = [&](Vec3 corner, int k) {
    const Vec3 at = project(corner, viewport, frame.camera.projection, frame.camera.view, world);
    lines.push_back({formatText("%i", k), statusYellow, StatusFont::large, at.x, at.y});
  };
  // During an entry, only finished corners are numbered, and the selected polygon is not numbered.
  if (editing.entryActive) {
    for (int c = 0; c < typedCorners(editing.entry); ++c) number(editing.entry.vertices[c], c + 1);
    return;
  }
  if (s.currentPolygon < 0 || static_cast<std::size_t>(s.currentPolygon) >= m.polygons.size())
    return;
  const Polygon& p = m.polygons[s.currentPolygon];
  for (int c = 0; c < cornerCount(p); ++c) {
    // Corners whose vertex index is out of range get no number.
    if (p.vertexIndex[c] >= m.vertices.size()) continue;
    number(cornerPosition(m, p, c), c + 1);
  }
}

}  // namespace

std::vector<StatusLine> statusLines(const Model& model, const FrameState& frame,
                                    const SceneGeometry& scene, const EditingState& editing,
                                    const StatusInputs& inputs) {
  std::vector<StatusLine> lines;
  Column out{lines};
  const Selection& s = model.selection;
  const ViewOptions& view = model.settings.view;
  // Each index is checked once here, so that every helper below can rely on the flag it receives.
  const bool moduleOk = s.currentModule >= 0 && s.currentModule < model.document().wldfiles;
  const bool instanceOk = moduleOk && s.currentInstance >= 0 &&
                          static_cast<std::size_t>(s.currentInstance) <
                              model.document().module[s.currentModule].instances.size();
  const bool polygonOk = moduleOk && s.currentPolygon >= 0 &&
                         static_cast<std::size_t>(s.currentPolygon) <
                             model.document().module[s.currentModule].polygons.size();

  out.add(inputs.frameStatistics, statusYellow, StatusFont::large);
  if (!view.texelView && instanceOk && polygonOk) {
    const Module& m = model.document().module[s.currentModule];
    const Polygon& p = m.polygons[s.currentPolygon];
    const Vec3 d = frame.camera.direction;
    // The polygon's normal is taken into world space through the current instance, so that it can
    // be compared with the camera direction.
    const Vec3 n =
        normalise(transformNormal(polygonNormal(m, s.currentPolygon),
                                  frame.poses.instance(s.currentModule, s.currentInstance).world));
    const float facing = dot(d, n);
    // The value in brackets is (1 - dot)^5. A dot of 0.5 gives 0.03125.
    out.add(formatText(
        "Headlight %.3f %.3f %.3f  Normal %.3f %.3f %.3f  Dot %.3f (%.3f)  Shading: %s", d.x, d.y,
        d.z, n.x, n.y, n.z, facing, std::pow(1 - facing, 5.0f), p.smooth ? "Gouraud" : "Lambert"));
  }
  out.add(inputs.deviceStatistics);

  // The file name is followed by "*" while the module is modified. An assembly shows it only when
  // no instances are multi-selected.
  if (isAssembly(model.document()) && moduleOk && s.selectedInstances.empty()) {
    const Module& m = model.document().module[s.currentModule];
    const bool modified = model.status.module[s.currentModule].modified;
    out.add(formatText("%S%S (%i)", m.filename, modified ? "*" : "", s.currentModule));
  } else if (isCity(model.document()) && instanceOk) {
    const Module& m = model.document().module[s.currentModule];
    // A city's group decides the line: -1 shows the instance type, 0 shows the grid, and a
    // positive group shows its name when one is stored.
    if (s.currentGroup == -1) {
      out.add(formatText("%S%S (%i)", m.filename,
                         model.status.module[s.currentModule].modified ? "*" : "",
                         m.instances[s.currentInstance].type));
    } else if (s.currentGroup == 0) {
      out.add(model.document().rtsEnabled ? "Building: 0 (RTS 2 km\xC2\xB2 Grid)"
                                          : "Building: 0 (RTS 4 km\xC2\xB2 Grid)");
    } else if (s.currentGroup < maxBuildingNames &&
               !model.document().buildingNames[s.currentGroup].empty()) {
      out.add(formatText("Building: %i (%S)", s.currentGroup,
                         model.document().buildingNames[s.currentGroup]));
    } else {
      out.add(formatText("Building: %i", s.currentGroup));
    }
  }
  // Shown in decimal megabytes, truncated: 250,000,000 bytes shows as 250.
  out.add(formatText("Memory in use by Tessarim is %i MB", inputs.residentBytes / 1000000));
  if (!inputs.branchLine.empty()) out.add(inputs.branchLine, statusCyan);
  const FrameInput& in = frame.input;
  const Camera& c = frame.camera;
  if (view.texelView) {
    out.add(formatText("tzoom%f Z%i X%i Y%i", c.texelZoom, c.texelZoomPosition, in.cursorX,
                       in.cursorY));
  } else {
    out.add(formatText("allx%f zoom%f Z%i X%i Y%i graphZ%i", frame.sceneExtent, c.eyeDistance,
                       c.zoomPosition, in.cursorX, in.cursorY, c.graphHeight));
  }

  if (polygonOk) {
    polygonLines(model, frame.poses, scene, editing, out);
  } else if (s.currentPolygon == -2) {
    out.add("Use left/right mouse button to pick a polygon/module...");
    out.add(formatText("You currently have %i polygons selected!",
                       static_cast<int>(s.selectedPolygons.size())));
  } else if (model.document().wldfiles > 0) {
    out.add("Use left/right mouse button to pick a polygon/module...");
    instanceLines(model, frame.poses, out);
  } else {
    out.add("No meshes in memory...");
  }
  if (view.texelView) {
    texelHelp(model, frame, out);
    if (editing.sourceEdgeSet) out.add("E Straighten Edge", statusPink);
  }
  // The entry panel and corner numbers are appended last and carry their own positions, so the
  // column's y is unaffected.
  if (editing.entryActive) entryPanel(model, frame, editing, inputs, lines);
  if (view.graphPaper) cornerNumbers(model, frame, editing, inputs, lines);
  return lines;
}

std::int64_t residentMemoryBytes() {
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (!file) return 0;
  long total = 0, resident = 0;
  // The second field of statm is the resident size in pages. For example, 1000 pages of 4096 bytes
  // gives 4,096,000.
  const int read = std::fscanf(file, "%ld %ld", &total, &resident);
  std::fclose(file);
  // An unreadable or malformed file reports 0 rather than failing.
  if (read != 2) return 0;
  return static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE);
}

std::string windowTitleFor(const Model& model) {
  const Document& d = model.document();
  // The modified mark is part of the statistics.
  const bool marked = model.settings.view.statistics;
  // A document that places modules is titled by its path. Any other document is titled by the
  // first module's file name.
  if (placesModules(d)) {
    if (d.documentPath.empty()) return "Tessarim";
    return formatText("Tessarim - %S%S", d.documentPath,
                      marked && model.status.documentModified ? "*" : "");
  }
  if (d.wldfiles == 0 || d.module[0].filename.empty()) return "Tessarim";
  return formatText("Tessarim - %S%S", d.module[0].filename,
                    marked && model.status.module[0].modified ? "*" : "");
}

}  // namespace tessarim

/*
 * Turns the model's modules into one shared triangle array for drawing, with a run into it for
 * each instance, shading records for each polygon, normal lines, light sprites and, in texel view,
 * a canvas quad. In the 3D view each module goes through polygonNormals, then
 * computeCornerNormals, then buildModuleRun. All three share the buffers of scene.scratch, so the
 * normals must be filled before either later step reads them. The texel view instead lays each
 * polygon flat at its texels and skips none. Only a module's first instance is built; every other
 * instance is a copy of that run appended after it.
 */
#include "scene/geometry_builder.hpp"

#include <algorithm>
#include <bit>
#include <string>

#include "model/geometry.hpp"

namespace tessarim {
namespace {

constexpr std::uint32_t normalLineColour = 0x00FFFF00;
constexpr float normalLineLength = 5;            // model units
constexpr float texelViewScale = 0.0048828125f;  // 10 / 2048: a 2048-texel canvas spans 10 units

std::uint32_t colourByte(float c) {
  if (!(c > 0)) return 0;  // NaN as well
  if (c >= 1) return 255;
  // Rounded to nearest: 0.5 gives 127.5 + 0.5 = 128.
  return static_cast<std::uint32_t>(c * 255 + 0.5f);
}

// Packs RGBA floats into one word with alpha in the top byte, then red, green and blue; opaque red
// (1, 0, 0, 1) gives 0xFFFF0000.
std::uint32_t argb(const std::array<float, 4>& rgba) {
  return colourByte(rgba[3]) << 24 | colourByte(rgba[0]) << 16 | colourByte(rgba[1]) << 8 |
         colourByte(rgba[2]);
}

// Only checks each corner's index against the vertex count; a polygon failing this gets a zero
// normal and the 3D build skips it.
bool cornersExist(const Module& m, const Polygon& p) {
  for (int c = 0; c < cornerCount(p); ++c) {
    if (p.vertexIndex[c] >= m.vertices.size()) return false;
  }
  return true;
}

// The normal of every polygon, zero for those the build skips.
void polygonNormals(const Module& m, std::vector<Vec3>& normals) {
  normals.resize(m.polygons.size());
  for (std::size_t i = 0; i < m.polygons.size(); ++i) {
    const bool corners = cornersExist(m, m.polygons[i]);
    // The check comes first because polygonNormal reads the corner vertices.
    normals[i] = corners ? polygonNormal(m, static_cast<int>(i)) : Vec3{};
  }
}

// -0 and +0 are one position.
std::uint32_t coordinateBits(float f) {
  return std::bit_cast<std::uint32_t>(f == 0 ? 0.0f : f);
}

bool samePosition(const Vertex& a, const Vertex& b) {
  return coordinateBits(a.x) == coordinateBits(b.x) && coordinateBits(a.y) == coordinateBits(b.y) &&
         coordinateBits(a.z) == coordinateBits(b.z);
}

// Multiplies each coordinate's bits by its own constant, XORs them and folds the high bits down;
// equal positions always hash alike because -0 was already mapped to +0.
std::size_t positionHash(const Vertex& v) {
  std::uint64_t h = coordinateBits(v.x) * 0x9E3779B97F4A7C15ull;
  h ^= coordinateBits(v.y) * 0xC2B2AE3D27D4EB4Full;
  h ^= coordinateBits(v.z) * 0x165667B19E3779F9ull;
  return static_cast<std::size_t>(h ^ (h >> 31));
}

// Gives every vertex the index of its distinct position, in one pass over an open-addressed
// table; returns the number of distinct positions.
std::uint32_t groupPositions(const std::vector<Vertex>& vertices, GeometryScratch& s) {
  // A power of two at least twice the vertex count, so the table is never over half full and every
  // probe reaches an empty slot; 20 vertices give 64 slots.
  std::size_t size = 16;
  while (size < vertices.size() * 2) size *= 2;
  s.table.assign(size, 0);
  s.positionGroup.resize(vertices.size());
  const std::size_t mask = size - 1;
  std::uint32_t groups = 0;
  for (std::uint32_t i = 0; i < vertices.size(); ++i) {
    // Linear probing; the mask wraps the slot because the size is a power of two.
    for (std::size_t slot = positionHash(vertices[i]) & mask;; slot = (slot + 1) & mask) {
      const std::uint32_t entry = s.table[slot];
      if (entry == 0) {
        // Slots hold the vertex index plus one, leaving 0 to mean empty.
        s.table[slot] = i + 1;
        // Groups are numbered in the order their first vertex appears.
        s.positionGroup[i] = groups++;
        break;
      }
      if (samePosition(vertices[entry - 1], vertices[i])) {
        s.positionGroup[i] = s.positionGroup[entry - 1];
        break;
      }
    }
  }
  return groups;
}

// Corner normals and friend counts. A corner's friends are the polygons with a corner at the
// same position (the polygon itself included), whether or not they share the vertex record.
// The smoothed normal of a Gouraud corner is the average of its friends' polygon normals,
// normalised; it falls back to the polygon's own normal where they cancel out.
void computeCornerNormals(const Module& m, GeometryScratch& s, std::vector<PolygonShading>& out) {
  const std::uint32_t groups = groupPositions(m.vertices, s);
  s.groupSums.assign(groups, Vec3{});
  s.groupCounts.assign(groups, 0);
  for (std::size_t i = 0; i < m.polygons.size(); ++i) {
    if (s.normals[i] == Vec3{}) continue;  // skipped: it is no face and no corner's friend
    const Polygon& p = m.polygons[i];
    // A polygon touching one position with two corners adds its normal there only once, so friends
    // count polygons, not corners.
    std::array<std::uint32_t, 4> seen{};
    int seenCount = 0;
    for (int c = 0; c < cornerCount(p); ++c) {
      // Every index here is in range: polygons with a corner outside the vertex list have a zero
      // normal and were skipped above.
      const std::uint32_t g = s.positionGroup[p.vertexIndex[c]];
      if (std::find(seen.begin(), seen.begin() + seenCount, g) != seen.begin() + seenCount)
        continue;
      seen[seenCount++] = g;
      s.groupSums[g] = s.groupSums[g] + s.normals[i];
      ++s.groupCounts[g];
    }
  }
  for (std::size_t i = 0; i < m.polygons.size(); ++i) {
    const Polygon& p = m.polygons[i];
    PolygonShading& shading = out[i];
    const Vec3 own = s.normals[i];
    // Skipped polygons get a default record; buildModuleRun then marks them not drawn.
    if (own == Vec3{}) {
      shading = PolygonShading{};
      continue;
    }
    // All four slots are written; a triangle's fourth slot gets the polygon's own normal and zero
    // friends.
    for (int c = 0; c < 4; ++c) {
      Vec3 n = own;
      std::int32_t friends = 0;
      if (c < cornerCount(p)) {
        const std::uint32_t g = s.positionGroup[p.vertexIndex[c]];
        friends = s.groupCounts[g];
        // Flat polygons keep their own normal but still report their friend count.
        if (p.smooth) {
          const Vec3 average = normalise(s.groupSums[g]);
          if (!(average == Vec3{})) n = average;
        }
      }
      shading.cornerNormals[c] = {n.x, n.y, n.z};
      // Clamped so a position shared by more than 32767 polygons does not wrap the 16-bit count.
      shading.cornerFriends[c] =
          static_cast<std::int16_t>(std::min<std::int32_t>(friends, INT16_MAX));
    }
  }
}

// The run of vertices for one polygon: (0, 1, 2), then (2, 3, 0) for a quad.
void emitTriangles(const std::array<RenderVertex, 4>& corners, bool quad,
                   std::vector<RenderVertex>& out) {
  out.push_back(corners[0]);
  out.push_back(corners[1]);
  out.push_back(corners[2]);
  // Both triangles share the 0 to 2 diagonal and keep the corners' winding.
  if (quad) {
    out.push_back(corners[2]);
    out.push_back(corners[3]);
    out.push_back(corners[0]);
  }
}

// The first instance's run of the module in the 3D view, appended to out, and the module's
// normal lines.
void buildModuleRun(const Module& m, const std::vector<Vec3>& normals,
                    std::vector<PolygonShading>& shading, std::vector<RenderVertex>& out,
                    std::vector<LineVertex>& lines) {
  const std::size_t start = out.size();
  lines.clear();
  // At most four corners per polygon, two line vertices per corner.
  lines.reserve(m.polygons.size() * 8);
  for (std::size_t i = 0; i < m.polygons.size(); ++i) {
    const Polygon& p = m.polygons[i];
    if (normals[i] == Vec3{}) {
      shading[i].firstVertex = notDrawn;
      continue;
    }
    // One tangent frame per polygon, shared by all its corners; its corners are known to exist
    // here.
    const TangentFrame frame = computeTangentFrame(m, static_cast<int>(i));
    const std::uint32_t colour = argb(p.colour);
    std::array<RenderVertex, 4> corners{};
    for (int c = 0; c < cornerCount(p); ++c) {
      const Vertex& v = m.vertices[p.vertexIndex[c]];
      const auto& n = shading[i].cornerNormals[c];
      corners[c] = RenderVertex{v.x,
                                v.y,
                                v.z,
                                n[0],
                                n[1],
                                n[2],
                                colour,
                                p.texels[c].u,
                                p.texels[c].v,
                                p.texels2[c].u,
                                p.texels2[c].v,
                                frame.tangent.x,
                                frame.tangent.y,
                                frame.tangent.z,
                                frame.binormal.x,
                                frame.binormal.y,
                                frame.binormal.z};
      lines.push_back({v.x, v.y, v.z, normalLineColour});
      // Each corner's normal line runs 5 units along that corner's normal, smoothed or not.
      lines.push_back({v.x + normalLineLength * n[0], v.y + normalLineLength * n[1],
                       v.z + normalLineLength * n[2], normalLineColour});
    }
    // Measured from the run's start, so the offset holds for every instance's copy of the run.
    shading[i].firstVertex = static_cast<std::uint32_t>(out.size() - start);
    emitTriangles(corners, p.sides == 4, out);
  }
}

// The first instance's run in the texel view, appended to out: every polygon flat at its texels
// of the shown set.
void buildTexelRun(const Module& m, int set, std::vector<PolygonShading>& shading,
                   std::vector<RenderVertex>& out) {
  const std::size_t start = out.size();
  // No polygon is skipped here, so every record gets a first vertex.
  for (std::size_t i = 0; i < m.polygons.size(); ++i) {
    const Polygon& p = m.polygons[i];
    const std::uint32_t colour = argb(p.colour);
    const auto& shown = texelsOf(p, set);
    std::array<RenderVertex, 4> corners{};
    for (int c = 0; c < cornerCount(p); ++c) {
      const Vec3 at = texelViewPosition(m, set, shown[c]);
      // Not lit: the normal, tangent and binormal stay zero.
      corners[c] = RenderVertex{
          at.x,           at.y,           at.z, 0, 0, 0, colour, shown[c].u, shown[c].v,
          p.texels2[c].u, p.texels2[c].v, 0,    0, 0, 0, 0,      0};
    }
    shading[i].firstVertex = static_cast<std::uint32_t>(out.size() - start);
    emitTriangles(corners, p.sides == 4, out);
  }
}

void buildCanvasQuad(const Model& model, int set, std::uint32_t colour, SceneGeometry& scene) {
  // Cleared first so an out-of-range current module leaves no quad.
  scene.hasCanvasQuad = false;
  const int current = model.selection.currentModule;
  if (current < 0 || current >= model.document().wldfiles) return;
  const Canvas canvas = canvasOf(model.document().module[current], set);
  // Same scale as texelViewPosition, so the quad covers exactly the positions of texels 0 to 1.
  const float w = texelViewScale * canvas.width, h = texelViewScale * canvas.height;
  auto corner = [colour](float x, float y, float u, float v) {
    return RenderVertex{x, y, 0, 0, 0, 0, colour, u, v, u, v, 0, 0, 0, 0, 0, 0};
  };
  const RenderVertex topLeft = corner(0, 0, 0, 0), topRight = corner(w, 0, 1, 0);
  // y goes down as v grows, matching the negated v of texelViewPosition.
  const RenderVertex bottomRight = corner(w, -h, 1, 1), bottomLeft = corner(0, -h, 0, 1);
  // The first six vertices fill the canvas as two triangles; the next five go round its border
  // back to the top-left corner.
  scene.canvasQuad = {topLeft, topRight, bottomRight, bottomRight, bottomLeft, topLeft,
                      topLeft, topRight, bottomRight, bottomLeft,  topLeft,    topLeft};
  scene.hasCanvasQuad = true;
}

}  // namespace

Vec3 texelViewPosition(const Module& module, int set, Texel texel) {
  const Canvas canvas = canvasOf(module, set);
  // A 1024-texel-wide canvas puts u = 0.5 at x = 0.5 × 0.0048828125 × 1024 = 2.5.
  return {texel.u * (texelViewScale * canvas.width), -texel.v * (texelViewScale * canvas.height),
          0};
}

std::array<Vec3, 2> texelViewEdge(const Module& module, int set,
                                  const std::array<float, 4>& texels) {
  // The four floats are u and v of the edge's first end, then of its second.
  return {texelViewPosition(module, set, {texels[0], texels[1]}),
          texelViewPosition(module, set, {texels[2], texels[3]})};
}

TangentFrame computeTangentFrame(const Module& module, int polygon) {
  const Polygon& p = module.polygons[polygon];
  auto position = [&](int c) {
    const Vertex& v = module.vertices[p.vertexIndex[c]];
    return Vec3{v.x, v.y, v.z};
  };
  // Only corners 0, 1 and 2 are used, quads included; the corner indices must be valid, as this
  // does not check them.
  const Vec3 e1 = position(1) - position(0), e2 = position(2) - position(0);
  const float du1 = p.texels[1].u - p.texels[0].u, dv1 = p.texels[1].v - p.texels[0].v;
  const float du2 = p.texels[2].u - p.texels[0].u, dv2 = p.texels[2].v - p.texels[0].v;
  const float determinant = du1 * dv2 - du2 * dv1;
  // Texels of zero area along the first two edges give no frame, both vectors zero.
  if (determinant == 0) return {};
  const float r = 1 / determinant;
  // The tangent points where u grows and the binormal where v grows, both in the polygon's plane.
  return {normalise((e1 * dv2 - e2 * dv1) * r), normalise((e2 * du1 - e1 * du2) * r)};
}

bool hasZeroNormal(const Module& module, std::size_t polygon) {
  const Polygon& p = module.polygons[polygon];
  // The same test the 3D build uses to skip a polygon, so a caller can tell beforehand which
  // polygons it leaves out.
  return !cornersExist(module, p) || polygonNormal(module, static_cast<int>(polygon)) == Vec3{};
}

GeometryBuild buildGeometry(const Model& model, SceneGeometry& scene,
                            const GeometryOptions& options) {
  // Texel set 1 only for map index 4 in the texel view; everything else shows set 0.
  const int set = options.texelView && options.texelMapIndex == 4 ? 1 : 0;
  GeometryScratch& s = scene.scratch;

  // Six vertices per quad, three otherwise, times the instances: 10 quads and 4 triangles in 3
  // instances give (60 + 12) × 3 = 216.
  std::size_t expected = 0;  // an upper bound: skipped polygons are not counted out
  for (int m = 0; m < model.document().wldfiles; ++m) {
    const Module& module = model.document().module[m];
    std::size_t run = 0;
    for (const Polygon& p : module.polygons) run += p.sides == 4 ? 6 : 3;
    expected += run * module.instances.size();
  }
  scene.vertices.clear();
  // Reserving this bound keeps the instance copies below from reallocating the array they read
  // from.
  scene.vertices.reserve(expected);

  std::int64_t triangles = 0;
  int skipped = 0;
  // Every slot up to maxModules is cleared, so modules beyond the document keep nothing from an
  // earlier build.
  for (int m = 0; m < maxModules; ++m) {
    const Module& module = model.document().module[m];
    std::vector<LineVertex>& lines = scene.normalLines[m];
    std::vector<PolygonShading>& shading = scene.polygons[m];
    std::vector<InstanceRun>& runs = scene.instanceRuns[m];
    lines.clear();
    runs.clear();
    if (m >= model.document().wldfiles || module.instances.empty()) {
      shading.clear();
      continue;
    }

    // The first instance's run is built in place; the others copy it. The normal lines are the
    // module's, drawn once per instance with its world matrix, so they are built once.
    const std::size_t start = scene.vertices.size();
    if (options.texelView) {
      shading.resize(module.polygons.size());
      buildTexelRun(module, set, shading, scene.vertices);
    } else {
      polygonNormals(module, s.normals);
      // Counted once per module, not per instance; the texel view counts none.
      skipped += static_cast<int>(std::count(s.normals.begin(), s.normals.end(), Vec3{}));
      shading.resize(module.polygons.size());
      computeCornerNormals(module, s, shading);
      buildModuleRun(module, s.normals, shading, scene.vertices, lines);
    }
    const std::size_t run = scene.vertices.size() - start;
    for (std::size_t i = 0; i < module.instances.size(); ++i) {
      // Instance i's run starts i runs after the first, because the copies are appended back to
      // back.
      runs.push_back(
          {static_cast<std::int32_t>(start + i * run), static_cast<std::int32_t>(run / 3)});
      // Element by element: a vector may not insert a range of itself. The array is reserved,
      // so nothing moves meanwhile.
      if (i > 0) {
        for (std::size_t v = start; v < start + run; ++v)
          scene.vertices.push_back(scene.vertices[v]);
      }
      triangles += static_cast<std::int64_t>(run / 3);
    }
  }

  scene.lightSprites.clear();
  // The document's light count is clamped to 0..maxLights before it indexes the lights.
  for (int i = 0; i < std::clamp<int>(model.document().lightCount, 0, maxLights); ++i) {
    const Light& light = model.document().lights[i];
    scene.lightSprites.push_back(
        {light.position[0], light.position[1], light.position[2], light.colour});
  }
  if (options.texelView) {
    buildCanvasQuad(model, set, argb(options.canvasColour), scene);
  } else {
    scene.hasCanvasQuad = false;
  }
  return {triangles, skipped};
}

void reportRemovedPolygons(Ui& ui, int removed) {
  // Nothing is shown for a zero or negative count.
  if (removed <= 0) return;
  ui.messageBox(std::to_string(removed) +
                    " polygon(s) were automatically removed because they were invalid based on "
                    "surface normal calculation!",
                "Error!", MessageIcon::warning, MessageButtons::ok);
}

}  // namespace tessarim

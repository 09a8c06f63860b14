/*
 * Computes and turns the texture coordinates (texels) of a module's polygons, two sets per
 * polygon, each set with a stored angle. Generation rotates a polygon's plane flat onto z = 0 and
 * takes the corners' x and y, scaled, as canvas fractions. A set generated before then gets its
 * stored angle back and is moved to its old mean. An angle of -1 marks a set never generated.
 * Turns work in pixels and may add to the stored angle, so that a regeneration repeats them.
 */
#include <cmath>
#include <numbers>

#include "model/geometry.hpp"
#include "model/scale_class.hpp"

namespace tessarim {
namespace {

constexpr float halfPi = std::numbers::pi_v<float> / 2;

Vec3 position(const Module& m, std::uint32_t index) {
  const Vertex& v = m.vertices[index];
  return {v.x, v.y, v.z};
}

// Mean of a polygon's texels of one set, in pixels.
Texel pixelCentre(const Polygon& p, int set, Canvas canvas) {
  const auto& texels = texelsOf(p, set);
  const int n = cornerCount(p);
  float u = 0, v = 0;
  for (int c = 0; c < n; ++c) {
    // Texels are canvas fractions; times the canvas size they become pixels, so u = 0.25 on a
    // 512-wide canvas adds 128.
    u += texels[c].u * canvas.width;
    v += texels[c].v * canvas.height;
  }
  return {u / static_cast<float>(n), v / static_cast<float>(n)};
}

// Turns in pixels, so that a non-square canvas keeps the shape.
void rotateAbout(Polygon& p, int set, Canvas canvas, Texel centre, float angle) {
  const float cs = std::cos(angle), sn = std::sin(angle);
  auto& texels = texelsOf(p, set);
  for (int c = 0; c < cornerCount(p); ++c) {
    const float u = texels[c].u * canvas.width - centre.u;
    const float v = texels[c].v * canvas.height - centre.v;
    texels[c] = {(u * cs - v * sn + centre.u) / canvas.width,
                 (v * cs + u * sn + centre.v) / canvas.height};
  }
}

void accumulateAngle(float& angle, float by) {
  // -1 marks a set never generated, and a turn leaves that mark in place.
  if (angle == -1) return;
  angle += by;
  // A single wrap per call keeps the sum from growing: 7 radians becomes about 0.72.
  if (angle > twoPi) {
    angle -= twoPi;
  } else if (angle < -twoPi) {
    angle += twoPi;
  }
}

// Turns the polygon's plane onto z = 0 facing +z and takes the corners' x and y as texels.
void generatePolygon(const Module& m, Polygon& p, int set) {
  auto& texels = texelsOf(p, set);
  float& angle = texelAngleOf(p, set);
  const int n = cornerCount(p);
  const Canvas canvas = canvasOf(m, set);
  // Set 1 gets twice the scale class's density.
  const float density = static_cast<float>(texelDensity(m.scaleClass)) * (set == 1 ? 2.0f : 1.0f);

  Texel oldCentre{};
  for (int c = 0; c < n; ++c) {
    // NaN texels are zeroed so that the old mean stays a number.
    if (std::isnan(texels[c].u) || std::isnan(texels[c].v)) texels[c] = {0, 0};
    oldCentre.u += texels[c].u;
    oldCentre.v += texels[c].v;
  }
  oldCentre = {oldCentre.u / static_cast<float>(n), oldCentre.v / static_cast<float>(n)};

  std::array<Vec3, 4> offset{};
  Vec3 centre{};
  for (int c = 0; c < n; ++c) centre = centre + position(m, p.vertexIndex[c]);
  centre = centre * (1.0f / static_cast<float>(n));
  for (int c = 0; c < n; ++c) offset[c] = position(m, p.vertexIndex[c]) - centre;

  Matrix r = identityMatrix();
  const auto rotated = [&](int c) { return transformNormal(offset[c], r); };
  const auto normal = [&] { return cross(rotated(0) - rotated(1), rotated(2) - rotated(1)); };
  Vec3 nrm = normal();
  // The turn about y zeroes the normal's x: theta = -atan(x / z), or a quarter turn when z is 0.
  // The turn about x below zeroes y the same way.
  if (nrm.x != 0) {
    const float theta = nrm.z != 0 ? -std::atan(nrm.x / nrm.z) : (nrm.x > 0 ? -halfPi : halfPi);
    r = multiply(r, rotationY(theta));
    nrm = normal();
  }
  if (nrm.y != 0) {
    const float phi = nrm.z != 0 ? std::atan(nrm.y / nrm.z) : (nrm.y < 0 ? -halfPi : halfPi);
    r = multiply(r, rotationX(phi));
    nrm = normal();
  }
  // A normal along -z is flipped half a turn about x; if z still is not positive, q mirrors x and
  // y.
  if (nrm.z < 0) {
    r = multiply(r, rotationX(std::numbers::pi_v<float>));
    nrm = cross(normalise(rotated(0) - rotated(1)), normalise(rotated(2) - rotated(1)));
  }
  const float q = nrm.z > 0 ? 1.0f : -1.0f;

  for (int c = 0; c < n; ++c) {
    const Vec3 flat = rotated(c);
    // The polygon's world centre is added back, which keeps the polygons' places relative to one
    // another; v takes -y.
    const float u = q * flat.x + centre.x;
    const float v = -(q * flat.y + centre.y);
    // Scaled to pixels, then into fractions around the canvas middle: density 64, u = 1 and width
    // 256 give 64 / 256 + 0.5 = 0.75.
    texels[c] = {density * u / canvas.width + 0.5f, density * v / canvas.height + 0.5f};
  }

  // A set generated for the first time stays where the plane puts it; later generations keep
  // the artist's angle and place.
  if (angle == -1) {
    angle = 0;
    return;
  }
  // The stored angle is reapplied about the new pixel mean, and the set is then shifted so that
  // its mean equals the mean it had before regeneration.
  rotateAbout(p, set, canvas, pixelCentre(p, set, canvas), angle);
  Texel now{};
  for (int c = 0; c < n; ++c) {
    now.u += texels[c].u;
    now.v += texels[c].v;
  }
  const float du = oldCentre.u - now.u / static_cast<float>(n);
  const float dv = oldCentre.v - now.v / static_cast<float>(n);
  for (int c = 0; c < n; ++c) texels[c] = {texels[c].u + du, texels[c].v + dv};
}

}  // namespace

void generateTexels(const Module& m, std::vector<Polygon>& polygons,
                    std::span<const std::uint32_t> selectedPolygons, int set, int target) {
  const auto valid = [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < polygons.size(); };
  if (target == allPolygons) {
    for (Polygon& p : polygons) generatePolygon(m, p, set);
  } else if (target == selectedPolygonsTarget) {
    for (std::uint32_t i : selectedPolygons) {
      if (valid(static_cast<int>(i))) generatePolygon(m, polygons[i], set);
    }
  } else if (valid(target)) {
    generatePolygon(m, polygons[target], set);
  }
}

void regenerateAllTexels(Module& module) {
  regenerateTexels(module, module.polygons);
}

void regenerateTexels(const Module& module, std::vector<Polygon>& polygons) {
  for (Polygon& p : polygons) {
    // For both sets, a set never generated is reset to its default texels; every other set
    // regenerates and keeps its angle and place.
    for (int set : {0, 1}) {
      if (texelAngleOf(p, set) == -1) {
        texelsOf(p, set) = {};
      } else {
        generatePolygon(module, p, set);
      }
    }
  }
}

void rotatePolygonTexels(Canvas canvas, std::vector<Polygon>& polygons, int set, int polygon,
                         float angle, bool accumulate) {
  if (polygon < 0 || static_cast<std::size_t>(polygon) >= polygons.size()) return;
  Polygon& p = polygons[polygon];
  rotateAbout(p, set, canvas, pixelCentre(p, set, canvas), angle);
  // Accumulating records the turn, so a later regeneration reapplies it.
  if (accumulate) accumulateAngle(texelAngleOf(p, set), angle);
}

void rotateSelectedTexels(Canvas canvas, std::vector<Polygon>& polygons,
                          std::span<const std::uint32_t> selectedPolygons, float angle,
                          bool accumulate) {
  std::vector<Polygon*> targets;
  for (std::uint32_t i : selectedPolygons) {
    // Out-of-range indices are dropped; a repeated index is turned once per repeat and weighs that
    // many times in the centre.
    if (i < polygons.size()) targets.push_back(&polygons[i]);
  }
  if (targets.empty()) return;
  // The mean of the polygons' own centres, so that a quad weighs no more than a triangle.
  Texel centre{};
  for (const Polygon* p : targets) {
    const Texel own = pixelCentre(*p, 0, canvas);
    centre.u += own.u;
    centre.v += own.v;
  }
  centre = {centre.u / static_cast<float>(targets.size()),
            centre.v / static_cast<float>(targets.size())};
  for (Polygon* p : targets) {
    // Only set 0 is turned, and all polygons turn about the one shared centre so that the
    // selection turns as a whole.
    rotateAbout(*p, 0, canvas, centre, angle);
    if (accumulate) accumulateAngle(p->texelAngle, angle);
  }
}

}  // namespace tessarim

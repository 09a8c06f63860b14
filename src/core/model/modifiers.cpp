/*
 * Applies the numeric transformations of a ModifierValues set to a module's vertices and texels,
 * or to one placed instance. Small predicates decide which parts of the values are active, and
 * vertexModification combines them in the same way modifyVertexList and modifyTexels do. A caller
 * can therefore keep just the lists about to change. Vertices are rotated, then offset, then
 * scaled or rounded. Texels are turned, offset and scaled, then follow a geometry scale. Instances
 * get a converted offset, scale, a turn about z and an optional skew.
 */
#include "model/modifiers.hpp"

#include <cmath>

#include "maths/maths.hpp"
#include "model/geometry.hpp"
#include "model/scale_class.hpp"

namespace tessarim {
namespace {

// Instance offsets are typed in units of scale class 1.
constexpr double offsetKilometres = 0.00034822;

// These tests compare exactly against the identity values (0 for turns and offsets, 1 for scales),
// so even a tiny difference counts as active.
bool rotates(const ModifierValues& v) {
  return v.rx != 0 || v.ry != 0 || v.rz != 0;
}
bool offsets(const ModifierValues& v) {
  return v.ox != 0 || v.oy != 0 || v.oz != 0;
}
bool scales(const ModifierValues& v) {
  return v.sx != 1 || v.sy != 1 || v.sz != 1;
}
bool movesTexels(const ModifierValues& v) {
  return v.ou != 0 || v.ov != 0;
}

// A texel scale that only mirrors is allowed without the expert option.
bool mirrors(const ModifierValues& v) {
  // Both factors must be exactly ±1 and at least one must be -1: su = -1 with sv = 1 mirrors u,
  // while su = 2 does not qualify.
  return (v.su == -1 && v.sv == 1) || (v.su == -1 && v.sv == -1) || (v.su == 1 && v.sv == -1);
}
bool scalesTexels(const ModifierValues& v, bool sudoSu) {
  // Without sudoSu, a scale such as su = 2 is ignored completely rather than applied in part.
  return (v.su != 1 || v.sv != 1) && (sudoSu || mirrors(v));
}
// The expert option leaves texels where they are after a geometry scale; a reflection alone
// (every factor of size 1) needs nothing.
bool texelsFollowScale(const ModifierValues& v, bool sudoSu) {
  // For example, sx = -1, sy = sz = 1 gives false, and sx = 2 gives true unless sudoSu is set.
  return !sudoSu && !(std::abs(v.sx) == 1 && std::abs(v.sy) == 1 && std::abs(v.sz) == 1);
}

float snapped(float x, bool round) {
  return round ? std::round(x) : x;
}

// Every texel of the set turned by angle radians about the centre of the set's canvas, in pixels
// so that a canvas that is not square keeps the shape. A set without a canvas stays.
void turnAboutCanvasCentre(const Canvas canvas, std::vector<Polygon>& polygons, int set,
                           float angle) {
  if (canvas.width <= 0 || canvas.height <= 0) return;
  const float cs = std::cos(angle), sn = std::sin(angle);
  const float cu = canvas.width / 2, cv = canvas.height / 2;
  for (Polygon& p : polygons) {
    for (Texel& t : texelsOf(p, set)) {
      // Works in pixels about the canvas centre, then divides back. On a 256 by 256 canvas,
      // turning (1, 0.5) by π/2 gives pixels (0, 128), which is the texel (0.5, 1).
      const float u = t.u * canvas.width - cu;
      const float v = t.v * canvas.height - cv;
      t = {(u * cs - v * sn + cu) / canvas.width, (v * cs + u * sn + cv) / canvas.height};
    }
  }
}

}  // namespace

VertexModification vertexModification(const ModifierValues& v, bool sudoSu) {
  VertexModification m;
  // Round alone also forces the vertex pass, because it snaps the coordinates.
  m.vertices = rotates(v) || offsets(v) || scales(v) || v.round;
  m.polygons =
      v.rc != 0 || movesTexels(v) || scalesTexels(v, sudoSu) || texelsFollowScale(v, sudoSu);
  return m;
}

void modifyVertexList(std::vector<Vertex>& vertices, const ModifierValues& v) {
  if (rotates(v)) {
    const Matrix turn = rotationYawPitchRoll(v.rx, v.ry, v.rz);
    for (Vertex& x : vertices) {
      const Vec3 p = transformCoord({x.x, x.y, x.z}, turn);
      x = {p.x, p.y, p.z};
    }
  }
  if (offsets(v)) {
    for (Vertex& x : vertices) x = {x.x + v.ox, x.y + v.oy, x.z + v.oz};
  }
  // The scale comes after the offset, so the offset is scaled too: with ox = 1 and sx = 2, a
  // vertex at x = 0 ends at 2.
  if (scales(v) || v.round) {
    for (Vertex& x : vertices)
      x = {snapped(x.x * v.sx, v.round), snapped(x.y * v.sy, v.round),
           snapped(x.z * v.sz, v.round)};
  }
}

void modifyTexels(const Module& module, std::vector<Polygon>& polygons, const ModifierValues& v,
                  bool sudoSu) {
  if (v.rc != 0) {
    // Each set turns about the centre of its own canvas.
    turnAboutCanvasCentre(canvasOf(module, 0), polygons, 0, -v.rc);
    turnAboutCanvasCentre(canvasOf(module, 1), polygons, 1, -v.rc);
  }
  if (movesTexels(v)) {
    for (Polygon& p : polygons) {
      // The offset and the texel scale touch set 0 (texels) only; texels2 is left unchanged.
      for (Texel& t : p.texels) t = {t.u + v.ou, t.v + v.ov};
    }
  }
  if (scalesTexels(v, sudoSu)) {
    for (Polygon& p : polygons) {
      for (Texel& t : p.texels) t = {t.u * v.su, t.v * v.sv};
    }
  }
  // Nothing more is done with sudoSu, or when the scale is only a reflection.
  if (!texelsFollowScale(v, sudoSu)) return;
  // A scale that differs between axes cannot be followed by multiplying texels, so they are
  // rebuilt.
  if (v.sx != v.sy || v.sy != v.sz) {
    regenerateTexels(module, polygons);
    return;
  }
  for (Polygon& p : polygons) {
    // A uniform scale multiplies both sets by sx: a scale of 2 on every axis doubles every texel.
    for (Texel& t : p.texels) t = {t.u * v.sx, t.v * v.sx};
    for (Texel& t : p.texels2) t = {t.u * v.sx, t.v * v.sx};
  }
}

bool modifiesInstances(const ModifierValues& v) {
  // Of the rotations only rx moves an instance; ry and rz leave instances unchanged.
  return offsets(v) || v.round || scales(v) || v.rx != 0 || v.skew;
}

void modifyInstance(const Module& module, Instance& instance, const ModifierValues& v,
                    const Matrix& skew) {
  // Converts the typed offset from units of scale class 1 into units of the module's own scale
  // class.
  const double perUnit = offsetKilometres / unitKilometres(module.scaleClass);
  const std::array<float, 3> o{static_cast<float>(v.ox * perUnit),
                               static_cast<float>(v.oy * perUnit),
                               static_cast<float>(v.oz * perUnit)};
  // The offset and Round apply to location and endLocation; scale, turn and skew change location
  // only.
  for (int k = 0; k < 3; ++k) {
    instance.location[k] = snapped(instance.location[k] + o[k], v.round);
    instance.endLocation[k] = snapped(instance.endLocation[k] + o[k], v.round);
  }
  std::array<float, 3>& at = instance.location;
  if (scales(v)) at = {at[0] * v.sx, at[1] * v.sy, at[2] * v.sz};
  if (v.rx != 0) {
    const Vec3 p = transformCoord({at[0], at[1], at[2]}, rotationZ(-v.rx));
    at = {p.x, p.y, p.z};
    // The roll decreases along with the position, so the instance turns as it travels about z.
    instance.orientation[2] -= v.rx;
  }
  if (v.skew) {
    const Vec3 p = transformCoord({at[0], at[1], at[2]}, skew);
    // Rounding is applied again, because the skew moves the location off the snapped values.
    at = {snapped(p.x, v.round), snapped(p.y, v.round), snapped(p.z, v.round)};
  }
}

}  // namespace tessarim

/*
 * Advances the editor's per-frame state. frameMove takes the elapsed time and the mouse input
 * gathered in FrameState, then updates clocks, zoom, lines, geometry, camera and poses in a fixed
 * order. Last, it decides whether the window must keep drawing. graphPaperWorld places the grid
 * quad from the current poses, and clearColour turns the background colour into bytes. FrameParts
 * bundles the model, FrameState, scene buffers, editing state and sunlight colour so that
 * frameMove works on one set of references, and the mouse deltas and wheel are zeroed on each
 * call, so they must be gathered between calls.
 */
#include "editor/frame.hpp"

#include <algorithm>
#include <cmath>

#include "editor/editor.hpp"
#include "editor/status_text.hpp"
#include "equipment/motion.hpp"
#include "model/geometry.hpp"
#include "model/instance_types.hpp"
#include "model/model.hpp"
#include "model/scale_class.hpp"
#include "scene/geometry_builder.hpp"

namespace tessarim {
namespace {

// Connector colours by system (0xAARRGGBB), black for unassigned and communications.
constexpr std::array<std::uint32_t, 12> systemColours{
    0xFF000000, 0xFF00FF00, 0xFFB22222, 0xFF00FFFF, 0xFF87CEEB, 0xFFFFFF00,
    0xFF0000FF, 0xFF9932CC, 0xFFFFA500, 0xFFFF0000, 0xFF8470FF, 0xFF000000};

// Both clocks run at 12 units a second; when the countdown runs out, both restart from frameRandom
// draws, so the timing follows randomState.
void advanceReentryClock(FrameState& f, float elapsed) {
  f.reentryPhase += elapsed * 12;
  if (f.reentryPhase > 63) f.reentryPhase = 0.01f;
  f.reentryCountdown -= elapsed * 12;
  if (f.reentryCountdown <= 0) {
    f.reentryPhase = static_cast<float>(frameRandom(f)) * 0.0019226661f;
    f.reentryCountdown = static_cast<float>(frameRandom(f)) * 0.00024414808f;
  }
}

void applyZoom(FrameState& f, const Model& model) {
  Camera& c = f.camera;
  // Positions are clamped first so that the derived zoom and eye distance stay in range; a wheel
  // pushing zoomPosition to 4100 is held at 4000.
  c.texelZoomPosition = std::clamp(c.texelZoomPosition, 0, 1980);
  c.texelZoom = texelZoomFor(c.texelZoomPosition);
  c.zoomPosition = std::clamp(c.zoomPosition, 600, 4000);
  // A NaN or infinite extent is recomputed before it can reach the eye distance.
  if (!std::isfinite(f.sceneExtent)) f.sceneExtent = computeSceneExtent(model);
  c.eyeDistance = eyeDistanceFor(c.zoomPosition, f.sceneExtent);
}

void buildLineList(FrameState& f, std::uint32_t sunlightColour) {
  const float reach = f.sceneExtent * 2;
  // Two opaque vertices: the origin, and a point twice the scene extent along the sunlight
  // direction, with the sunlight colour's alpha forced to 0xFF.
  f.lineList.assign({LineVertex{0, 0, 0, 0xFF000000},
                     LineVertex{f.sunlight[0] * reach, f.sunlight[1] * reach, f.sunlight[2] * reach,
                                sunlightColour | 0xFF000000}});
  // Recording the drawn direction lets frameMove rebuild the line only when the sunlight moves.
  f.lineListSunlight = f.sunlight;
  // lineRevision is shared with the connector lines, so any change to either set steps it.
  ++f.lineRevision;
}

void rebuildGeometry(const FrameParts& parts) {
  Model& model = parts.model;
  FrameState& f = parts.frame;
  const bool texelView = model.settings.view.texelView;
  // Outside the texel view, a zero-time motion step poses the instances for the current view
  // without advancing them.
  if (!texelView) motionStep(model, f.poses, 0, f.clockSeconds, f.camera.view);
  GeometryOptions options;
  options.texelView = texelView;
  options.texelMapIndex = model.settings.view.texelMapIndex;
  options.canvasColour = f.canvasColour;
  buildGeometry(model, parts.scene, options);
  // Clearing the flag here stops frameMove from rebuilding again next frame.
  model.status.geometryDirty = false;
  ++f.sceneRevision;
}

// Two points per connector; the revision steps only when a line changed, so that unchanged
// lines are not uploaded again.
void buildConnectorLines(FrameState& f, const Model& model) {
  // The scratch vector is reused each frame and swapped with the current list, so neither
  // reallocates while the connector count holds.
  std::vector<LineVertex>& next = f.connectorScratch;
  next.clear();
  const Settings& s = model.settings;
  for (const Connector& c : model.document().connectors) {
    // Systems outside 0..11 draw black, like unassigned ones.
    const std::uint32_t colour = c.system >= 0 && c.system < static_cast<int>(systemColours.size())
                                     ? systemColours[c.system]
                                     : 0xFF000000;
    for (const auto& end : {c.farEnd, c.nearEnd}) {
      // A flatten setting zeroes that axis for both ends, matching the flattening stepMotion
      // applies to single-mesh poses.
      next.push_back(
          {s.flattenX ? 0 : end[0], s.flattenY ? 0 : end[1], s.flattenZ ? 0 : end[2], colour});
    }
  }
  const bool same =
      next.size() == f.connectorLines.size() &&
      std::equal(next.begin(), next.end(), f.connectorLines.begin(),
                 [](const LineVertex& a, const LineVertex& b) {
                   // Exact float comparison: any change at all counts as a new line.
                   return a.x == b.x && a.y == b.y && a.z == b.z && a.colour == b.colour;
                 });
  if (same) return;
  f.connectorLines.swap(next);
  ++f.lineRevision;
}

// The world of the 3D view: the pan first, then the held angles, then the scene rotation.
void buildCamera(FrameState& f, const Model& model, float elapsed) {
  Camera& c = f.camera;
  const ViewOptions& view = model.settings.view;
  // Without a valid current module both canvas sizes stay 0.
  if (view.texelView) {
    const int current = model.selection.currentModule;
    float width = 0, height = 0;
    if (current >= 0 && current < model.document().wldfiles) {
      const Canvas canvas =
          canvasOf(model.document().module[current], view.texelMapIndex == 4 ? 1 : 0);
      width = canvas.width;
      height = canvas.height;
    }
    if (f.input.rightHeld && !f.input.shiftHeld) {
      // A right drag pans the canvas at a rate scaled by texelZoom; a drag with shift held does
      // not pan.
      c.canvasX += f.input.rightDx * 0.0005f * c.texelZoom;
      c.canvasY -= f.input.rightDy * 0.0005f * c.texelZoom;
    }
    // Centred: a 2048-texel canvas spans 5 units either side of the origin.
    const float x = c.canvasX + 5 - width * 0.0024414063f;
    // For example, a 2048 by 1024 canvas gives x = canvasX and y = canvasY - 2.5, before the fixed
    // (-5, 5) shift.
    const float y = c.canvasY - (5 - height * 0.0024414063f);
    c.world = multiply(translation(x, y, 0), translation(-5, 5, 0));
  } else {
    // transition runs from 0 to 1 over one second, blending panStart into panTarget; sceneAnimates
    // keeps drawing until it reaches 1.
    c.transition = std::min(c.transition + elapsed, 1.0f);
    // With a group selected, the pan target follows the group's centre on every frame.
    if (model.selection.currentGroup > 0) c.panTarget = c.groupCentre * -1;
    if (f.input.rightHeld) {
      const auto inverseWorld = inverse(c.world);
      // A singular world matrix skips the drag pan for this frame.
      if (inverseWorld) {
        // The drag scales with eye distance so that the pan keeps pace with the zoom; the inverse
        // world turns screen motion into scene axes.
        const Vec3 delta{-f.input.rightDx * 0.0005f * c.eyeDistance,
                         f.input.rightDy * 0.0005f * c.eyeDistance, 0};
        c.dragPan = c.dragPan + transformNormal(delta, *inverseWorld);
      }
    }
    // The drag pan adds on top of the blend, unaffected by the transition.
    c.pan = (c.panTarget - c.panStart) * c.transition + c.panStart + c.dragPan;
    Vec3 pan = c.pan;
    // Shake adds a small random depth offset of at most about 0.0005.
    if (view.cameraShake) pan.z += static_cast<float>(frameRandom(f)) * 1.5259255e-8f;
    c.world = multiply(
        multiply(translation(pan.x, pan.y, pan.z), rotationYawPitchRoll(c.yaw, c.pitch, c.roll)),
        c.sceneRotation);
  }
  // An empty scene has no extent: the eye keeps a small distance so that the view stays defined.
  const float d = std::max(view.texelView ? c.texelZoom : c.eyeDistance, 1e-6f);
  // The texel view uses +y as up, the 3D view -y.
  c.lookAt = lookAtRH({0, 0, d}, {0, 0, 0}, {0, view.texelView ? 1.0f : -1.0f, 0});
  c.view = multiply(c.world, c.lookAt);
  c.projection = viewportProjection(c.aspect);
}

void advanceBlink(FrameState& f, float elapsed) {
  if (f.blinkRising) {
    // The blink moves between 0 and 1, taking half a second each way.
    f.blink += 2 * elapsed;
    if (f.blink >= 1) {
      f.blink = 1;
      f.blinkRising = false;
    }
  } else {
    f.blink -= 2 * elapsed;
    if (f.blink <= 0) {
      f.blink = 0;
      f.blinkRising = true;
    }
  }
}

void animateLights(const Model& model, Poses& poses, float elapsed) {
  // fit sizes the poses to the document first, so the loop can index lights by the pose count.
  poses.fit(model.document());
  for (std::size_t i = 0; i < poses.lights.size(); ++i) {
    const Light& light = model.document().lights[i];
    LightPose& pose = poses.lights[i];
    pose.phase += elapsed * 32;
    // phase counts 32 per second; each completed cycle shifts the cursor one bit right, restarting
    // at bit 30 once it empties.
    if (pose.phase > light.secondsPerCycle) {
      pose.phase -= light.secondsPerCycle;
      pose.cursor >>= 1;
      if (pose.cursor == 0) pose.cursor = 0x40000000;
    }
  }
}

// The connector the animation marks steps on every tenth of a second.
void advanceConnectorMark(FrameState& f, const Model& model, float elapsed) {
  f.connectorClock += elapsed;
  // When the clock resets, any time past the tenth is dropped rather than carried over.
  if (f.connectorClock < 0.1f) return;
  f.connectorClock = 0;
  const int count = static_cast<int>(model.document().connectors.size());
  // The empty check avoids a modulo by zero; after the last connector the index wraps to 0.
  f.connectorIndex = count == 0 ? 0 : (f.connectorIndex + 1) % count;
}

// Whether anything on screen changes by itself, so that the window draws every frame.
bool sceneAnimates(const FrameParts& parts, bool moved) {
  const Model& model = parts.model;
  const FrameState& f = parts.frame;
  const ViewOptions& view = model.settings.view;
  const Selection& s = model.selection;
  // A typed entry's caret blinks and its panel slides in.
  if (moved || f.camera.transition < 1 || view.reentryEffect || parts.editing.entryActive)
    return true;
  // A current instance pulses only when the document places modules.
  const bool placed = placesModules(model.document());
  // The selection highlight pulses with the blink clock.
  if (s.currentPolygon != -1 || !s.selectedInstances.empty() || (placed && s.currentInstance >= 0))
    return true;
  if (view.showLights && view.animateLights && model.document().lightCount > 0) return true;
  return false;
}

// Monitors, screens and thrust cones flicker; their instances keep the view drawing.
bool flickers(const Model& model) {
  for (int m = 0; m < model.document().wldfiles; ++m) {
    for (const Instance& t : model.document().module[m].instances) {
      // One flickering instance in any module is enough.
      if (isFlickerType(t.type)) return true;
    }
  }
  return false;
}

// Runs the motion step; says whether any phase moved.
bool stepMotion(Model& model, FrameState& f, float elapsed) {
  if (placesModules(model.document())) {
    const MotionStep step = motionStep(model, f.poses, elapsed, f.clockSeconds, f.camera.view);
    if (step.reversed) model.motion.extended = !model.motion.extended;
    return step.moved;
  }
  // A single mesh is never moved: its one instance sits at the origin in kilometres.
  f.poses.fit(model.document());
  if (f.poses.modules.empty()) return false;
  // Every pose of module 0 gets the same scaling to kilometres with flattened axes zeroed, and
  // eyeDistance is the length of the origin transformed by the view.
  const float k = static_cast<float>(unitKilometres(model.document().module[0].scaleClass));
  const Settings& s = model.settings;
  for (InstancePose& pose : f.poses.modules[0]) {
    pose.world = scaling(s.flattenX ? 0 : k, s.flattenY ? 0 : k, s.flattenZ ? 0 : k);
    pose.eyeDistance = length(transformCoord({}, f.camera.view));
  }
  // A single mesh never reports movement, so it does not keep the view animating by itself.
  return false;
}

}  // namespace

int frameRandom(FrameState& frame) {
  // A linear congruential step on the 32-bit state, wrapping modulo 2^32; bits 16 to 30 give a
  // result in 0..32767.
  frame.randomState = frame.randomState * 214013u + 2531011u;
  return static_cast<int>((frame.randomState >> 16) & 0x7FFF);
}

float computeSceneExtent(const Model& model) {
  float extent = 0;
  for (int i = 0; i < model.document().wldfiles; ++i) {
    const Module& m = model.document().module[i];
    const float k = static_cast<float>(unitKilometres(m.scaleClass));
    // Squared distances are compared, and only the largest is square-rooted.
    float farthest = 0;
    for (const Vertex& v : m.vertices)
      farthest = std::max(farthest, v.x * v.x + v.y * v.y + v.z * v.z);
    const float radius = std::sqrt(farthest) * k;
    for (const Instance& t : m.instances) {
      // An instance reaches its distance from the origin plus the mesh radius, both in kilometres;
      // a module without instances adds nothing, so an empty document gives 0.
      const float reach = std::hypot(t.location[0], t.location[1], t.location[2]) * k + radius;
      extent = std::max(extent, reach);
    }
  }
  return extent;
}

FrameParts frameParts(Editor& editor) {
  return {editor.model(), editor.frame, editor.scene, editor.editing, editor.user.sunlightColor};
}

void frameMove(const FrameParts& parts, float elapsedSeconds) {
  Model& model = parts.model;
  FrameState& f = parts.frame;
  FrameInput& in = f.input;
  const ViewOptions& view = model.settings.view;
  f.clockSeconds += elapsedSeconds;
  f.lastElapsed = elapsedSeconds;

  applySliders(f.sliders, view, f.ambient);
  if (view.reentryEffect) advanceReentryClock(f, elapsedSeconds);
  // Animation playback joins here with the animation panel.

  // A new document: its extent sets the scale of the camera.
  if (model.status.modulesReloaded || f.documentSeen != model.document().documentPath ||
      f.modulesSeen != model.document().wldfiles) {
    f.documentSeen = model.document().documentPath;
    f.modulesSeen = model.document().wldfiles;
    f.sceneExtent = computeSceneExtent(model);
    // The line revision steps so that the lines are taken again for the new document.
    ++f.lineRevision;
  }

  Camera& c = f.camera;
  const int wheel = in.wheelDelta * 65536 / 393216;  // 20 per notch of 120
  if (view.texelView) {
    c.texelZoomPosition += wheel;
  } else {
    // In the 3D view a forward wheel step lowers zoomPosition, the opposite sign to the texel
    // view.
    c.zoomPosition -= wheel;
  }
  // The division above truncates, so a delta of 5 gives 0 and is lost here.
  in.wheelDelta = 0;
  if (in.leftHeld && !view.texelView && model.document().modelId != 7) {
    const float dx = in.leftDx, dy = in.leftDy;
    // A left drag rotates the scene about an axis perpendicular to the drag, 0.01 per pixel; a 30
    // by 40 drag turns by 0.5 about (-40, -30, 0) normalised.
    const float angle = std::sqrt(dx * dx + dy * dy) * 0.01f;
    if (angle > 0)
      c.sceneRotation = multiply(c.sceneRotation, rotationAxis(normalise({-dy, -dx, 0}), angle));
  }
  // Leaving the window releases both buttons so that a drag cannot stay held outside it.
  if (!in.cursorInside) in.leftHeld = in.rightHeld = false;
  // Runs after the wheel so that this frame's notch is clamped before the camera uses it.
  applyZoom(f, model);

  // The sunlight line is rebuilt when the geometry is dirty or the direction moved; the geometry
  // itself only when dirty.
  if (model.status.geometryDirty || f.sunlight != f.lineListSunlight) {
    buildLineList(f, parts.sunlightColour);
    if (model.status.geometryDirty) rebuildGeometry(parts);
  }
  // Connector lines are rebuilt while connectors exist, and once more after the last one goes,
  // which empties the old list.
  if (!model.document().connectors.empty() || !f.connectorLines.empty())
    buildConnectorLines(f, model);

  buildCamera(f, model, elapsedSeconds);
  if (in.resetRequested) {
    resetCamera(c, view.texelView);
    in.resetRequested = false;
    // After a reset the camera is built again with zero elapsed time, so the reset pose shows this
    // frame without advancing the transition.
    buildCamera(f, model, 0);
  }
  if (const auto inverseWorld = inverse(c.world)) {
    // direction is the view axis in world terms; a singular world keeps the previous direction.
    c.direction = normalise(transformNormal({0, 0, 1}, *inverseWorld));
  }
  advanceBlink(f, elapsedSeconds);
  advanceFlicker(f, elapsedSeconds);
  // The mark is drawn with the 3D view's overlays only.
  if (!view.texelView) advanceConnectorMark(f, model, elapsedSeconds);
  advanceEntrySlide(parts.editing, elapsedSeconds);
  if (view.animateLights) animateLights(model, f.poses, elapsedSeconds);
  // Street nodes take the elapsed time here once the street-node graph is drawn.
  const bool moved = stepMotion(model, f, elapsedSeconds);
  f.animating = sceneAnimates(parts, moved) || flickers(model);
  // Deltas are zeroed only at the end, so buildCamera above saw this frame's right-drag motion.
  in.leftDx = in.leftDy = in.rightDx = in.rightDy = 0;
}

Matrix graphPaperWorld(const Model& model, const FrameState& frame) {
  const Selection& s = model.selection;
  // Without a valid current module the grid is drawn untransformed.
  if (s.currentModule < 0 || s.currentModule >= model.document().wldfiles) return identityMatrix();
  const Module& m = model.document().module[s.currentModule];
  const float k = static_cast<float>(unitKilometres(m.scaleClass));
  // Instance matrices already carry the module's scale, so the quad is placed by them alone.
  const bool instanceOk =
      s.currentInstance >= 0 && static_cast<std::size_t>(s.currentInstance) < m.instances.size();
  const Matrix placed = instanceOk ? frame.poses.instance(s.currentModule, s.currentInstance).world
                                   : scaling(k, k, k);
  // graphHeight lifts the quad along z after its placement.
  return multiply(translation(0, 0, static_cast<float>(frame.camera.graphHeight)), placed);
}

void advanceFlicker(FrameState& f, float elapsed) {
  f.flickerClock += elapsed;
  // The flag flips about every thirtieth of a second, while flickerCounter cycles through 0..9
  // with it.
  if (f.flickerClock > 0.033333335f) {
    f.flickerClock = 0;
    f.flicker = !f.flicker;
    f.flickerCounter = (f.flickerCounter + 1) % 10;
  }
}

std::array<std::uint8_t, 4> clearColour(std::uint32_t background, float ambient) {
  std::array<std::uint8_t, 4> rgba{};
  // Channels are read in R, G, B, A order from the 0xAARRGGBB value.
  const int shifts[4] = {16, 8, 0, 24};
  for (int i = 0; i < 4; ++i) {
    const float channel = static_cast<float>((background >> shifts[i]) & 0xFF) / 255.0f * ambient;
    // Alpha is scaled by ambient too; the clamp keeps an ambient above 1 from overflowing the
    // byte, so a channel of 200 at ambient 1.5 gives 255.
    rgba[i] = static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
  }
  return rgba;
}

}  // namespace tessarim

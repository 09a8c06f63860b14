#include "equipment/motion.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "maths/maths.hpp"
#include "model/model.hpp"
#include "model/scale_class.hpp"

namespace tessarim {
namespace {

constexpr float fixedPivot = 0.5235988f;  // 30 degrees

// Advances one phase; true when a reverse end mode turned it around.
bool advancePhase(const Instance& t, float& phase, float dt, double clockSeconds,
                  const MotionState& state) {
  switch (t.type) {
    case instance_type::scrollingLightMap:
    case instance_type::scrollingColourMap:
      phase += 0.01f * dt;
      if (phase >= 1) phase -= 1;
      return false;
    case instance_type::tumbler:
      phase = static_cast<float>(std::fmod(clockSeconds * 0.057022728, 1.0));
      return false;
    case instance_type::bigRing:
      phase = static_cast<float>(std::fmod(clockSeconds * 0.0252376, 1.0));
      return false;
    default:
      break;
  }
  if (isBodyPart(t.type) && t.type != instance_type::torso) return false;
  phase += state.extended ? dt * t.extendRate : -dt * t.retractRate;
  if (phase >= 1) {
    switch (state.endMode) {
      case EndMode::snapToZero:
        phase -= 1;
        return false;
      case EndMode::reverse:
        phase = 1 - (phase - 1);
        return true;
      case EndMode::none:
        phase = 1;
        return false;
    }
  } else if (phase < 0) {
    if (state.endMode == EndMode::reverse) {
      phase = -phase;
      return true;
    }
    phase = 0;
  }
  return false;
}

Vec3 vec(const std::array<float, 3>& a) {
  return {a[0], a[1], a[2]};
}

// M followed by a move by d: only the translation row changes for an affine M.
Matrix moved(Matrix m, Vec3 d) {
  m[3][0] += d.x;
  m[3][1] += d.y;
  m[3][2] += d.z;
  return m;
}

// The first instance of each body-part type with its rotation, and its chain once worked out
// this frame.
struct BodyPart {
  const Instance* instance = nullptr;
  Matrix rotation{};
  std::optional<Matrix> chain;
};
using BodyParts = std::array<BodyPart, instance_type::bodyPartCount>;

// The body part's rotations about its own pivot, carried by its parent's: its own rotation, the
// step from the parent's pivot to its own, then the parent's chain, up to the root's place.
Matrix bodyPartChain(const Instance& t, const Matrix& rotation, BodyParts& parts, int depth = 0) {
  BodyPart& own = parts[t.type - instance_type::firstBodyPart];
  const bool first = own.instance == &t;
  if (first && own.chain) return *own.chain;
  const int parentType = bodyPartParent(t.type);
  const BodyPart* parent = parentType >= instance_type::firstBodyPart
                               ? &parts[parentType - instance_type::firstBodyPart]
                               : nullptr;
  Matrix chain;
  if (!parent || !parent->instance || parent->instance == &t || depth > 20) {
    chain = moved(rotation, vec(t.location));
  } else {
    chain = multiply(moved(rotation, vec(t.location) - vec(parent->instance->location)),
                     bodyPartChain(*parent->instance, parent->rotation, parts, depth + 1));
  }
  if (first) own.chain = chain;
  return chain;
}

}  // namespace

int bodyPartParent(int type) {
  switch (type) {
    case instance_type::head:
    case instance_type::hips:
    case instance_type::leftUpperArm:
    case instance_type::rightUpperArm:
    case instance_type::helmetGlass:
      return instance_type::torso;
    case instance_type::leftForearm:
    case instance_type::leftMonitor:
      return instance_type::leftUpperArm;
    case instance_type::rightForearm:
      return instance_type::rightUpperArm;
    case instance_type::leftHand:
      return instance_type::leftForearm;
    case instance_type::rightHand:
      return instance_type::rightForearm;
    case instance_type::leftThigh:
    case instance_type::rightThigh:
    case instance_type::hipAccessory:
      return instance_type::hips;
    case instance_type::leftShin:
      return instance_type::leftThigh;
    case instance_type::rightShin:
      return instance_type::rightThigh;
    case instance_type::leftFoot:
      return instance_type::leftShin;
    case instance_type::rightFoot:
      return instance_type::rightShin;
    default:
      return -1;
  }
}

MotionStep motionStep(const Model& model, Poses& poses, float dt, double clockSeconds,
                      const Matrix& sceneView) {
  MotionStep result;
  poses.fit(model.document());
  if (!placesModules(model.document())) return result;
  const MotionState& state = model.motion;
  BodyParts parts;
  // Every rotation is known before any placement, as body parts carry their parents'; the
  // poses hold the rotations meanwhile.
  for (int m = 0; m < model.document().wldfiles; ++m) {
    const std::vector<Instance>& instances = model.document().module[m].instances;
    std::vector<InstancePose>& modulePoses = poses.modules[m];
    for (std::size_t i = 0; i < instances.size(); ++i) {
      const Instance& t = instances[i];
      InstancePose& pose = modulePoses[i];
      const float before = pose.phase;
      result.reversed = advancePhase(t, pose.phase, dt, clockSeconds, state) || result.reversed;
      result.moved = result.moved || pose.phase != before;
      // Untyped instances and body parts turn about (1, 0, 0) through their own origin and stay
      // on their location; the others follow their hinge and their motion extent.
      const bool plain = t.type == instance_type::unassigned || isBodyPart(t.type);
      const Vec3 axis = plain ? Vec3{1, 0, 0} : vec(t.hingeAxis);
      const float hinge = hasFixedPivot(t.type) ? fixedPivot : t.hingeAngle;
      pose.world =
          multiply(rotationYawPitchRoll(t.orientation[0], t.orientation[1], t.orientation[2]),
                   rotationAxis(axis, hinge * pose.phase));
      if (isBodyPart(t.type)) {
        BodyPart& part = parts[t.type - instance_type::firstBodyPart];
        if (!part.instance) part = {&t, pose.world, std::nullopt};
      }
    }
  }

  for (int m = 0; m < model.document().wldfiles; ++m) {
    const Module& module = model.document().module[m];
    const float k = static_cast<float>(unitKilometres(module.scaleClass));
    const float scale[3] = {model.settings.flattenX ? 0 : k, model.settings.flattenY ? 0 : k,
                            model.settings.flattenZ ? 0 : k};
    std::vector<InstancePose>& modulePoses = poses.modules[m];
    for (std::size_t i = 0; i < module.instances.size(); ++i) {
      const Instance& t = module.instances[i];
      InstancePose& pose = modulePoses[i];
      const Matrix& rotation = pose.world;  // written only once the placement is made
      const bool plain = t.type == instance_type::unassigned || isBodyPart(t.type);
      const Vec3 offset = plain ? Vec3{} : vec(t.hingeOffset);
      Matrix placed;
      if (isBodyPart(t.type)) {
        placed = bodyPartChain(t, rotation, parts);
        if (!state.prog) placed = moved(placed, vec(state.skeletonOffset));
      } else {
        const Vec3 position =
            plain ? vec(t.location)
                  : vec(t.location) + (vec(t.endLocation) - vec(t.location)) * pose.phase + offset;
        // Turning about the offset: the move by -offset, turned, lands at position - offset R.
        placed = moved(rotation, position - transformNormal(offset, rotation));
      }
      for (auto& axes : placed) {
        for (int c = 0; c < 3; ++c) axes[c] *= scale[c];
      }
      pose.world = placed;
      pose.eyeDistance =
          length(transformCoord({placed[3][0], placed[3][1], placed[3][2]}, sceneView));
    }
  }
  return result;
}

}  // namespace tessarim

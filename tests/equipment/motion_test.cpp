/*
 * Checks motionStep against rotations written out independently here: it turns an assembly's
 * instances into world matrices and advances their phases. A Scene is an assembly document with
 * one module in use, and all instances go into module 0. Its pose method fits the Poses to the
 * document before handing out an instance's pose, so a phase can be set before a step and read
 * after it. Its step method flips model.motion.extended itself whenever motionStep reports a
 * reversal.
 */
#include "equipment/motion.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "maths/maths.hpp"
#include "model/model.hpp"
#include "support/arranged.hpp"

namespace tessarim {
namespace {

// Rotations written out here, independently of the maths module, with the right-hand rule.
Vec3 aboutX(Vec3 v, float a) {
  return {v.x, v.y * std::cos(a) - v.z * std::sin(a), v.y * std::sin(a) + v.z * std::cos(a)};
}
Vec3 aboutY(Vec3 v, float a) {
  return {v.x * std::cos(a) + v.z * std::sin(a), v.y, -v.x * std::sin(a) + v.z * std::cos(a)};
}
Vec3 aboutZ(Vec3 v, float a) {
  return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a), v.z};
}
// Roll, then pitch, then yaw.
Vec3 oriented(Vec3 v, const std::array<float, 3>& ypr) {
  // The innermost call applies roll about z with ypr[2], then pitch about x with ypr[1], and the
  // outermost applies yaw about y with ypr[0].
  return aboutY(aboutX(aboutZ(v, ypr[2]), ypr[1]), ypr[0]);
}
// Rodrigues: v cos a + (n × v) sin a + n (n · v)(1 - cos a), n the unit axis.
Vec3 aboutAxis(Vec3 v, Vec3 axis, float a) {
  // The axis is normalised first, so any nonzero length works: the {1, 2, 2} hinge axis below has
  // length 3 and becomes {1/3, 2/3, 2/3}.
  Vec3 n = axis * (1.0f / std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z));
  Vec3 c{n.y * v.z - n.z * v.y, n.z * v.x - n.x * v.z, n.x * v.y - n.y * v.x};
  float d = n.x * v.x + n.y * v.y + n.z * v.z;
  return v * std::cos(a) + c * std::sin(a) + n * (d * (1 - std::cos(a)));
}
Vec3 vec(const std::array<float, 3>& a) {
  return {a[0], a[1], a[2]};
}

void expectNear(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

struct Scene {
  Model model;
  Scene() {
    testing::arranged(model).kind = DocumentKind::asmfile;
    testing::arranged(model).wldfiles = 1;
  }
  Instance& add(std::uint8_t type) {
    Instance t;
    t.type = type;
    t.extendRate = t.retractRate = 1;
    testing::arranged(model).module[0].instances.push_back(t);
    // Tests that add several instances fill each one before the next add and read them back later
    // through at.
    return testing::arranged(model).module[0].instances.back();
  }
  Instance& at(std::size_t i) { return testing::arranged(model).module[0].instances[i]; }
  // The instance's pose, to set a phase before a step or read what the step made.
  InstancePose& pose(std::size_t i) {
    // Fitting sizes the poses to the document's modules and instances, so it runs before the index
    // is used.
    poses.fit(model.document());
    return poses.modules[0][i];
  }
  void step(float dt = 0, double clock = 0, const Matrix& view = identityMatrix()) {
    // The result only reports the reversal; flipping extended here is what lets the reverse case
    // below run back down.
    if (motionStep(model, poses, dt, clock, view).reversed)
      model.motion.extended = !model.motion.extended;
  }
  Poses poses;
};

TEST(MotionStep, HingedPartsSwingAboutTheirOffsetAlongTheirExtent) {
  const Vec3 p{0.5f, -1.25f, 2};
  // Phase 0 leaves the part at location with no swing, phase 1 puts it at endLocation swung by the
  // full hinge angle 1.2, and 0.5 checks the halfway point of both.
  for (float phase : {0.0f, 0.5f, 1.0f}) {
    Scene scene;
    Instance& t = scene.add(30);
    t.location = {10, 20, 30};
    t.endLocation = {14, 20, 26};
    t.orientation = {0.3f, 0, 0};
    t.hingeAxis = {1, 2, 2};
    t.hingeOffset = {1, 0, -2};
    t.hingeAngle = 1.2f;
    scene.pose(0).phase = phase;
    scene.step();
    const Vec3 h = vec(t.hingeOffset);
    // Expected: p taken relative to the hinge offset, oriented, swung about the hinge axis by
    // hingeAngle × phase, then moved to the location interpolated toward endLocation and shifted
    // back by the offset.
    Vec3 want = aboutAxis(oriented(p - h, t.orientation), vec(t.hingeAxis), 1.2f * phase) +
                vec(t.location) + (vec(t.endLocation) - vec(t.location)) * phase + h;
    expectNear(transformCoord(p, scene.pose(0).world), want);
  }
}

TEST(MotionStep, PlainInstancesStayOnTheirLocationAndScaleToKilometres) {
  Scene scene;
  testing::arranged(scene.model).module[0].scaleClass = 2;  // 0.0039 km per unit
  Instance& t = scene.add(0);
  t.location = {100, 200, 300};
  t.endLocation = {999, 999, 999};
  t.hingeOffset = {5, 5, 5};
  t.orientation = {0, 0, 0.5f};
  scene.model.motion.extended = true;
  // Type 0 ignores endLocation, hingeOffset and the extended direction: half a second of extending
  // leaves it on its location.
  scene.step(0.5f);
  expectNear(transformCoord({1, 0, 0}, scene.pose(0).world),
             (aboutZ({1, 0, 0}, 0.5f) + Vec3{100, 200, 300}) * 0.0039f, 1e-6f);
  scene.model.settings.flattenY = true;
  scene.step();
  EXPECT_FLOAT_EQ(transformCoord({1, 7, 0}, scene.pose(0).world).y, 0);
}

TEST(MotionStep, EndModesOverSeveralFrames) {
  struct Case {
    EndMode mode;
    std::vector<float> phases;
    std::vector<bool> extended;  // after each frame
  } cases[] = {
      {EndMode::none, {0.375f, 0.75f, 1, 1}, {true, true, true, true}},
      {EndMode::snapToZero, {0.375f, 0.75f, 0.125f, 0.5f}, {true, true, true, true}},
      {EndMode::reverse,
       {0.375f, 0.75f, 0.875f, 0.5f, 0.125f, 0.25f},
       {true, true, false, false, false, true}},
  };
  // At 0.375 per frame the third frame overshoots to 1.125. The none mode clamps it to 1 and
  // holds. snapToZero wraps it to 0.125. The reverse mode reflects it to 0.875 and reports a
  // reversal, then retracts through 0.5 and 0.125 and reflects -0.25 to 0.25, extending again.
  for (const Case& c : cases) {
    Scene scene;
    Instance& t = scene.add(30);
    t.extendRate = t.retractRate = 0.375f;  // binary fractions: no rounding at the turns
    const InstancePose& pose = scene.pose(0);
    scene.model.motion.extended = true;
    scene.model.motion.endMode = c.mode;
    for (std::size_t frame = 0; frame < c.phases.size(); ++frame) {
      scene.step(1);
      EXPECT_NEAR(pose.phase, c.phases[frame], 1e-5f)
          << static_cast<int>(c.mode) << " frame " << frame;
      EXPECT_EQ(scene.model.motion.extended, c.extended[frame])
          << static_cast<int>(c.mode) << " frame " << frame;
    }
  }
}

TEST(MotionStep, TypesWithTheirOwnPhaseRules) {
  Scene scene;
  scene.add(40);
  scene.add(130);
  scene.add(131);
  scene.add(105);
  // Type 40 wraps past 1: from 0.995 one step lands on 0.005.
  scene.pose(0).phase = 0.995f;
  scene.pose(3).phase = 0.25f;  // a body part below the torso has no phase
  // Clock 100 drives types 130 and 131: their phase is the fractional part of the clock times a
  // per-type rate, e.g. 100 × 0.057022728 = 5.7022728 gives 0.7022728.
  scene.step(1, 100);
  EXPECT_NEAR(scene.pose(0).phase, 0.005f, 1e-5f);
  EXPECT_NEAR(scene.pose(1).phase, std::fmod(100 * 0.057022728, 1.0), 1e-5);
  EXPECT_NEAR(scene.pose(2).phase, std::fmod(100 * 0.0252376, 1.0), 1e-5);
  EXPECT_EQ(scene.pose(3).phase, 0.25f);
}

TEST(MotionStep, HingedTypesTurnThroughTheFixedPivotAndKeepTheirOwnAngle) {
  // With extendRate 0 and phase 1, each of types 33 to 36 turns {1, 0, 0} about z by 0.5235988
  // rad, not by its stored angle of 2.
  for (int type : {33, 34, 35, 36}) {
    Scene scene;
    Instance& t = scene.add(static_cast<std::uint8_t>(type));
    t.hingeAngle = 2;
    t.hingeAxis = {0, 0, 1};
    t.extendRate = t.retractRate = 0;
    scene.pose(0).phase = 1;
    scene.step();
    expectNear(transformCoord({1, 0, 0}, scene.pose(0).world),
               aboutAxis({1, 0, 0}, {0, 0, 1}, 0.5235988f));
    EXPECT_EQ(scene.at(0).hingeAngle, 2) << "the stored angle is the file's";
  }
}

TEST(MotionStep, BodyPartsTurnAboutTheirParentsAndFollowTheSkeletonOffset) {
  // When prog is false, every body part's world position gains the skeleton offset {3, -4, 5};
  // when it is true, the offset is left out.
  for (bool prog : {false, true}) {
    Scene scene;
    scene.model.motion.skeletonOffset = {3, -4, 5};
    scene.model.motion.prog = prog;
    Instance& forearm = scene.add(105);  // listed before its parents
    forearm.location = {2, 1, 1.5f};
    forearm.orientation = {0, 0, 0.7f};
    Instance& upperArm = scene.add(103);
    upperArm.location = {1, 1, 2};
    upperArm.orientation = {0, -0.4f, 0};
    Instance& torso = scene.add(100);
    torso.location = {0, 0, 3};
    torso.orientation = {0.9f, 0, 0};
    scene.step();
    const Vec3 p{0.25f, 0.5f, -0.5f};
    // The forearm chain is built by hand. Each part is oriented by its own angles and shifted by
    // its location less its parent's, from forearm to upper arm to torso. Only the torso adds its
    // own location.
    Vec3 want = oriented(p, scene.at(0).orientation) +
                (vec(scene.at(0).location) - vec(scene.at(1).location));
    want = oriented(want, scene.at(1).orientation) +
           (vec(scene.at(1).location) - vec(scene.at(2).location));
    want = oriented(want, scene.at(2).orientation) + vec(scene.at(2).location);
    if (!prog) want = want + Vec3{3, -4, 5};
    expectNear(transformCoord(p, scene.pose(0).world), want);
    // The torso itself: its own turn at its own place.
    expectNear(transformCoord(p, scene.pose(2).world), oriented(p, scene.at(2).orientation) +
                                                           vec(scene.at(2).location) +
                                                           (prog ? Vec3{} : Vec3{3, -4, 5}));
  }
}

TEST(MotionStep, RecordsTheDistanceFromTheEyeAndLeavesSingleMeshesAlone) {
  Scene scene;
  scene.add(0).location = {3, 4, 0};
  // The view shifts the scene 12 along -z, putting (3, 4, 0) at (3, 4, -12) in eye space: sqrt(9 +
  // 16 + 144) = 13.
  scene.step(0, 0, translation(0, 0, -12));
  EXPECT_FLOAT_EQ(scene.pose(0).eyeDistance, 13);

  testing::arranged(scene.model).kind = DocumentKind::wldfile;
  scene.at(0).location = {0, 0, 0};
  // A recomputed pose at the origin would give 12; 13 shows the step left a non-assembly
  // document's pose as it was.
  scene.step(0, 0, translation(0, 0, -12));
  EXPECT_FLOAT_EQ(scene.pose(0).eyeDistance, 13);  // not an assembly: nothing moves
}

}  // namespace
}  // namespace tessarim

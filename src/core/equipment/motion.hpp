#pragma once

#include <array>
#include <cstdint>

#include "maths/matrix.hpp"
#include "model/instance_types.hpp"
#include "model/motion_state.hpp"
#include "model/poses.hpp"

namespace tessarim {

struct Model;

// The parent joint of a body-part type, or -1 for the torso, types without a parent and types
// that are not body parts.
int bodyPartParent(int type);

struct MotionStep {
  bool moved = false;     // a phase changed
  bool reversed = false;  // a reverse end mode turned a phase around
};

// One frame of motion over every instance of an open assembly or city, into the poses (fitted
// to the document first): phases advance by dt seconds (clockSeconds is the program's running
// time, for the cycling types), hinged types 33..36 turn through their fixed pivot angle, and
// every instance's placement and eye distance are rebuilt. sceneView takes the scene into eye
// space (scene world times view). When a phase was reversed the caller toggles
// model.motion.extended, once for all instances. The document is only read.
MotionStep motionStep(const Model& model, Poses& poses, float dt, double clockSeconds,
                      const Matrix& sceneView);

}  // namespace tessarim

#pragma once

// Where the frame step last placed each instance and how far each light's sequence has run:
// state that changes by itself while the view runs. It lives beside the document, never in it,
// so snapshots of the document and the history hold content only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "maths/matrix.hpp"

namespace tessarim {

struct Document;

struct InstancePose {
  Matrix world{};         // the module's units into scene kilometres, as drawn
  float eyeDistance = 0;  // kilometres from the eye, for the drawing order
  float phase = 0;        // motion phase, 0 retracted .. 1 extended
};

struct LightPose {
  float phase = 0;           // seconds into the current sequencer box, times 32
  std::uint32_t cursor = 0;  // the sequencer box that is lit now, as a bit
};

struct Poses {
  std::vector<std::vector<InstancePose>> modules;  // by module, then instance
  std::vector<LightPose> lights;

  // One pose per instance and light of the document. An instance keeps the pose at its index;
  // instances and lights that are new start at rest.
  void fit(const Document& document);

  // The instance's pose, or one at rest (a zero placement) when the frame step has not placed
  // it yet.
  const InstancePose& instance(int module, std::size_t instance) const;
  // The light's sequence, or its start when the lights have not run yet.
  const LightPose& light(int light) const;
};

}  // namespace tessarim

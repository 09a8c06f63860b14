#pragma once

#include <array>
#include <cstdint>

namespace tessarim {

// What the "Light Effect Properties" dialog shows and edits of one light.
struct LightValues {
  std::uint32_t sequence = 0;         // the 32 sequencer boxes, bit 0 the first
  std::uint32_t colour = 0xFFFFFFFF;  // ARGB, alpha in the top byte
  float effectType = 1;               // 0 point, 0.5 strobe, 1 bulb, 1.5 rotating, 2 beam
  std::array<float, 3> normal{};
  float secondsPerCycle = 1;
  std::int16_t attached = 0;
};

// "Default": opaque white, no box ticked, one second a cycle, a bulb; the normal and the group
// stay.
inline void resetLightValues(LightValues& values) {
  values.colour = 0xFFFFFFFF;
  values.sequence = 0;
  values.secondsPerCycle = 1;
  values.effectType = 1;
}

}  // namespace tessarim

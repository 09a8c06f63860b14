/*
 * Keeps pose tables sized to the document and reads them with bounds checks, returning a shared
 * default pose when an index is out of range.
 */
#include "model/poses.hpp"

#include <algorithm>

#include "model/model.hpp"

namespace tessarim {

void Poses::fit(const Document& document) {
  const int count = std::min<int>(document.wldfiles, maxModules);
  modules.resize(count);
  // resize keeps existing poses at their indices; only added entries start default.
  for (int m = 0; m < count; ++m) modules[m].resize(document.module[m].instances.size());
  // Clamping turns a negative light count into zero lights.
  lights.resize(std::clamp<int>(document.lightCount, 0, maxLights));
}

const InstancePose& Poses::instance(int module, std::size_t instance) const {
  // A function-local static, so the returned reference outlives the call.
  static const InstancePose atRest;
  if (module < 0 || static_cast<std::size_t>(module) >= modules.size()) return atRest;
  const std::vector<InstancePose>& poses = modules[module];
  return instance < poses.size() ? poses[instance] : atRest;
}

const LightPose& Poses::light(int light) const {
  static const LightPose start;
  return light >= 0 && static_cast<std::size_t>(light) < lights.size() ? lights[light] : start;
}

}  // namespace tessarim

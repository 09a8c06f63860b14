#include "commands/light_commands.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "commands/command_table.hpp"
#include "commands/menu_context.hpp"
#include "editing/edit_history.hpp"
#include "editor/editor.hpp"
#include "maths/maths.hpp"
#include "model/geometry.hpp"
#include "model/model.hpp"

namespace tessarim {

bool canAddLight(const MenuContext& c, const Command&) {
  return c.instance != nullptr;
}

bool canChangeLight(const MenuContext& c, const Command&) {
  return c.model.document().lightCount > 0 && c.instance != nullptr;
}

namespace {

// The surface point under the pointer on the current instance, in world coordinates.
std::optional<Vec3> pointedSurface(const Editor& editor) {
  const Model& model = editor.model();
  const Selection& sel = model.selection;
  if (sel.currentModule < 0 || sel.currentModule >= model.document().wldfiles) return std::nullopt;
  const Module& module = model.document().module[sel.currentModule];
  if (sel.currentInstance < 0 ||
      static_cast<std::size_t>(sel.currentInstance) >= module.instances.size())
    return std::nullopt;
  const Matrix& world = editor.frame.poses.instance(sel.currentModule, sel.currentInstance).world;
  const Camera& camera = editor.frame.camera;
  const FrameInput& pointer = editor.frame.input;
  const PickResult hit = pick(module, world, pointer.pointerX, pointer.pointerY, false, 0,
                              camera.viewport, camera.view, camera.projection);
  if (hit.hitCount == 0) return std::nullopt;
  return transformCoord(hit.hitPoint, world);
}

}  // namespace

int lightNear(const Document& document, Vec3 point) {
  int nearest = -1;
  float best = 1.0f;
  const int count = std::clamp<int>(document.lightCount, 0, maxLights);
  for (int i = 0; i < count; ++i) {
    const auto& p = document.lights[static_cast<std::size_t>(i)].position;
    const float distance = length(Vec3{p[0] - point.x, p[1] - point.y, p[2] - point.z});
    if (distance < best) {
      best = distance;
      nearest = i;
    }
  }
  return nearest;
}

bool removeLight(Editor& editor, const Command&) {
  const std::optional<Vec3> point = pointedSurface(editor);
  if (!point) return false;
  Model& model = editor.model();
  const int found = lightNear(model.document(), *point);
  if (found < 0) return false;
  const int count = std::clamp<int>(model.document().lightCount, 0, maxLights);
  Edit edit(model, editor.history, "Remove light");
  auto& lights = edit.part(model.document().lights, contentChanges);
  // The lights after it move down one place, in their order.
  std::move(lights.begin() + found + 1, lights.begin() + count, lights.begin() + found);
  lights[static_cast<std::size_t>(count - 1)] = Light{};
  edit.part(model.document().lightCount, contentChanges) = static_cast<std::int16_t>(count - 1);
  edit.commit();
  return true;
}

bool anyLights(const MenuContext& c, const Command&) {
  return c.model.document().lightCount > 0;
}

bool clearAllLights(Editor& editor, const Command&) {
  Model& model = editor.model();
  Edit edit(model, editor.history, "Clear All Lights");
  // Marked modified, unlike the count alone would be, so that saving writes the document
  // without them and closing asks first.
  edit.part(model.document().lightCount, contentChanges) = 0;
  edit.commit();
  return true;
}

}  // namespace tessarim

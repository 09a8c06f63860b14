/*
 * Carries out the light commands on the document's lights, of which the first lightCount slots, at
 * most maxLights, are in use. Adding, changing and removing start from the surface under the
 * pointer on the current instance; changing and removing then take the stored light within 1.0 of
 * that point. Values pass through the dialog in editValues, which also loads and saves the shared
 * custom colours, and are settled before use. Each write to the lights or their count goes through
 * an Edit, so each change is one undo step.
 */
#include "commands/light_commands.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "commands/command_table.hpp"
#include "commands/menu_context.hpp"
#include "editing/edit_history.hpp"
#include "editor/editor.hpp"
#include "formats/palette.hpp"
#include "maths/maths.hpp"
#include "model/geometry.hpp"
#include "model/model.hpp"
#include "platform/ui.hpp"

namespace tessarim {

bool canAddLight(const MenuContext& c, const Command&) {
  return c.instance != nullptr;
}

// An effectType of 0.5 is treated as a strobe here. Sequence 0b0110 gives 0b0110 & 0b0011 =
// 0b0010, so it becomes a bulb; 0b0101 gives 0b0101 & 0b0010 = 0 and stays a strobe.
void settleLightValues(Ui& ui, LightValues& values) {
  // Two neighbouring boxes would light a strobe for longer than a flash (the last and the first
  // are not neighbours).
  if (values.effectType == 0.5f && (values.sequence & (values.sequence >> 1)) != 0) {
    ui.message("Strobe must not have adjacent sequential boxes...", "Changed to bulb!");
    values.effectType = 1;
  }
  if (values.sequence == 0) {
    ui.message("Must have at least one checkbox on or light will be deleted...",
               "Light flagged for deletion!");
  }
}

bool canChangeLight(const MenuContext& c, const Command&) {
  return c.model.document().lightCount > 0 && c.instance != nullptr;
}

namespace {

// The instance's group goes with the point, and a new light takes it as its attachment.
struct PointedSurface {
  Vec3 point;   // world coordinates
  Vec3 normal;  // world direction, unit length
  std::int16_t group = 0;
};

// The surface under the pointer on the current instance.
std::optional<PointedSurface> pointedSurface(const Editor& editor) {
  const Model& model = editor.model();
  const Selection& sel = model.selection;
  // Any module or instance index outside the document, negative ones included, gives no surface.
  if (sel.currentModule < 0 || sel.currentModule >= model.document().wldfiles) return std::nullopt;
  const Module& module = model.document().module[sel.currentModule];
  if (sel.currentInstance < 0 ||
      static_cast<std::size_t>(sel.currentInstance) >= module.instances.size())
    return std::nullopt;
  const Matrix& world = editor.frame.poses.instance(sel.currentModule, sel.currentInstance).world;
  const Camera& camera = editor.frame.camera;
  const FrameInput& pointer = editor.frame.input;
  // The pick works in module space, so the hit point and normal are carried into world space by
  // the instance's matrix, and the normal is made unit length again.
  const PickResult hit = pick(module, world, pointer.pointerX, pointer.pointerY, false, 0,
                              camera.viewport, camera.view, camera.projection);
  if (hit.hitCount == 0) return std::nullopt;
  return PointedSurface{transformCoord(hit.hitPoint, world),
                        normalise(transformNormal(hit.normal, world)),
                        module.instances[static_cast<std::size_t>(sel.currentInstance)].group};
}

LightValues valuesOf(const Light& light) {
  return {light.sequence, light.colour,          light.effectType,
          light.normal,   light.secondsPerCycle, light.attached};
}

// Copies the same six fields valuesOf reads; position is not among them, so changing a light never
// moves it.
void takeValues(Light& light, const LightValues& values) {
  light.sequence = values.sequence;
  light.colour = values.colour;
  light.effectType = values.effectType;
  light.normal = values.normal;
  light.secondsPerCycle = values.secondsPerCycle;
  light.attached = values.attached;
}

// The dialog over the light's values, with the shared custom colours; what OK gave, settled.
std::optional<LightValues> editValues(Editor& editor, LightValues values) {
  Session& session = editor.session;
  Palette custom = greyRamp();
  readPalette(session, editor.user.customColorsPath, custom, true);
  // custom starts as a grey ramp, which readPalette may replace from the user's file; this copy
  // lets a change be detected after the dialog closes.
  const Palette read = custom;
  const bool accepted = session.ui.lightDialog(values, custom);
  // Only colours the user changed are written back: a dialog whose chooser stayed shut asks for
  // no palette file.
  if (custom != read) writePalette(session, editor.user.customColorsPath, custom, true);
  // The palette is written before this check, so colours changed in a cancelled dialog are still
  // kept.
  if (!accepted) return std::nullopt;
  settleLightValues(session.ui, values);
  return values;
}

// Every light starts its sequence again at its first lit box.
void restartLights(Editor& editor) {
  Poses& poses = editor.frame.poses;
  poses.fit(editor.model().document());
  for (LightPose& pose : poses.lights) pose = LightPose{0, 0x40000000};
}

}  // namespace

int lightNear(const Document& document, Vec3 point) {
  int nearest = -1;
  float best = 1.0f;
  // The count is clamped to 0..maxLights, so a stored count outside that range cannot index past
  // the lights.
  const int count = std::clamp<int>(document.lightCount, 0, maxLights);
  for (int i = 0; i < count; ++i) {
    const auto& p = document.lights[static_cast<std::size_t>(i)].position;
    const float distance = length(Vec3{p[0] - point.x, p[1] - point.y, p[2] - point.z});
    // The comparison is strict: a light exactly 1.0 away is not found, and of two lights both 0.4
    // away the first is kept.
    if (distance < best) {
      best = distance;
      nearest = i;
    }
  }
  return nearest;
}

bool addLight(Editor& editor, const Command&) {
  const std::optional<PointedSurface> surface = pointedSurface(editor);
  Model& model = editor.model();
  const int count = std::clamp<int>(model.document().lightCount, 0, maxLights);
  // Nothing happens when nothing is pointed at or all maxLights slots are used; with a count of 3
  // the new light goes into slot 3 and the count becomes 4.
  if (!surface || count >= maxLights) return false;
  LightValues start;
  start.normal = {surface->normal.x, surface->normal.y, surface->normal.z};
  start.attached = surface->group;
  const std::optional<LightValues> chosen = editValues(editor, start);
  if (chosen) {
    Edit edit(model, editor.history, "Add new light");
    Light& light =
        edit.part(model.document().lights, contentChanges)[static_cast<std::size_t>(count)];
    // Clear All Lights only zeroes the count, so this slot may still hold an old light; it is
    // reset before the new values are written.
    light = Light{};
    light.position = {surface->point.x, surface->point.y, surface->point.z};
    takeValues(light, *chosen);
    edit.part(model.document().lightCount, contentChanges) = static_cast<std::int16_t>(count + 1);
    edit.commit();
    // A light just added is seen at once, blinking.
    model.settings.view.showLights = true;
    model.settings.view.animateLights = true;
    noteChanges(model, Change::menus);
  }
  restartLights(editor);
  return true;
}

bool changeLight(Editor& editor, const Command&) {
  const std::optional<PointedSurface> surface = pointedSurface(editor);
  if (!surface) return false;
  Model& model = editor.model();
  const int found = lightNear(model.document(), surface->point);
  if (found < 0) return false;
  const auto index = static_cast<std::size_t>(found);
  const std::optional<LightValues> chosen =
      editValues(editor, valuesOf(model.document().lights[index]));
  if (!chosen) return true;
  Edit edit(model, editor.history, "Change light");
  takeValues(edit.part(model.document().lights, contentChanges)[index], *chosen);
  edit.commit();
  return true;
}

bool removeLight(Editor& editor, const Command&) {
  const std::optional<PointedSurface> surface = pointedSurface(editor);
  if (!surface) return false;
  Model& model = editor.model();
  const int found = lightNear(model.document(), surface->point);
  if (found < 0) return false;
  const int count = std::clamp<int>(model.document().lightCount, 0, maxLights);
  Edit edit(model, editor.history, "Remove light");
  auto& lights = edit.part(model.document().lights, contentChanges);
  // The lights after it move down one place, in their order.
  std::move(lights.begin() + found + 1, lights.begin() + count, lights.begin() + found);
  // With count 4 and found 1, slots 2 and 3 move to 1 and 2, slot 3 is reset, and the count
  // becomes 3.
  lights[static_cast<std::size_t>(count - 1)] = Light{};
  edit.part(model.document().lightCount, contentChanges) = static_cast<std::int16_t>(count - 1);
  edit.commit();
  return true;
}

bool anyLights(const MenuContext& c, const Command&) {
  return c.model.document().lightCount > 0;
}

// Only the count is reset; the entries stay in the array past it, and addLight resets a slot
// before reusing it.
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

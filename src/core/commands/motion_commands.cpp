/*
 * Handlers for the MOTION menu, each next to the predicates that enable it or show its check mark.
 * Handlers that change the document go through an Edit on the editor's history, while extended
 * view, end mode, agility and copy source are set directly on the motion state or the view.
 * retractPose and restorePose bracket edits that measure the assembly. retractPose clears the
 * extended flag, restorePose gives it back, and each runs one long motion step so that every
 * motion reaches its end. calculateNormal picks the polygon under the pointer with the current
 * instance's world pose and stores its world normal as the hinge axis.
 */
#include "commands/motion_commands.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "commands/command_table.hpp"
#include "commands/menu_context.hpp"
#include "editing/edit_history.hpp"
#include "editor/editor.hpp"
#include "equipment/motion.hpp"
#include "maths/maths.hpp"
#include "model/geometry.hpp"
#include "model/instance_types.hpp"
#include "model/model.hpp"
#include "model/selection.hpp"

namespace tessarim {

bool setExtendedView(Editor& editor, const Command& command) {
  // Any nonzero code means extended.
  editor.model().motion.extended = command.code != 0;
  return true;
}

bool extendedViewIs(const MenuContext& c, const Command& command) {
  return c.model.motion.extended == (command.code != 0);
}

bool canExtendOrRetract(const MenuContext& c, const Command&) {
  // Extending or retracting by hand is only offered while no end mode is set.
  return c.assembly && !c.animating() && c.model.motion.endMode == EndMode::none;
}

// Choosing the mode already set turns end modes off; choosing another sets it and forces the
// extended view.
bool toggleEndMode(Editor& editor, const Command& command) {
  MotionState& motion = editor.model().motion;
  const auto mode = static_cast<EndMode>(command.code);
  if (motion.endMode == mode) {
    motion.endMode = EndMode::none;
  } else {
    motion.endMode = mode;
    motion.extended = true;
  }
  return true;
}

bool endModeIs(const MenuContext& c, const Command& command) {
  return static_cast<int>(c.model.motion.endMode) == command.code;
}

bool canSetEndMode(const MenuContext& c, const Command&) {
  return c.assembly && !c.animating();
}

// The skeleton is saved with the document: choosing one, even the same again, modifies it.
bool setSkeleton(Editor& editor, const Command& command) {
  Edit edit(editor.model(), editor.history, "Skeleton");
  edit.part(editor.view().skeletonKind, Change::menus) = static_cast<std::uint8_t>(command.code);
  edit.report(Change::modified | Change::title | Change::menus);
  edit.commit();
  return true;
}

bool skeletonIs(const MenuContext& c, const Command& command) {
  return c.view.skeletonKind == command.code;
}

bool setAgility(Editor& editor, const Command& command) {
  // The code is in hundredths: 75 gives an agility of 0.75, which agilityIs rounds back to 75 for
  // the check mark.
  editor.view().agility = static_cast<float>(command.code) / 100;
  return true;
}

bool agilityIs(const MenuContext& c, const Command& command) {
  return std::lround(c.view.agility * 100) == command.code;
}

bool copySequence(Editor& editor, const Command&) {
  ViewOptions& v = editor.view();
  // Remembers the current slot as the source; canPasteSequence needs it to be other than -1.
  v.copySourceSlot = v.animationSlot;
  return true;
}

bool animating(const MenuContext& c, const Command&) {
  return c.animating();
}

bool canEditHinge(const MenuContext& c, const Command&) {
  // Enabled when several instances are selected (-2), or when the current instance has a nonzero
  // type that is not a body part.
  return c.assembly && !c.animating() &&
         (c.currentModule == -2 ||
          (c.instance != nullptr && c.instance->type != 0 && !isBodyPart(c.instance->type)));
}

bool canSnapMotion(const MenuContext& c, const Command&) {
  return c.assembly && !c.animating() &&
         (c.currentModule == -2 || (c.instance != nullptr && c.instance->type != 0));
}

bool snapMotionExtent(Editor& editor, const Command&) {
  Model& model = editor.model();
  const std::vector<InstanceRef> refs = selectedInstanceRefs(model);
  if (refs.empty()) return false;
  // The view shows where the parts stand: extended, the extent becomes their place; retracted,
  // their place becomes the extent.
  const bool extended = model.motion.extended;
  Edit edit(model, editor.history, "Snap Motion Extent");
  for (const InstanceRef& ref : refs) {
    // Each selected instance is changed through the edit's copy of its module's placements.
    Instance& instance = edit.placements(ref.module)[ref.instance];
    if (extended) {
      instance.location = instance.endLocation;
    } else {
      instance.endLocation = instance.location;
    }
  }
  edit.commit();
  return true;
}

bool hierarchySort(Editor& editor, const Command& command) {
  Model& model = editor.model();
  const Document& d = model.document();
  // A city's ground grid stays its last module.
  const int count = isCity(d) ? d.wldfiles - 1 : d.wldfiles;
  if (count < 2) return false;
  // A module placed nowhere has no type of its own: it sorts as untyped.
  const auto firstType = [&](int m) {
    // Only the first instance's type counts for the module.
    return d.module[m].instances.empty() ? 0 : int{d.module[m].instances.front().type};
  };
  // from[i] is the old index of the module that ends up at position i, and it starts as the
  // identity. Only the first count entries are sorted, so a city's ground grid keeps its place.
  // Types 3, 1 and 2 give from = {1, 2, 0}.
  std::vector<int> from(d.wldfiles);
  std::iota(from.begin(), from.end(), 0);
  // Modules whose first instances have equal types keep their order, as passes of swaps leave
  // them.
  std::stable_sort(from.begin(), from.begin() + count,
                   [&](int a, int b) { return firstType(a) < firstType(b); });
  // Already in order: no edit is made and the command reports false.
  if (std::is_sorted(from.begin(), from.end())) return false;
  Edit edit(model, editor.history, command.label);
  edit.arrangeModules(from);
  // The same mapping and count are handed on so that what refers to modules by index follows the
  // new order; the edit then reports a selection change.
  followReorderedModules(model, from, count);
  edit.report(Change::selection);
  edit.commit();
  return true;
}

bool resetJoints(Editor& editor, const Command& command) {
  Model& model = editor.model();
  const Document& d = model.document();
  Edit edit(model, editor.history, command.label);
  for (int m = 0; m < d.wldfiles; ++m) {
    const auto& instances = d.module[m].instances;
    // Modules with no body-part instance are skipped, so their placements are not taken into the
    // edit.
    if (std::none_of(instances.begin(), instances.end(),
                     [](const Instance& i) { return isBodyPart(i.type); }))
      continue;
    for (Instance& instance : edit.placements(m)) {
      if (isBodyPart(instance.type)) instance.orientation = {};
    }
  }
  edit.commit();
  return true;
}

bool resetOffset(Editor& editor, const Command& command) {
  Model& model = editor.model();
  Edit edit(model, editor.history, command.label);
  // Only the skeleton offset is zeroed, reported as a placement change.
  edit.part(model.motion, placementChanges).skeletonOffset = {};
  edit.commit();
  return true;
}

bool canClearMotion(const MenuContext& c, const Command&) {
  return c.assembly && !c.animating() && c.instance != nullptr && c.instance->type != 0;
}

bool clearMotion(Editor& editor, const Command&) {
  Model& model = editor.model();
  const Selection& sel = model.selection;
  // Both indexes are checked before the instance is taken into the edit.
  if (sel.currentModule < 0 || sel.currentModule >= model.document().wldfiles) return false;
  if (sel.currentInstance < 0 || static_cast<std::size_t>(sel.currentInstance) >=
                                     model.document().module[sel.currentModule].instances.size())
    return false;
  Edit edit(model, editor.history, "Clear Motion");
  Instance& instance = edit.placements(sel.currentModule)[sel.currentInstance];
  // The end is set to the start, so the instance has no travel and its hinge angle is zero.
  instance.endLocation = instance.location;
  instance.hingeAngle = 0;
  edit.commit();
  return true;
}

bool canPasteSequence(const MenuContext& c, const Command&) {
  return c.animating() && c.view.copySourceSlot != -1;
}

bool animationSlotIs(const MenuContext& c, const Command& command) {
  return c.view.animationSlot == command.code;
}

bool calculateNormal(Editor& editor, const Command&) {
  Model& model = editor.model();
  const Selection& sel = model.selection;
  if (sel.currentModule < 0 || sel.currentModule >= model.document().wldfiles) return false;
  const Module& module = model.document().module[sel.currentModule];
  if (sel.currentInstance < 0 ||
      static_cast<std::size_t>(sel.currentInstance) >= module.instances.size())
    return false;
  // Picking uses the instance's world matrix from the current frame poses and the pointer position
  // in the camera's viewport.
  const Matrix& world = editor.frame.poses.instance(sel.currentModule, sel.currentInstance).world;
  const Camera& camera = editor.frame.camera;
  const FrameInput& pointer = editor.frame.input;
  const PickResult hit = pick(module, world, pointer.pointerX, pointer.pointerY, false, 0,
                              camera.viewport, camera.view, camera.projection);
  if (hit.hitCount == 0) return false;
  // The picked polygon's normal is taken to world space and normalised before it becomes the hinge
  // axis.
  const Vec3 axis = normalise(transformNormal(polygonNormal(module, hit.polygon), world));
  Edit edit(model, editor.history, "Calculate Normal");
  edit.placements(sel.currentModule)[sel.currentInstance].hingeAxis = {axis.x, axis.y, axis.z};
  edit.commit();
  return true;
}
namespace {

// Long enough for every motion to reach its end.
constexpr float settleSeconds = 999;

// One step of settleSeconds moves every motion to its end. When the step reports it reversed, the
// extended flag is flipped to match it.
void settleMotion(Editor& editor) {
  Model& model = editor.model();
  const MotionStep step = motionStep(model, editor.frame.poses, settleSeconds,
                                     editor.frame.clockSeconds, editor.frame.camera.view);
  if (step.reversed) model.motion.extended = !model.motion.extended;
}

}  // namespace

// Gives back the flag as it was before it was cleared, for restorePose.
bool retractPose(Editor& editor) {
  const bool extended = editor.model().motion.extended;
  editor.model().motion.extended = false;
  settleMotion(editor);
  return extended;
}

void restorePose(Editor& editor, bool extended) {
  editor.model().motion.extended = extended;
  // Settles again, so each motion stands at the end the restored flag asks for.
  settleMotion(editor);
}

}  // namespace tessarim

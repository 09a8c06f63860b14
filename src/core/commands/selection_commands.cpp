/*
 * Binds the navigation and selection commands to model operations, each returning whether anything
 * changed. Instance and group steps recentre the camera only when a step happened, through
 * recentredAfter, while polygon steps leave the camera alone. Type steps go through stepType: when
 * the target module has no instances, it removes that module inside an undoable edit before
 * landing on a module, and it always recentres afterwards.
 */
#include "commands/selection_commands.hpp"

#include <optional>
#include <random>
#include <utility>

#include "commands/command_table.hpp"
#include "editing/edit_history.hpp"
#include "editor/editor.hpp"
#include "model/model.hpp"
#include "model/selection.hpp"
#include "render/camera.hpp"

namespace tessarim {
namespace {

// Navigation ends with the camera's glide to the new current instance.
bool recentredAfter(Editor& editor, bool stepped) {
  if (stepped) recentreOnCurrentInstance(editor);
  return stepped;
}

bool stepType(Editor& editor, const Command& command, int direction) {
  Model& model = editor.model();
  const std::optional<int> target = typeStepTarget(model, direction);
  // No target means there is nothing to step to, so the camera stays put and nothing is reported.
  if (!target) return false;
  int m = *target;
  const int count = model.document().wldfiles;
  if (model.document().module[m].instances.empty()) {
    // Removing renumbers every later module; the report has their textures loaded again.
    Edit edit(model, editor.history, command.label);
    // The new order lists the old indices, skipping m, so arrangeModules drops module m and shifts
    // every later module down by one.
    std::vector<int> from;
    for (int k = 0; k < count; ++k) {
      if (k != m) from.push_back(k);
    }
    edit.arrangeModules(from);
    // Because of that shift, the old index m now names the module that followed it. If m was the
    // last module, the step wraps to module 0, or to -1 when none remain. For example, with count
    // 3 and m 2, the step lands on 0.
    if (m >= count - 1) m = count > 1 ? 0 : -1;
    landOnModule(model, m);
    edit.report(Change::selection);
    edit.commit();
  } else {
    landOnModule(model, m);
  }
  // The texel view shows the current module.
  if (model.settings.view.texelView) noteChanges(model, Change::geometry);
  // Unlike recentredAfter, this runs on every successful type step, including one that removed a
  // module.
  recentreOnCurrentInstance(editor);
  return true;
}

}  // namespace

void recentreOnCurrentInstance(Editor& editor) {
  autoCentre(editor.frame.camera, editor.model());
}

bool nextPolygon(Editor& editor, const Command&) {
  return stepCurrentPolygon(editor.model(), +1);
}
bool previousPolygon(Editor& editor, const Command&) {
  return stepCurrentPolygon(editor.model(), -1);
}
bool nextInstance(Editor& editor, const Command&) {
  return recentredAfter(editor, stepCurrentInstance(editor.model(), +1));
}
bool previousInstance(Editor& editor, const Command&) {
  return recentredAfter(editor, stepCurrentInstance(editor.model(), -1));
}
bool nextType(Editor& editor, const Command& command) {
  return stepType(editor, command, +1);
}
bool previousType(Editor& editor, const Command& command) {
  return stepType(editor, command, -1);
}
bool nextGroup(Editor& editor, const Command&) {
  return recentredAfter(editor, stepCurrentGroup(editor.model(), +1));
}
bool previousGroup(Editor& editor, const Command&) {
  return recentredAfter(editor, stepCurrentGroup(editor.model(), -1));
}

bool selectAll(Editor& editor, const Command&) {
  return selectEverything(editor.model());
}
bool invertSelection(Editor& editor, const Command&) {
  return invertInstanceSelection(editor.model());
}
bool expandPolygonSelection(Editor& editor, const Command&) {
  return addNeighbourPolygons(editor.model());
}
bool expandModuleSelection(Editor& editor, const Command&) {
  return selectInstancesOfModule(editor.model());
}
bool expandInstanceSelection(Editor& editor, const Command&) {
  return selectInstancesOfType(editor.model());
}
bool expandGroupSelection(Editor& editor, const Command&) {
  return selectInstancesOfGroup(editor.model());
}
bool selectHalfPolygons(Editor& editor, const Command&) {
  // The engine is seeded once per thread from random_device and then reused, so repeated halvings
  // draw new values rather than restarting the sequence.
  static thread_local std::mt19937 engine{std::random_device{}()};
  return selectRandomHalf(editor.model(), engine);
}

}  // namespace tessarim

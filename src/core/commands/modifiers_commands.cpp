/*
 * Applies the modifier dialog's values to the document. openModifiers resets three of the stored
 * values and opens the dialog, which calls applyModifiers each time values are applied. When a
 * module is current, either its vertices and texels change, or the placements of its instances do.
 * When currentModule is -1, every module changes, and so do the connectors and lights of a
 * document that places modules. Each apply retracts the pose, makes one "Modifiers" edit, and
 * restores the pose. It then recomputes statistics, shows any refused edit and removes polygons
 * made invalid since the history mark taken before the edit.
 */
#include "commands/modifiers_commands.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/menu_context.hpp"
#include "commands/motion_commands.hpp"
#include "editing/edit_history.hpp"
#include "editor/editor.hpp"
#include "editor/invalid_polygons.hpp"
#include "editor/refused_edits.hpp"
#include "formats/text_scanner.hpp"
#include "formats/text_writer.hpp"
#include "model/city_corners.hpp"
#include "model/geometry.hpp"
#include "model/modifiers.hpp"
#include "platform/ui.hpp"

namespace tessarim {
namespace {

// Connectors are placed in feet, lights in units of scale class 1.
constexpr double connectorKilometres = 0.0003048;
constexpr double lightKilometres = 0.00034822;

constexpr Changes documentChanges = Change::modified | Change::title | Change::menus;

// vertexModification decides whether the vertex list, the polygon texels or both change. Each is
// only taken into the edit when the module has some, so an empty list is left out of the edit.
void modifyModule(Edit& edit, Model& model, int index, const ModifierValues& values) {
  const bool sudoSu = model.settings.sudoSu;
  const Module& module = model.document().module[index];
  const VertexModification touches = vertexModification(values, sudoSu);
  if (touches.vertices && !module.vertices.empty()) modifyVertexList(edit.vertices(index), values);
  if (touches.polygons && !module.polygons.empty())
    modifyTexels(module, edit.polygons(index), values, sudoSu);
}

// Every instance of the module, or only the one numbered `only`.
void modifyPlacements(Edit& edit, Model& model, int index, int only, const ModifierValues& values,
                      const Matrix& skew) {
  const Module& module = model.document().module[index];
  if (!modifiesInstances(values) || module.instances.empty()) return;
  std::vector<Instance>& instances = edit.placements(index);
  // applyModifiers has already checked that `only` indexes an instance of this module.
  if (only >= 0) {
    modifyInstance(module, instances[only], values, skew);
    return;
  }
  for (Instance& instance : instances) modifyInstance(module, instance, values, skew);
}

// The dialog's offsets are in feet and are turned into kilometres here; for example ox = 1000 adds
// 0.3048 to x of both connector ends. Connectors only move, while lights move and then scale.
void moveConnectorsAndLights(Edit& edit, const Document& document, const ModifierValues& v) {
  const bool offset = v.ox != 0 || v.oy != 0 || v.oz != 0;
  if (offset && !document.connectors.empty()) {
    const std::array<double, 3> by{v.ox * connectorKilometres, v.oy * connectorKilometres,
                                   v.oz * connectorKilometres};
    for (Connector& c : edit.part(document.connectors, documentChanges)) {
      for (int k = 0; k < 3; ++k) {
        c.farEnd[k] = static_cast<float>(c.farEnd[k] + by[k]);
        c.nearEnd[k] = static_cast<float>(c.nearEnd[k] + by[k]);
      }
    }
  }
  // A negative light count gives no lights, and the loop never runs more than maxLights times.
  const int lights = std::clamp<int>(document.lightCount, 0, maxLights);
  const bool scale = v.sx != 1 || v.sy != 1 || v.sz != 1;
  if (lights == 0 || !(offset || scale)) return;
  const std::array<double, 3> by{v.ox * lightKilometres, v.oy * lightKilometres,
                                 v.oz * lightKilometres};
  const std::array<float, 3> times{v.sx, v.sy, v.sz};
  auto& kept = edit.part(document.lights, documentChanges);
  for (int i = 0; i < lights; ++i) {
    for (int k = 0; k < 3; ++k) {
      float& p = kept[i].position[k];
      // The offset is added before the scale, so the moved point is scaled about the origin: with
      // no offset, p = 2 and sx = 3 gives 6.
      p = static_cast<float>((p + by[k]) * times[k]);
    }
  }
}

}  // namespace

bool openModifiers(Editor& editor, const Command&) {
  const Model& model = editor.model();
  // Refused with no modules or with currentModule -2.
  if (model.document().wldfiles == 0 || model.selection.currentModule == -2) return false;
  // The dialog edits the stored values in place, so values other than these three flags carry over
  // from the last time it was open.
  ModifierValues& stored = editor.modifiers;
  stored.vertex = true;
  stored.round = false;
  stored.skew = false;
  editor.session.ui.modifiersDialog(
      stored, [&editor](const ModifierValues& values) { applyModifiers(editor, values); });
  return true;
}

bool applyModifiers(Editor& editor, const ModifierValues& values) {
  Model& model = editor.model();
  const Document& document = model.document();
  const int n = document.wldfiles;
  const int current = model.selection.currentModule;
  const int instance = model.selection.currentInstance;
  // current -1 stands for every module, and anything below -1 or past the last module is refused.
  // When one module is current, instance -1 stands for all its instances; any other instance must
  // index one of them.
  if (n == 0 || current < -1 || current >= n) return false;
  if (current >= 0 && instance != -1 &&
      (instance < 0 ||
       static_cast<std::size_t>(instance) >= document.module[current].instances.size()))
    return false;

  // The edit measures the assembly at its retracted end; the earlier state goes back at
  // restorePose below.
  const bool extended = retractPose(editor);

  // Marked before the edit, so removeInvalidPolygons only looks at what this apply made invalid.
  const HistoryMark before = markHistory(editor.history);
  Edit edit(model, editor.history, "Modifiers");
  const bool places = placesModules(document);
  // Every city type's corners admit the map; should one not, the skew leaves locations alone.
  const Matrix skew = values.skew
                          ? cityCornerTransform(document.modelId, true).value_or(identityMatrix())
                          : identityMatrix();
  // With every module chosen, vertex mode changes each module's geometry. Otherwise it changes
  // placements in an assembly, or in a city those of every module but the last, which is its
  // ground grid.
  if (current == -1) {
    for (int m = 0; m < n; ++m) {
      if (values.vertex) {
        modifyModule(edit, model, m, values);
      } else if (isAssembly(document) || (isCity(document) && m != n - 1)) {
        modifyPlacements(edit, model, m, -1, values, skew);
      }
    }
    if (places) moveConnectorsAndLights(edit, document, values);
  } else if (values.vertex) {
    modifyModule(edit, model, current, values);
  } else if (places) {
    modifyPlacements(edit, model, current, instance, values, skew);
  }
  edit.report(Change::geometry);
  edit.commit();

  restorePose(editor, extended);
  computeStatistics(model);
  // Shown here, while the dialog stays open for other values.
  const bool refused = showRefusedEdit(editor);
  removeInvalidPolygons(editor, before);
  return !refused;
}

std::string modifierNumberText(float value) {
  return formatText("%f", value);
}

std::string modifierAngleText(float radians) {
  // Radians to degrees: 1.5708 gives about 90.
  return formatText("%f", radians * 57.295776);
}

float modifierRadians(float degrees) {
  // Degrees to radians: 90 gives about 1.5708.
  return static_cast<float>(degrees * 0.017453292);
}

std::optional<float> readModifierNumber(std::string_view text) {
  float value = 0;
  TextScanner scanner(text);
  // Text that does not parse, or that parses to NaN or infinity, gives nothing.
  if (scanner.scan("%f", &value) != 1 || !std::isfinite(value)) return std::nullopt;
  return value;
}

// True only when the text reads as infinite and its first character after blanks and signs is a
// digit or a dot. So "1e999", which overflows a float, is true, while "-inf" is false.
bool modifierNumberTooLarge(std::string_view text) {
  float value = 0;
  TextScanner scanner(text);
  if (scanner.scan("%f", &value) != 1 || !std::isinf(value)) return false;
  // "inf" and "infinity" are read as infinite too, but they are words.
  const std::size_t first = text.find_first_not_of(" \t\n\v\f\r+-");
  return first != std::string_view::npos &&
         ((text[first] >= '0' && text[first] <= '9') || text[first] == '.');
}

bool canApplyModifiers(const MenuContext& c, const Command&) {
  // The same test as openModifiers makes, so the menu item is only enabled when the command can
  // open.
  return c.n > 0 && c.currentModule != -2;
}

}  // namespace tessarim

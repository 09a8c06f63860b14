#include "commands/export_commands.hpp"

#include "commands/menu_context.hpp"
#include "editing/edit_history.hpp"
#include "editor/editor.hpp"
#include "export/runtime_export.hpp"
#include "model/model.hpp"

namespace tessarim {

bool exportRuntimeSetCommand(Editor& editor, const Command&) {
  Model& model = editor.model();
  // The current generation is made for the production lighting; the view shows what was exported.
  if (model.document().wldfiles > 0 && model.document().module[0].newScaleFamily)
    model.settings.view.productionLighting = true;
  ExportOptions options;
  options.developerMode = model.settings.sudoSu;
  const ExportResult result = exportRuntimeSet(editor.session, editor.scene, options);
  // A city module without a scale was written with class 2: it takes that class in an edit of
  // its own, whether or not the set was written whole.
  if (!result.scaleAssigned.empty()) {
    Edit edit(model, editor.history, "Assign Scale");
    for (const int m : result.scaleAssigned) {
      const Module& module = model.document().module[m];
      edit.moduleValue(m, module.scaleClass) = 2;
    }
    edit.commit();
  }
  return true;
}

bool moduleHasPolygons(const MenuContext& c, const Command&) {
  return c.hasPolygons();
}

bool canExportContactSheet(const MenuContext& c, const Command&) {
  return c.city && !c.model.document().rtsEnabled;
}

}  // namespace tessarim

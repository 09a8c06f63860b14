/*
 * Runs two export commands and the menu rules that enable them. The merged export takes the WLD
 * export list and merges those instances into one mesh through mergeInstances. It then warns once
 * per map slot found in several variations and once for mixed scales, asks for a file, offers to
 * save the open document, replaces that document with the merged mesh and writes it. The assembly
 * export gathers the browsed group's instances or the selected ones. It formats them by making
 * them the selection for the length of formatAssembly, then writes the text through
 * saveAllOrNothing.
 */
#include "commands/document_export_commands.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/menu_context.hpp"
#include "editor/editor.hpp"
#include "editor/lifecycle.hpp"
#include "export/wld_merge.hpp"
#include "formats/assembly.hpp"
#include "formats/document_saving.hpp"
#include "formats/text_writer.hpp"
#include "formats/wld.hpp"
#include "model/document_read.hpp"
#include "model/model.hpp"
#include "platform/ui.hpp"

namespace tessarim {
namespace {

// By map slot.
constexpr std::array<std::string_view, mapSlotCount> mapVariationWarnings{
    "We have two or more variations of the color map!",
    "We have two or more variations of the overlay texture!",
    "We have two or more variations of the diffuse texture!",
    "We have two or more variations of the height map!",
    "We have two or more variations of the visibility texture!",
    "We have two or more variations of the reflectivity texture!",
    "We have two or more variations of the grime texture!",
    "We have two or more variations of the detail texture!",
    "We have two or more variations of the detail control texture!",
};

// Every export warning is an OK-only box, and the export goes on after it is closed.
void warnOfExport(Ui& ui, std::string_view text) {
  ui.messageBox(text, "Export warning!", MessageIcon::warning, MessageButtons::ok);
}

// Every instance of the browsed group, module by module.
std::vector<InstanceRef> groupInstances(const Model& model, int group) {
  std::vector<InstanceRef> list;
  for (int m = 0; m < model.document().wldfiles; ++m) {
    const std::vector<Instance>& instances = model.document().module[m].instances;
    for (std::size_t i = 0; i < instances.size(); ++i) {
      if (instances[i].group == group)
        list.push_back({static_cast<std::int16_t>(m), static_cast<std::int16_t>(i)});
    }
  }
  return list;
}

// The assembly writer writes the selected instances: the list is the selection while it runs.
std::string formatInstances(Model& model, std::vector<InstanceRef> list) {
  // The whole selection is swapped out, so formatAssembly sees only the list; currentModule -2 is
  // the value canExportWld also reads as a listed-instance selection.
  Selection kept = std::exchange(model.selection, Selection{});
  model.selection.currentModule = -2;
  model.selection.selectedInstances = std::move(list);
  AssemblyText text;
  // On any exception the kept selection is put back before rethrowing, so a failed format leaves
  // the user's selection as it was.
  try {
    text = formatAssembly(model, true);
  } catch (...) {
    model.selection = std::move(kept);
    throw;
  }
  model.selection = std::move(kept);
  return std::move(text.bytes);
}

}  // namespace

bool exportMergedWld(Editor& editor, const Command&) {
  Model& model = editor.model();
  Ui& ui = editor.session.ui;
  // A single mesh places no modules, so there is nothing to merge.
  if (!placesModules(model.document())) return false;
  const std::vector<InstanceRef> list = takeWldExportList(model);
  if (list.empty()) return false;
  WldMerge merge =
      mergeInstances(model.document(), editor.frame.poses, list, editor.session.repository);
  // Each entry of variedMaps is a slot index into mapVariationWarnings; all warnings come before
  // the file dialog.
  for (int slot : merge.variedMaps) warnOfExport(ui, mapVariationWarnings[slot]);
  if (merge.mixedScales) {
    warnOfExport(ui,
                 "We have to unassigned/legacy scale for the export because modules are of mixed "
                 "scales!");
  }
  auto chosen = ui.saveFile({"Mesh files (*.wld)", "*.WLD"}, editor.session.repository.host, "wld");
  // Cancelling the dialog or the save prompt returns false before the history or the document is
  // touched.
  if (!chosen) return false;
  // The merged mesh takes the open document's place: what is not saved of it is offered first.
  if (!saveIfWanted(editor)) return false;

  // The history holds steps of the document being replaced, so it is emptied before the install.
  editor.history.clear();
  // The merged mesh becomes module 0 of a fresh one-module read, named after the chosen file and
  // marked modified.
  DocumentRead merged{model.settings};
  Document& d = merged.document();
  d.module[0] = std::move(merge.module);
  d.module[0].filename = relativeName(editor, *chosen);
  d.documentPath = d.module[0].filename;
  d.wldfiles = 1;
  merged.status().module[0].modified = true;
  afterSingleMeshRead(merged);
  install(model, std::move(merged));
  editor.window.busy = true;
  // A failed write has been shown; the mesh stays open, modified, for the user to save again.
  writeWld(editor.session, 0);
  editor.window.busy = false;
  return true;
}

bool exportSelectionAsm(Editor& editor, const Command&) {
  Model& model = editor.model();
  Ui& ui = editor.session.ui;
  const int group = model.selection.currentGroup;
  // A browsed group (code 1 or more) wins over the selection list.
  std::vector<InstanceRef> list =
      group >= 1 ? groupInstances(model, group) : selectedInstanceRefs(model);
  if (list.empty()) return false;
  auto chosen =
      ui.saveFile({"Assembler files (*.asm)", "*.ASM"}, editor.session.repository.host, "asm");
  if (!chosen) return false;
  const std::string bytes = formatInstances(model, std::move(list));
  const std::string name = relativeName(editor, *chosen);
  editor.window.busy = true;
  saveAllOrNothing(editor.session, {{*chosen, name, bytes, name, true, MessageIcon::warning}});
  editor.window.busy = false;
  return true;
}

// A current instance with no current polygon, or a listed selection of at least one instance, in
// an open document.
bool canExportWld(const MenuContext& c, const Command&) {
  return c.document && ((c.instance != nullptr && c.currentPolygon == -1) ||
                        (c.currentModule == -2 && c.selectedInstances > 0));
}

// Needs two or more selected instances, or a browsed group.
bool canExportAsm(const MenuContext& c, const Command&) {
  return c.selectedInstances > 1 || c.currentGroup >= 1;
}

}  // namespace tessarim

/*
 * Runs the FILE menu's handlers (new, open, close, save, save as, revert to saved, exit) and the
 * rules that enable the import and inertial-moment items. A handler that replaces the document
 * first offers to save through saveIfWanted and returns false when that is declined. kindOf reads
 * the file extension to tell a mesh, an assembly or a city. That kind picks the writer:
 * writeAssembly for assemblies and cities, writeWld for each mesh module, each run with the window
 * marked busy. Opening and reverting read through readInPlace, and the selection is then set to
 * suit the kind of document now open.
 */
#include "commands/file_commands.hpp"

#include <optional>
#include <string>

#include "commands/menu_context.hpp"
#include "editor/editor.hpp"
#include "editor/lifecycle.hpp"
#include "editor/recent_files.hpp"
#include "formats/assembly.hpp"
#include "formats/text_writer.hpp"
#include "formats/wld.hpp"
#include "model/document_read.hpp"
#include "model/geometry.hpp"
#include "model/ground_grid.hpp"
#include "model/model.hpp"
#include "model/text_compare.hpp"
#include "platform/ui.hpp"

namespace tessarim {
namespace {

const FileFilter supportedFiles{"Supported files (*.wld,*.asm,*.cty)", "*.WLD;*.ASM;*.CTY"};

// The kind of document a file name asks for, by its extension.
DocumentKind kindOf(std::string_view path) {
  // rfind takes the last dot, so "a.b.asm" gives ".asm"; a name with no dot, or with any other
  // extension, counts as a mesh.
  auto dot = path.rfind('.');
  std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : path.substr(dot);
  // The comparison ignores case: "x.Cty" opens as a city.
  if (equalIgnoringCase(extension, ".ASM")) return DocumentKind::asmfile;
  if (equalIgnoringCase(extension, ".CTY")) return DocumentKind::ctyfile;
  return DocumentKind::wldfile;
}

// The dialogs start at the document's own file when there is one, else in the repository.
std::string dialogStart(const Editor& editor, const std::string& storedName) {
  // Stored names are relative; fullPath turns one back into a path the dialog can start from.
  return storedName.empty() ? editor.session.repository.host : fullPath(editor, storedName);
}

bool writeDocumentWhileBusy(Editor& editor) {
  // Busy is set only for the write and is cleared whatever the result.
  editor.window.busy = true;
  const bool written = writeAssembly(editor.session, true, false);
  editor.window.busy = false;
  return written;
}

bool writeModuleWhileBusy(Editor& editor, int index) {
  editor.window.busy = true;
  const bool written = writeWld(editor.session, index);
  editor.window.busy = false;
  return written;
}

}  // namespace

bool newDocument(Editor& editor, const Command&) {
  Model& model = editor.model();
  // Here the file is chosen before the save prompt; cancelling either leaves the open document
  // untouched.
  auto chosen = editor.session.ui.saveFile(supportedFiles, editor.session.repository.host, "wld");
  if (!chosen) return false;
  if (!saveIfWanted(editor)) return false;

  closeToEmpty(editor);
  // The new document starts from the closed one (no modules, its trailer values) and is opened
  // whole, then written.
  DocumentRead fresh{model.document(), model.status};
  Model& next = fresh.model();
  Document& d = fresh.document();
  next.settings = model.settings;
  // Flattening switches do not carry over to the new document.
  next.settings.flattenX = next.settings.flattenY = next.settings.flattenZ = false;
  next.selection = model.selection;
  next.status.module[0].modified = true;
  next.status.documentModified = true;
  giveFreshInstance(d.module[0]);
  d.documentPath = relativeName(editor, *chosen);
  d.kind = kindOf(*chosen);
  d.rtsEnabled = false;
  // Before the first save, or it would write the closed document's components for this one.
  d.components.clear();
  d.connectors.clear();
  Selection& s = next.selection;
  // An assembly starts with no module current; a city clears module 0's instances, zeroes each
  // grid cell's turn and builds the ground grid as its only module, browsing group 0; a mesh is
  // one module named after the document, its instance 0 current.
  switch (d.kind) {
    case DocumentKind::asmfile:
      s.currentGroup = -1;
      s.currentModule = -1;
      break;
    case DocumentKind::ctyfile:
      d.module[0].instances.clear();
      for (auto& cell : d.rtspsGrid) cell.turn = 0;
      d.wldfiles = 1;
      buildGroundGrid(next, d.module[0], 0);
      s.currentModule = -1;
      s.currentGroup = 0;
      break;
    case DocumentKind::wldfile:
      d.wldfiles = 1;
      giveFreshInstance(d.module[0]);
      s.currentGroup = -1;
      s.currentModule = 0;
      s.currentInstance = 0;
      d.module[0].filename = d.documentPath;
      break;
  }
  computeStatistics(next);
  // After install, model (a reference to editor.model()) holds the new document, so the path below
  // is the new one.
  install(model, std::move(fresh));

  const std::string& path = model.document().documentPath;
  switch (model.document().kind) {
    case DocumentKind::asmfile:
      writeDocumentWhileBusy(editor);
      // Each kind goes on its own recent list, starting at that list's firstId.
      addRecent(editor, editor.recent.asmList.firstId, path, true);
      break;
    case DocumentKind::ctyfile:
      writeDocumentWhileBusy(editor);
      addRecent(editor, editor.recent.cty.firstId, path, true);
      break;
    case DocumentKind::wldfile:
      writeModuleWhileBusy(editor, 0);
      addRecent(editor, editor.recent.wld.firstId, path, true);
      break;
  }
  return true;
}

bool openDocument(Editor& editor, const Command&) {
  Model& model = editor.model();
  // Here the save prompt comes before the dialog, so declining it shows no dialog.
  if (!saveIfWanted(editor)) return false;
  auto chosen = editor.session.ui.openFile(
      supportedFiles, dialogStart(editor, model.document().documentPath), false);
  // An empty choice reads nothing, but the selection below is still reset.
  if (!chosen.empty()) {
    editor.history.clear();
    const std::string& path = chosen.front();
    const std::string name = relativeName(editor, path);
    const DocumentKind kind = kindOf(path);
    if (kind == DocumentKind::wldfile) {
      const ReadOutcome outcome = readInPlace(editor, path, [&](DocumentRead& read) {
        const bool done = readSingleMesh(editor, read, name);
        afterDocumentOpened(read);
        return done;
      });
      // Out of memory returns true at once, leaving the selection as it was.
      if (outcome == ReadOutcome::outOfMemory) return true;
      // A file that is not a mesh leaves no document behind that a save could write over it.
      if (outcome == ReadOutcome::refused) {
        closeToEmpty(editor);
        return true;
      }
    } else {
      const ReadOutcome outcome = readInPlace(editor, path, [&](DocumentRead& read) {
        // Kind and path are set on the read before reading, so the reader knows which format to
        // expect.
        read.document().kind = kind;
        read.document().documentPath = name;
        const bool done = readDocumentWhileBusy(editor, read);
        afterDocumentOpened(read);
        return done;
      });
      if (outcome == ReadOutcome::outOfMemory) return true;
    }
  }
  Selection& selection = model.selection;
  selection.currentPolygon = -1;
  // A city's last module becomes current, an assembly has none current, and a mesh gets module 0
  // with instance 0.
  if (isCity(model.document())) {
    selection.currentModule = static_cast<std::int16_t>(model.document().wldfiles - 1);
    selection.currentInstance = -1;
  } else if (isAssembly(model.document())) {
    selection.currentModule = -1;
    selection.currentInstance = -1;
  } else {
    selection.currentModule = 0;
    selection.currentInstance = 0;
  }
  return true;
}

bool closeDocument(Editor& editor, const Command&) {
  if (!saveIfWanted(editor)) return false;
  closeToEmpty(editor);
  return true;
}

bool saveDocument(Editor& editor, const Command&) {
  Model& model = editor.model();
  // Nothing open (no path, no modules): nothing is written, and the command still counts as done.
  if (model.document().documentPath.empty() && model.document().wldfiles == 0) return true;
  if (placesModules(model.document())) {
    // A modified document is written whole by writeAssembly; otherwise each module's mesh file is
    // written in turn.
    if (model.status.documentModified) {
      writeDocumentWhileBusy(editor);
    } else {
      for (int i = 0; i < model.document().wldfiles; ++i) writeModuleWhileBusy(editor, i);
    }
  } else {
    writeModuleWhileBusy(editor, 0);
  }
  return true;
}

bool saveDocumentAs(Editor& editor, const Command&) {
  Model& model = editor.model();
  const bool document = placesModules(model.document());
  // A negative current module (none, or -2 for a listed selection) falls back to module 0.
  const int current = model.selection.currentModule < 0 ? 0 : model.selection.currentModule;
  FileFilter filter{"Mesh files (*.wld)", "*.WLD"};
  std::string extension = "wld";
  if (isAssembly(model.document())) {
    filter = {"Assembler files (*.asm)", "*.ASM"};
    extension = "asm";
  } else if (isCity(model.document())) {
    filter = {"City files (*.cty)", "*.CTY"};
    extension = "cty";
  }
  // The dialog starts at the document's file, or at the current module's file for a single mesh.
  const std::string& currentName =
      document ? model.document().documentPath : model.document().module[current].filename;
  auto chosen = editor.session.ui.saveFile(filter, dialogStart(editor, currentName), extension);
  if (!chosen) return false;
  if (document) {
    nameDocument(model, relativeName(editor, *chosen));
    // Marked modified so the whole document is written under its new name.
    model.status.documentModified = true;
    writeDocumentWhileBusy(editor);
  } else {
    const std::string name = relativeName(editor, *chosen);
    nameModuleFile(model, current, name);
    // A single mesh's document is its module's file; the save prompt and reopening use it.
    nameDocument(model, name);
    model.status.module[current].modified = true;
    writeModuleWhileBusy(editor, current);
  }
  return true;
}

bool undoChanges(Editor& editor, const Command&) {
  Model& model = editor.model();
  // Back to the saved files: the edits kept since are no longer steps of this document.
  editor.history.clear();
  Selection& selection = model.selection;
  // The current module, instance and polygon are kept so they can be restored, clamped, after the
  // reload.
  const int module = selection.currentModule;
  const int instance = selection.currentInstance;
  const int polygon = selection.currentPolygon;

  if (placesModules(model.document())) {
    // A modified document is read again whole; otherwise only modules marked modified are reloaded
    // from their files.
    if (model.status.documentModified) {
      const std::string name = model.document().documentPath;
      const ReadOutcome outcome = readInPlace(
          editor, name, [&](DocumentRead& read) { return readDocumentWhileBusy(editor, read); });
      // Out of memory returns true at once, leaving the selection as it was.
      if (outcome == ReadOutcome::outOfMemory) return true;
      selection.currentModule = 0;
      noteChanges(model, Change::textures);
    } else {
      for (int i = 0; i < model.document().wldfiles; ++i) {
        if (!model.status.module[i].modified) continue;
        reloadModule(editor.session, i, false);
        noteChanges(model, Change::textures);
      }
    }
  } else if (module >= 0 && module < model.document().wldfiles) {
    reloadModule(editor.session, module, false);
    noteChanges(model, Change::textures);
  }
  noteChanges(model, Change::geometry);
  computeStatistics(model);

  // min(value, count - 1): instance 5 with 3 instances gives 2, any value with count 0 gives -1,
  // and negative values stay as they are.
  auto clamp = [](int value, int count) { return std::min(value, count - 1); };
  selection.currentModule = static_cast<std::int16_t>(clamp(module, model.document().wldfiles));
  if (selection.currentModule >= 0) {
    const Module& m = model.document().module[selection.currentModule];
    selection.currentInstance =
        static_cast<std::int16_t>(clamp(instance, static_cast<int>(m.instances.size())));
    selection.currentPolygon = clamp(polygon, static_cast<int>(m.polygons.size()));
  } else {
    selection.currentInstance = static_cast<std::int16_t>(instance);
    selection.currentPolygon = polygon;
  }
  selection.selectedPolygons.clear();
  selection.selectedInstances.clear();
  // A city browses group 0; other documents browse none.
  selection.currentGroup = isCity(model.document()) ? 0 : -1;
  return true;
}

bool exitProgram(Editor& editor, const Command&) {
  // Only sets the request flag; nothing is saved or closed here.
  editor.closeRequested = true;
  return true;
}

bool somethingModified(const MenuContext& c, const Command&) {
  return c.modified;
}

bool canImportAse(const MenuContext& c, const Command&) {
  // ASE import needs an open mesh with n above 0 whose module 0 has no vertices yet.
  return c.open && c.mesh && c.n > 0 && c.model.document().module[0].vertices.empty();
}

bool canImportObj(const MenuContext& c, const Command&) {
  // OBJ import is offered only when nothing is open and n is 0.
  return !c.open && c.n == 0;
}

bool canComputeInertialMoments(const MenuContext& c, const Command&) {
  // Needs an assembly with n above 0 and a positive empty weight.
  return c.assembly && c.n > 0 && c.model.document().emptyWeight > 0;
}

}  // namespace tessarim

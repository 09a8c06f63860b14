/*
 * Operations on a Model and the Document inside it: emptying slots, finding a module by file name,
 * pulling the selection back inside the document, reporting changes, replacing the document or
 * parts of it, and keeping notes of files that were read short. The four functions that write
 * document_ (installModule, nameDocument, nameModuleFile, clearDocument) each end by calling
 * noteChanges, so the status flags and the pending report follow every such write. The selection
 * is read through selectedInstanceRefs, which drops any reference that points past the loaded
 * modules or their instances.
 */
#include "model/model.hpp"

#include <algorithm>
#include <utility>

namespace tessarim {

// Takes a Document and its status directly rather than a Model, so nothing is reported through
// noteChanges.
void resetModule(Document& document, DocumentStatus& status, int index) {
  document.module[index] = Module{};
  status.module[index] = ModuleStatus{};
}

int findModuleByName(const Model& model, std::string_view name) {
  // Only the first wldfiles slots are searched; with two equal names the lower slot is returned.
  for (int i = 0; i < model.document().wldfiles; ++i) {
    if (model.document().module[i].filename == name) return i;
  }
  return -1;
}

void repairSelection(Model& model) {
  Selection& s = model.selection;
  // The texel view keeps the first selected instance as the current one; the list is emptied, so
  // the -2 rule below does not fire.
  if (model.settings.view.texelView && s.selectedInstances.size() > 1) {
    const InstanceRef first = s.selectedInstances[0];
    s.selectedInstances.clear();
    s.currentModule = first.module;
    s.currentInstance = first.instance;
  }
  // Order matters: a mesh first forces module 0, then a multi-instance selection overrides it with
  // -2.
  if (!placesModules(model.document())) s.currentModule = 0;
  if (!s.selectedInstances.empty()) s.currentModule = -2;
  // Checked only for a real module; -1 and -2 are skipped, and a polygon of -2 (several) is left
  // alone. With 10 polygons, a current polygon of 10 becomes -1.
  if (s.currentModule >= 0 && s.currentPolygon >= 0 &&
      static_cast<std::size_t>(s.currentPolygon) >=
          model.document().module[s.currentModule].polygons.size()) {
    s.currentPolygon = -1;
  }
}

void noteChanges(Model& model, Changes changes) {
  if (changes.has(Change::geometry)) model.status.geometryDirty = true;
  if (changes.has(Change::textures)) model.status.texturesLoaded = false;
  // Changes are ORed in, so those the editor has not yet followed stay pending, including geometry
  // and textures.
  model.status.pending |= changes;
}

void installModule(Model& model, int index, Module module, const ModuleStatus& status) {
  Module& slot = model.document_.module[index];
  // The slot's instances are moved into the new module before the slot is overwritten; the read
  // module's own instances are discarded.
  module.instances = std::move(slot.instances);
  slot = std::move(module);
  model.status.module[index] = status;
  noteChanges(model, Change::geometry);
}

void nameDocument(Model& model, std::string path) {
  model.document_.documentPath = std::move(path);
  noteChanges(model, Change::title | Change::menus);
}

void nameModuleFile(Model& model, int index, std::string name) {
  model.document_.module[index].filename = std::move(name);
  noteChanges(model, Change::title | Change::menus);
}

void clearDocument(Model& model) {
  // Tile records, selection and status sit beside the document, so each is reset here by hand;
  // pending is not cleared.
  model.document_ = Document{};
  model.tileRecords.clear();
  model.selection = Selection{};
  model.status.documentModified = false;
  model.status.droppedOnLoad.clear();
  model.status.readShort.clear();
  model.status.documentTime = 0;
  model.status.module.fill(ModuleStatus{});
  noteChanges(model, Change::geometry | Change::selection | Change::title | Change::menus);
}

void noteReadShort(Model& model, std::string_view name, std::string detail) {
  // Forgetting first keeps at most one note for each name.
  forgetReadShort(model, name);
  model.status.readShort.push_back({std::string{name}, std::move(detail)});
}

void forgetReadShort(Model& model, std::string_view name) {
  std::erase_if(model.status.readShort, [&](const ShortFile& f) { return f.name == name; });
}

std::vector<std::string> contentLostOnLoad(const Model& model) {
  // Starts from a copy of droppedOnLoad, so those lines come before the short-file lines.
  std::vector<std::string> lines = model.status.droppedOnLoad;
  const Document& d = model.document();
  for (const ShortFile& f : model.status.readShort) {
    // A note outlives a module that left the document: only the files a save would write count.
    if (f.name == d.documentPath || findModuleByName(model, f.name) >= 0)
      lines.push_back(f.name + ": " + f.detail);
  }
  return lines;
}

std::vector<InstanceRef> selectedInstanceRefs(const Model& model) {
  const Selection& s = model.selection;
  std::vector<InstanceRef> refs;
  // A module index must be below wldfiles, and the instance index must fall within that module's
  // instance list.
  auto valid = [&](InstanceRef r) {
    return r.module >= 0 && r.module < model.document().wldfiles && r.instance >= 0 &&
           static_cast<std::size_t>(r.instance) <
               model.document().module[r.module].instances.size();
  };
  // Invalid references are silently skipped; a -2 current module with an empty list yields no
  // references.
  if (s.currentModule == -2 || !s.selectedInstances.empty()) {
    for (const InstanceRef r : s.selectedInstances) {
      if (valid(r)) refs.push_back(r);
    }
  } else if (valid(InstanceRef{s.currentModule, s.currentInstance})) {
    refs.push_back({s.currentModule, s.currentInstance});
  }
  return refs;
}

}  // namespace tessarim

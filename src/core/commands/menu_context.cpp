/*
 * Builds the snapshot that menu enabling and check-mark rules read: the document's kind and module
 * count, the selection's indices, pointers to the current module, instance and polygon, and
 * whether anything is modified.
 */
#include "commands/menu_context.hpp"

#include "editor/editor.hpp"

namespace tessarim {

MenuContext::MenuContext(const Editor& e)
    : editor(e), model(e.model()), view(e.model().settings.view) {
  const Model& m = model;
  const Selection& sel = m.selection;
  n = m.document().wldfiles;
  open = !m.document().documentPath.empty();
  assembly = isAssembly(m.document());
  city = isCity(m.document());
  mesh = !assembly && !city;
  document = assembly || city;
  currentModule = sel.currentModule;
  currentInstance = sel.currentInstance;
  currentPolygon = sel.currentPolygon;
  currentGroup = sel.currentGroup;
  selectedInstances = static_cast<int>(sel.selectedInstances.size());
  // Each pointer is set only when its index lies inside the document, so a rule can test it
  // against null, as canAddLight does.
  if (currentModule >= 0 && currentModule < n) {
    module = &m.document().module[currentModule];
    if (currentInstance >= 0 &&
        static_cast<std::size_t>(currentInstance) < module->instances.size()) {
      instance = &module->instances[currentInstance];
    }
    if (currentPolygon >= 0 && static_cast<std::size_t>(currentPolygon) < module->polygons.size()) {
      polygon = &module->polygons[currentPolygon];
    }
  }
  // An assembly or city counts as modified when the document flag or any module's flag is set; a
  // mesh reads module 0 alone.
  if (document) {
    modified = m.status.documentModified;
    for (int i = 0; i < n && !modified; ++i) modified = m.status.module[i].modified;
  } else {
    modified = m.status.module[0].modified;
  }
}

}  // namespace tessarim

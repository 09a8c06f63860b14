#include "editor/invalid_polygons.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "editor/editor.hpp"
#include "model/model.hpp"
#include "model/session.hpp"
#include "platform/ui.hpp"
#include "scene/geometry_builder.hpp"

namespace tessarim {
namespace {

// The modules the build draws: every placed module with instances, and a single mesh's.
bool drawn(const Document& d, int m) {
  if (m < 0 || m >= d.wldfiles) return false;
  return placesModules(d) ? !d.module[m].instances.empty() : m == 0;
}

std::uintptr_t address(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p);
}

// Marks the modules whose corners or polygons the step kept: the module whole, its vertices
// or polygons (whole, some of them, or a removal), or the whole document. The instances and
// the module's own values move no corner.
void markKept(const EditHistory::Step& step, const Document& d, std::vector<std::uint8_t>& kept) {
  if (!step.changes.has(Change::geometry)) return;
  const std::uintptr_t first = address(&d.module[0]);
  const std::uintptr_t end = first + sizeof(Module) * d.module.size();
  for (const auto& part : step.parts) {
    const std::uintptr_t place = address(part->place());
    if (place == address(&d) && part->extent() == sizeof(Document)) {
      std::fill(kept.begin(), kept.end(), 1);
      return;
    }
    if (place < first || place >= end) continue;
    const std::size_t m = (place - first) / sizeof(Module);
    const Module& module = d.module[m];
    const bool whole =
        place == address(&module) && (part->extent() == sizeof(Module) || part->extent() == 0);
    if (whole || place == address(&module.vertices) || place == address(&module.polygons))
      kept[m] = 1;
  }
}

// The selection's polygons of module m after the marked ones went: the others renumbered, the
// removed ones dropped, a list of one made current. True when it changed.
bool renumberSelection(Selection& s, int m, const std::vector<std::uint8_t>& gone) {
  if (s.currentModule != m || (s.currentPolygon < 0 && s.selectedPolygons.empty())) return false;
  std::vector<std::uint32_t> below(gone.size() + 1, 0);  // removed polygons before each index
  for (std::size_t i = 0; i < gone.size(); ++i) below[i + 1] = below[i] + gone[i];
  const auto renumbered = [&](std::uint32_t p) -> std::int64_t {
    if (p >= gone.size()) return p - below.back();
    return gone[p] ? -1 : static_cast<std::int64_t>(p - below[p]);
  };
  const Selection was = s;
  if (s.currentPolygon >= 0) {
    s.currentPolygon = static_cast<std::int32_t>(
        std::max<std::int64_t>(-1, renumbered(static_cast<std::uint32_t>(s.currentPolygon))));
  }
  std::vector<std::uint32_t> list;
  for (const std::uint32_t p : s.selectedPolygons) {
    if (const std::int64_t at = renumbered(p); at >= 0)
      list.push_back(static_cast<std::uint32_t>(at));
  }
  s.selectedPolygons = std::move(list);
  if (s.currentPolygon == -2 && s.selectedPolygons.size() <= 1) {
    s.currentPolygon =
        s.selectedPolygons.empty() ? -1 : static_cast<std::int32_t>(s.selectedPolygons[0]);
    s.selectedPolygons.clear();
  }
  return s.currentPolygon != was.currentPolygon || s.selectedPolygons != was.selectedPolygons;
}

// Removes the polygons with a zero normal from the marked drawn modules in one edit; returns how
// many went.
int removeMarked(Model& model, EditHistory& history, const std::vector<std::uint8_t>& marked) {
  struct Removal {
    int module;
    std::vector<std::uint8_t> gone;
  };
  std::vector<Removal> removals;
  int removed = 0;
  std::vector<std::uint8_t> gone;
  for (int m = 0; m < static_cast<int>(marked.size()); ++m) {
    if (!marked[m] || !drawn(model.document(), m)) continue;
    const Module& module = model.document().module[m];
    gone.assign(module.polygons.size(), 0);
    int here = 0;
    for (std::size_t p = 0; p < gone.size(); ++p) {
      gone[p] = hasZeroNormal(module, p) ? 1 : 0;
      here += gone[p];
    }
    if (here == 0) continue;
    removals.push_back({m, std::move(gone)});
    removed += here;
  }
  if (removed == 0) return 0;
  Edit edit(model, history, removeInvalidPolygonsName);
  for (const Removal& r : removals) {
    edit.removeFromModule(r.module, r.gone, {});
    if (renumberSelection(model.selection, r.module, r.gone)) edit.report(Change::selection);
  }
  edit.commit();
  return edit.refused() ? 0 : removed;
}

}  // namespace

HistoryMark markHistory(const EditHistory& history) {
  if (history.position() == 0) return {};
  const EditHistory::Step& newest = history.step(history.position() - 1);
  return {newest.parts.empty() ? nullptr : newest.parts.front().get()};
}

void removeInvalidPolygons(Editor& editor, HistoryMark before) {
  const EditHistory& history = editor.history;
  // A step is only ever added at the end; steps left to redo mean the action went back.
  if (history.position() != history.size()) return;
  const Document& d = editor.model().document();
  std::vector<std::uint8_t> kept(maxModules, 0);
  bool any = false;
  for (std::size_t i = history.position(); i-- > 0;) {
    const EditHistory::Step& step = history.step(i);
    if (!step.parts.empty() && step.parts.front().get() == before.newest) break;
    markKept(step, d, kept);
    any = true;
  }
  if (!any) return;
  reportRemovedPolygons(editor.session.ui, removeMarked(editor.model(), editor.history, kept));
}

void removeInvalidPolygonsOnReading(Session& session, int first, int end) {
  std::vector<std::uint8_t> marked(maxModules, 0);
  for (int m = std::max(first, 0); m < std::min(end, maxModules); ++m) marked[m] = 1;
  EditHistory reading;
  reportRemovedPolygons(session.ui, removeMarked(session.model, reading, marked));
}

bool removesInvalidPolygons(const EditHistory::Step& step) {
  return step.name == std::string_view{removeInvalidPolygonsName};
}

}  // namespace tessarim

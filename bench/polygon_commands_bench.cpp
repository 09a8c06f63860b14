// Commands on a 500,000-polygon module: Backface over 100,000 selected polygons, Split of one
// quad (a step that keeps only the split quad and the count of polygons, beside the same split
// keeping the whole polygon list), Duplicate of its instance, and one Undo Edit of each. And what
// follows every command: the look for polygons its edit left without a normal, over the large
// module when the edit kept it, and beside it when the edit kept a small module only.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench_editor.hpp"
#include "commands/command_numbers.hpp"
#include "commands/dispatch.hpp"
#include "editing/edit_history.hpp"
#include "editor/editor.hpp"
#include "editor/invalid_polygons.hpp"
#include "model/model.hpp"
#include "platform/clock.hpp"
#include "platform/settings_store.hpp"
#include "support/arranged.hpp"
#include "wld_mesh.hpp"

namespace tessarim {
namespace {

constexpr int selected = 100'000;

struct Module500k : bench::EditorBench {
  Module500k() {
    Model& m = *model;
    testing::arranged(m).kind = DocumentKind::asmfile;
    testing::arranged(m).documentPath = "ships\\bench.asm";
    testing::arranged(m).wldfiles = 1;
    testing::arranged(m).module[0] =
        bench::makeGridModule(708);  // 707 x 707 quads: 499,849 polygons
    testing::arranged(m).module[0].instances.resize(1);
    m.selection.currentModule = 0;
    m.selection.currentInstance = 0;
  }
  // Every fifth polygon, in the order a selection made by clicks may hold them.
  void selectSpread() {
    Selection& s = model->selection;
    s.currentPolygon = -2;
    s.selectedPolygons.clear();
    for (std::uint32_t i = 0; i < selected; ++i)
      s.selectedPolygons.push_back((i * 5 + 7) % 499'849);
  }
  double stepMB() const { return static_cast<double>(editor.history.bytes()) / (1 << 20); }
};

void BM_Backface100kSelected(benchmark::State& state) {
  Module500k d;
  d.selectSpread();
  for (auto _ : state) {
    if (issueCommand(d.editor, cmd::backface) != CommandOutcome::done)
      state.SkipWithError("Backface did not run");
    state.PauseTiming();
    d.editor.history.clear();  // frees the kept polygons outside the measured time
    state.ResumeTiming();
  }
  issueCommand(d.editor, cmd::backface);
  state.counters["stepMB"] = d.stepMB();
}
BENCHMARK(BM_Backface100kSelected)->Unit(benchmark::kMillisecond);

void BM_UndoBackface100kSelected(benchmark::State& state) {
  Module500k d;
  d.selectSpread();
  bench::measureUndo(state, d.editor, cmd::backface);
}
BENCHMARK(BM_UndoBackface100kSelected)->Unit(benchmark::kMillisecond);

void BM_SplitQuad(benchmark::State& state) {
  Module500k d;
  d.model->selection.currentPolygon = 250'000;
  for (auto _ : state) {
    if (issueCommand(d.editor, cmd::split) != CommandOutcome::done)
      state.SkipWithError("Split did not run");
    state.PauseTiming();
    issueCommand(d.editor, cmd::undoEdit);
    d.editor.history.clear();
    state.ResumeTiming();
  }
  issueCommand(d.editor, cmd::split);
  state.counters["stepMB"] = d.stepMB();
}
BENCHMARK(BM_SplitQuad)->Unit(benchmark::kMillisecond);

void BM_UndoSplitQuad(benchmark::State& state) {
  Module500k d;
  d.model->selection.currentPolygon = 250'000;
  bench::measureUndo(state, d.editor, cmd::split);
}
BENCHMARK(BM_UndoSplitQuad)->Unit(benchmark::kMillisecond);

// A copy of the instance: the module's geometry is shared, not copied.
void BM_DuplicateInstance(benchmark::State& state) {
  Module500k d;
  for (auto _ : state) {
    if (issueCommand(d.editor, cmd::duplicate) != CommandOutcome::done)
      state.SkipWithError("Duplicate did not run");
    state.PauseTiming();
    issueCommand(d.editor, cmd::undoEdit);
    d.editor.history.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DuplicateInstance)->Unit(benchmark::kMillisecond);

void BM_UndoDuplicateInstance(benchmark::State& state) {
  Module500k d;
  bench::measureUndo(state, d.editor, cmd::duplicate);
}
BENCHMARK(BM_UndoDuplicateInstance)->Unit(benchmark::kMillisecond);

// The same change with the whole polygon list kept: what the step would cost without the
// one-by-one part.
void BM_SplitKeepingTheWholeList(benchmark::State& state) {
  Module500k d;
  const auto split = [&] {
    Edit edit(*d.model, d.editor.history, "Split");
    std::vector<Polygon>& list = edit.polygons(0);
    Polygon second = list[250'000];
    second.sides = 3;
    list[250'000].sides = 3;
    list.push_back(second);
    edit.commit();
  };
  for (auto _ : state) {
    split();
    state.PauseTiming();
    d.editor.history.undo(*d.model);
    d.editor.history.clear();
    state.ResumeTiming();
  }
  split();
  state.counters["stepMB"] = d.stepMB();
}
BENCHMARK(BM_SplitKeepingTheWholeList)->Unit(benchmark::kMillisecond);

// One polygon of the module `index` changed by an edit of its own; then the look the command's
// end runs, measured alone.
void measureInvalidPolygonCheck(benchmark::State& state, Module500k& d, int index) {
  const std::uint32_t touched[] = {0};
  for (auto _ : state) {
    state.PauseTiming();
    d.editor.history.clear();
    const HistoryMark before = markHistory(d.editor.history);
    {
      Edit edit(*d.model, d.editor.history, "Colorize");
      edit.polygons(index, touched)[0].colour[0] = 0.5f;
      edit.commit();
    }
    state.ResumeTiming();
    removeInvalidPolygons(d.editor, before);
  }
  state.counters["polygons read"] =
      static_cast<double>(d.model->document().module[index].polygons.size());
}

void BM_InvalidPolygonCheckOfTheLargeModule(benchmark::State& state) {
  Module500k d;
  measureInvalidPolygonCheck(state, d, 0);
}
BENCHMARK(BM_InvalidPolygonCheckOfTheLargeModule)->Unit(benchmark::kMillisecond);

void BM_InvalidPolygonCheckBesideTheLargeModule(benchmark::State& state) {
  Module500k d;
  Document& document = testing::arranged(*d.model);
  document.wldfiles = 2;
  document.module[1] = bench::makeGridModule(3);  // 2 x 2 quads
  document.module[1].instances.resize(1);
  measureInvalidPolygonCheck(state, d, 1);
}
BENCHMARK(BM_InvalidPolygonCheckBesideTheLargeModule)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarim

BENCHMARK_MAIN();

// One history step of an edit of a 500,000-polygon module: the commit (the module kept before
// the change), an undo and a redo, and the memory the step keeps; and the part of a commit that
// looks for numbers that are not finite in the kept module.

#include <benchmark/benchmark.h>

#include <memory>

#include "editing/edit_history.hpp"
#include "model/finite_numbers.hpp"
#include "model/model.hpp"
#include "support/arranged.hpp"
#include "wld_mesh.hpp"

namespace tessarim {
namespace {

struct Document500k {
  Document500k() {
    testing::arranged(*model).kind = DocumentKind::asmfile;
    testing::arranged(*model).wldfiles = 1;
    testing::arranged(*model).module[0] =
        bench::makeGridModule(708);  // 707 x 707 quads: 499,849 polygons
    testing::arranged(*model).module[0].instances.resize(1);
  }
  std::unique_ptr<Model> model = std::make_unique<Model>();
  EditHistory history;
};

void BM_EditCommit(benchmark::State& state) {
  Document500k d;
  for (auto _ : state) {
    Edit edit(*d.model, d.history, "Move");
    edit.module(0).vertices[0].x += 1;
    edit.commit();
    state.PauseTiming();
    d.history.clear();  // frees the kept module outside the measured time
    state.ResumeTiming();
  }
  Edit edit(*d.model, d.history, "Move");
  edit.module(0).vertices[0].x += 1;
  edit.commit();
  state.counters["polygons"] = static_cast<double>(d.model->document().module[0].polygons.size());
  state.counters["stepMB"] = static_cast<double>(d.history.bytes()) / (1 << 20);
}
BENCHMARK(BM_EditCommit)->Unit(benchmark::kMillisecond);

// The same change keeping only the vertex list, as an edit of vertices alone does.
void BM_VertexEditCommit(benchmark::State& state) {
  Document500k d;
  for (auto _ : state) {
    Edit edit(*d.model, d.history, "Move");
    edit.vertices(0)[0].x += 1;
    edit.commit();
    state.PauseTiming();
    d.history.clear();
    state.ResumeTiming();
  }
  Edit edit(*d.model, d.history, "Move");
  edit.vertices(0)[0].x += 1;
  edit.commit();
  state.counters["stepMB"] = static_cast<double>(d.history.bytes()) / (1 << 20);
}
BENCHMARK(BM_VertexEditCommit)->Unit(benchmark::kMillisecond);

// An edit of one placement among 20,000: the step keeps the module's placement list, so its size
// is what a placement record costs.
void BM_InstanceEditCommit(benchmark::State& state) {
  auto model = std::make_unique<Model>();
  testing::arranged(*model).kind = DocumentKind::asmfile;
  testing::arranged(*model).wldfiles = 1;
  testing::arranged(*model).module[0].instances.resize(20000);
  EditHistory history;
  for (auto _ : state) {
    Edit edit(*model, history, "Move");
    edit.placements(0)[10000].location[0] += 1;
    edit.commit();
    state.PauseTiming();
    history.clear();
    state.ResumeTiming();
  }
  Edit edit(*model, history, "Move");
  edit.placements(0)[10000].location[0] += 1;
  edit.commit();
  state.counters["stepKB"] = static_cast<double>(history.bytes()) / 1024;
}
BENCHMARK(BM_InstanceEditCommit)->Unit(benchmark::kMicrosecond);

// What a commit keeping the whole module reads to tell that the edit left every number finite.
void BM_FiniteCheck(benchmark::State& state) {
  Document500k d;
  for (auto _ : state) {
    NonFiniteCount count;
    countNonFinite(d.model->document().module[0], count);
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_FiniteCheck)->Unit(benchmark::kMillisecond);

void BM_UndoRedo(benchmark::State& state) {
  Document500k d;
  {
    Edit edit(*d.model, d.history, "Move");
    edit.module(0).vertices[0].x += 1;
    edit.commit();
  }
  for (auto _ : state) {
    d.history.undo(*d.model);
    d.history.redo(*d.model);
  }
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessarim

BENCHMARK_MAIN();

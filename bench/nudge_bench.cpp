// An arrow key nudging one instance in a 500,000-triangle scene (1,000 placements of a
// 500-triangle module), and the frame that follows it: what the nudge leaves to rebuild and
// upload. Beside it, the frame step alone with every placement moving, and the full rebuild a
// geometry change costs in the same scene.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_editor.hpp"
#include "editor/editor.hpp"
#include "editor/frame.hpp"
#include "editor/keyboard_edits.hpp"
#include "model/model.hpp"
#include "platform/clock.hpp"
#include "platform/settings_store.hpp"
#include "scene/geometry_builder.hpp"
#include "support/arranged.hpp"
#include "wld_mesh.hpp"

namespace tessarim {
namespace {

struct Scene : bench::EditorBench {
  Scene() {
    Model& m = *model;
    testing::arranged(m).kind = DocumentKind::asmfile;
    testing::arranged(m).documentPath = "ships\\bench.asm";
    testing::arranged(m).wldfiles = 1;
    testing::arranged(m).module[0] = bench::makeGridModule(17);  // 16 x 16 quads: 512 triangles
    testing::arranged(m).module[0].instances.resize(1000);
    for (std::size_t i = 0; i < 1000; ++i) {
      Instance& t = testing::arranged(m).module[0].instances[i];
      t.location = {static_cast<float>(i % 40) * 20, static_cast<float>(i / 40) * 20, 0};
    }
    m.selection.currentModule = 0;
    m.selection.currentInstance = 500;
    noteChanges(m, Change::geometry);
    frameMove(frameParts(editor), 0.016f);
  }
};

void BM_NudgeAndFrame(benchmark::State& state) {
  Scene s;
  const std::uint64_t revision = s.editor.frame.sceneRevision;
  for (auto _ : state) {
    viewKeyDown(s.editor, ViewKey::right, {});
    frameMove(frameParts(s.editor), 0.016f);
  }
  state.counters["triangles"] = static_cast<double>(s.editor.scene.vertices.size() / 3);
  // Rebuilds the nudges caused: each one would be uploaded again.
  state.counters["rebuilds"] = static_cast<double>(s.editor.frame.sceneRevision - revision);
}
BENCHMARK(BM_NudgeAndFrame)->Unit(benchmark::kMillisecond);

// The frame step alone in the same scene, the placements moving: every instance extends or
// retracts, so each frame advances every phase and places every instance again.
void BM_FrameStep(benchmark::State& state) {
  Scene s;
  for (Instance& t : testing::arranged(*s.model).module[0].instances) {
    t.type = 30;
    t.endLocation = {t.location[0], t.location[1], 5};
    t.extendRate = t.retractRate = 0.25f;
  }
  s.model->motion.extended = true;
  s.model->motion.endMode = EndMode::reverse;
  for (auto _ : state) frameMove(frameParts(s.editor), 0.016f);
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

// What any change of the drawn vertices costs in the same scene.
void BM_FullRebuild(benchmark::State& state) {
  Scene s;
  for (auto _ : state) buildGeometry(*s.model, s.editor.scene);
}
BENCHMARK(BM_FullRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarim

BENCHMARK_MAIN();

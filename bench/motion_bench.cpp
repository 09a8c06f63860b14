// One frame of motion over a generated assembly of 20,000 instances: hinged parts, sliding parts,
// plain parts and a figure of body parts.

#include <benchmark/benchmark.h>

#include <memory>

#include "equipment/motion.hpp"
#include "maths/maths.hpp"
#include "model/model.hpp"
#include "support/arranged.hpp"

namespace tessarim {
namespace {

// Builds a model whose instances cycle through four type values by i % 4: for example i = 5 gives
// 30, and i = 7 gives 100 + (7 / 4) % 18 = 101.
std::unique_ptr<Model> assembly(int instances) {
  auto model = std::make_unique<Model>();
  testing::arranged(*model).kind = DocumentKind::asmfile;
  testing::arranged(*model).wldfiles = 200;
  for (int i = 0; i < instances; ++i) {
    Instance t;
    const int kind = i % 4;
    t.type = static_cast<std::uint8_t>(kind == 0   ? 0
                                       : kind == 1 ? 30
                                       : kind == 2 ? 34
                                                   : 100 + (i / 4) % 18);
    // Lays instances out 100 to a row, so i = 250 sits at (50, 2, 0), with its end point 5 units
    // higher in z.
    t.location = {static_cast<float>(i % 100), static_cast<float>(i / 100), 0};
    t.endLocation = {t.location[0], t.location[1], 5};
    t.orientation = {0.1f * static_cast<float>(i % 7), 0.2f, 0.3f};
    t.hingeAxis = {0, 0, 1};
    t.hingeOffset = {0.5f, 0, 0};
    t.hingeAngle = 1;
    t.extendRate = t.retractRate = 0.5f;
    // Spreads instances over the 200 modules set above, so 20,000 instances gives 100 per module.
    testing::arranged(*model).module[i % 200].instances.push_back(t);
  }
  model->motion.extended = true;
  model->motion.endMode = EndMode::reverse;
  return model;
}

void motionFrame(benchmark::State& state) {
  // The model is built before the timed loop, so only motionStep is measured.
  auto model = assembly(static_cast<int>(state.range(0)));
  const Matrix view = lookAtRH({0, 0, 50}, {0, 0, 0}, {0, 1, 0});
  double clock = 0;
  Poses poses;
  // The clock advances by the same 0.016 passed as the step, and poses carry over from one frame
  // to the next.
  for (auto _ : state) {
    clock += 0.016;
    benchmark::DoNotOptimize(motionStep(*model, poses, 0.016f, clock, view));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(motionFrame)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarim

BENCHMARK_MAIN();

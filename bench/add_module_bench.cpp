// "Add new module..." bringing a new mesh into a large assembly (200 modules of 2,500 quads with
// 100 instances each: 20,000 instances), the memory its step keeps, and one Undo Edit of it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "bench_editor.hpp"
#include "commands/command_numbers.hpp"
#include "commands/dispatch.hpp"
#include "editor/editor.hpp"
#include "formats/wld.hpp"
#include "model/model.hpp"
#include "model/paths.hpp"
#include "support/arranged.hpp"
#include "wld_mesh.hpp"

namespace tessarim {
namespace {

constexpr int modules = 200;
constexpr int instancesEach = 100;

// The assembly, and the mesh the open dialog chooses in a repository folder of its own.
struct Scene : bench::EditorBench {
  Scene() {
    std::random_device rd;
    root = std::filesystem::temp_directory_path() /
           ("tessarim-add-module-bench-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(root / "meshes");
    std::ofstream(root / "meshes" / "crate.wld", std::ios::binary)
        << formatWld(bench::makeGridModule(11));
    repository = makeRepositoryFolder(root.string());
    ui.chosen = {(root / "meshes" / "crate.wld").string()};

    Document& d = testing::arranged(*model);
    d.kind = DocumentKind::asmfile;
    d.documentPath = "ships\\bench.asm";
    d.wldfiles = modules;
    const Module sheet = bench::makeGridModule(51);
    for (int k = 0; k < modules; ++k) {
      Module& m = d.module[k];
      m = sheet;
      m.filename = "meshes\\part" + std::to_string(k) + ".wld";
      m.instances.resize(instancesEach);
      for (int i = 0; i < instancesEach; ++i)
        m.instances[i].location = {static_cast<float>(k) * 60, static_cast<float>(i) * 60, 0};
    }
    model->selection.currentModule = 0;
    model->selection.currentInstance = 0;
  }
  ~Scene() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  std::filesystem::path root;
};

void BM_AddNewModule(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    if (issueCommand(s.editor, cmd::addModule) != CommandOutcome::done ||
        s.model->document().wldfiles != modules + 1)
      state.SkipWithError("Add new module did not add the mesh");
    state.PauseTiming();
    issueCommand(s.editor, cmd::undoEdit);
    s.editor.history.clear();  // frees the step outside the measured time
    state.ResumeTiming();
  }
  issueCommand(s.editor, cmd::addModule);
  state.counters["modules"] = s.model->document().wldfiles;
  state.counters["stepKB"] = static_cast<double>(s.editor.history.bytes()) / 1024;
  state.counters["boxes"] = s.ui.boxes;
}
BENCHMARK(BM_AddNewModule)->Unit(benchmark::kMillisecond);

void BM_UndoAddNewModule(benchmark::State& state) {
  Scene s;
  bench::measureUndo(state, s.editor, cmd::addModule);
}
BENCHMARK(BM_UndoAddNewModule)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarim

BENCHMARK_MAIN();

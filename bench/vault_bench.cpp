// What the editor adds to one repository command over running git itself: `status` through the
// repository script, with its result files written, read and deleted, against `git status
// --short` started by the same runner. Then the start-up's branch check on a working copy of
// 10,000 committed files and on a small one. Times are by the wall clock, since they are spent
// in child processes.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process_runner.hpp"
#include "repository/vault.hpp"

namespace tessarim {
namespace {

namespace fs = std::filesystem;

// A git working copy of `files` committed small files spread over `folders` folders, with the
// repository script in its ignored temporary folder, as the editor finds one. Removed at exit.
class WorkingCopy {
 public:
  WorkingCopy(int files, int folders) : files_(files) {
    std::random_device rd;
    root_ = fs::temp_directory_path() /
            ("tessarim-vault-bench-" + std::to_string(rd()) + std::to_string(rd()));
    try {
      make(folders);
    } catch (const fs::filesystem_error&) {
      ready_ = false;  // the benchmarks say so; the destructor still clears what was made
    }
  }
  ~WorkingCopy() {
    std::error_code error;
    fs::remove_all(root_, error);
  }
  WorkingCopy(const WorkingCopy&) = delete;
  WorkingCopy& operator=(const WorkingCopy&) = delete;

  bool ready() const { return ready_; }
  int files() const { return files_; }
  std::string folder() const { return root_.string(); }
  std::string tempFolder() const { return (root_ / "temp").string(); }
  SystemProcessRunner& runner() { return runner_; }

 private:
  // The commit would leave 10,000 loose objects to a detached `gc --auto` that runs on behind the
  // benchmarks; packing them first also leaves the copy as a clone would be.
  void make(int folders) {
    fs::create_directories(root_ / "temp");
    fs::copy_file(fs::path{TESSARIM_SHARE} / "vaultbatch.sh", root_ / "temp" / "vaultbatch.sh");
    std::ofstream(root_ / ".gitignore") << "temp/\n";
    for (int f = 0; f < folders; ++f) fs::create_directory(root_ / folderName(f));
    for (int i = 0; i < files_; ++i) {
      std::ofstream(root_ / folderName(i % folders) / ("part" + std::to_string(i) + ".wld"))
          << "2.51 \npart " << i << '\n';
    }
    ready_ = git({"init", "-q", "-b", "master"}) && git({"config", "user.name", "Bench Artist"}) &&
             git({"config", "user.email", "bench@localhost"}) && git({"add", "-A"}) &&
             git({"-c", "gc.auto=0", "commit", "-q", "-m", "Sample content"}) && git({"gc", "-q"});
  }

  static std::string folderName(int f) { return "meshes" + std::to_string(f); }

  bool git(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "git");
    const ProcessOutcome outcome = runner_.run(arguments, root_.string());
    return outcome.started && outcome.exitStatus == 0;
  }

  fs::path root_;
  int files_;
  bool ready_ = false;
  SystemProcessRunner runner_;
};

// Each is made the first time a benchmark asks for it, so a filtered run makes only what it
// measures; both go at exit.
WorkingCopy& smallCopy() {
  static WorkingCopy copy{36, 4};
  return copy;
}

WorkingCopy& largeCopy() {
  static WorkingCopy copy{10'000, 100};
  return copy;
}

void BM_GitStatusDirect(benchmark::State& state) {
  WorkingCopy& copy = smallCopy();
  if (!copy.ready()) {
    state.SkipWithError("the working copy could not be made");
    return;
  }
  const std::vector<std::string> argv{"git", "status", "--short"};
  for (auto _ : state) {
    // A clean copy: git prints nothing, so the terminal stays as it was.
    const ProcessOutcome outcome = copy.runner().run(argv, copy.folder());
    if (!outcome.started || outcome.exitStatus != 0) {
      state.SkipWithError("git status failed");
      break;
    }
  }
  state.counters["files"] = copy.files();
}
BENCHMARK(BM_GitStatusDirect)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VaultStatus(benchmark::State& state) {
  WorkingCopy& copy = smallCopy();
  if (!copy.ready()) {
    state.SkipWithError("the working copy could not be made");
    return;
  }
  for (auto _ : state) {
    const VaultRun run = runVault(copy.runner(), copy.folder(), copy.tempFolder(), "status");
    // Empty text as well as level 0: both sides must have found the same clean copy.
    if (!run.started || !run.result.read || run.result.level != 0 || !run.result.output.empty()) {
      state.SkipWithError("the script's status did not report a clean working copy");
      break;
    }
  }
  state.counters["files"] = copy.files();
}
BENCHMARK(BM_VaultStatus)->Unit(benchmark::kMillisecond)->UseRealTime();

// The start-up takes the line starting with '*'.
bool onMaster(const VaultRun& run) {
  if (!run.started || !run.result.read || run.result.level != 0) return false;
  std::string_view rest = run.result.output;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    if (line.starts_with('*')) return line == "* master";
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  return false;
}

void branchCheck(benchmark::State& state, WorkingCopy& copy) {
  if (!copy.ready()) {
    state.SkipWithError("the working copy could not be made");
    return;
  }
  for (auto _ : state) {
    if (!onMaster(runVault(copy.runner(), copy.folder(), copy.tempFolder(), "branch"))) {
      state.SkipWithError("the script's branch did not name \"* master\"");
      break;
    }
  }
  state.counters["files"] = copy.files();
}

void BM_StartUpBranchCheck_36Files(benchmark::State& state) {
  branchCheck(state, smallCopy());
}
BENCHMARK(BM_StartUpBranchCheck_36Files)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartUpBranchCheck_10000Files(benchmark::State& state) {
  branchCheck(state, largeCopy());
}
BENCHMARK(BM_StartUpBranchCheck_10000Files)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tessarim

BENCHMARK_MAIN();

// Feeds arbitrary bytes to the reading of an assembly's or city's mesh names, which the
// repository's file commands use to find and rewrite the documents naming moved meshes.
// Beyond the sanitizers' checks: every name line found lies inside the text on one line, and a
// rewrite changes the name lines alone, leaving every other byte where it was.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/mesh_references.hpp"
#include "model/paths.hpp"

namespace {

using namespace tessarim;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "broken invariant: %s\n", what);
  __builtin_trap();
}

// The text without its name lines: what a rewrite must keep.
std::string besideNames(std::string_view text, const std::vector<MeshNameLine>& lines) {
  std::string kept;
  std::size_t at = 0;
  for (const MeshNameLine& line : lines) {
    kept.append(text.substr(at, line.offset - at));
    at = line.offset + line.length;
  }
  kept.append(text.substr(at));
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const RepositoryFolder repository = makeRepositoryFolder("/studio/repo/");
  const std::string_view text{reinterpret_cast<const char*>(data), size};
  const std::vector<MeshNameLine> lines = meshNameLines(text, repository);
  std::size_t after = 0;
  for (const MeshNameLine& line : lines) {
    require(line.offset >= after, "name lines in file order");
    require(line.offset <= size && line.length <= size - line.offset, "name line inside the text");
    require(text.substr(line.offset, line.length).find('\n') == std::string_view::npos,
            "name line on one line");
    after = line.offset + line.length;
  }
  if (lines.empty()) return 0;

  // The first entry's mesh moves; a folder move covers the names beside it too.
  const std::string& first = lines.front().name;
  std::vector<PathChange> changes{{first, "moved\\mesh.wld", false}};
  if (const std::size_t slash = first.rfind('\\'); slash != std::string::npos && slash > 0)
    changes.push_back({first.substr(0, slash), "elsewhere", true});
  const std::optional<std::string> renamed = renameMeshEntries(text, repository, changes);
  require(namesChangedPath(text, repository, changes), "the first entry's name is covered");
  if (!renamed) return 0;
  const std::vector<MeshNameLine> again = meshNameLines(*renamed, repository);
  require(again.size() == lines.size(), "the same entries after a rewrite");
  require(besideNames(*renamed, again) == besideNames(text, lines),
          "a rewrite keeps every byte beside the names");
  return 0;
}

#include "formats/mesh_references.hpp"

#include <cmath>
#include <cstdint>

#include "formats/instance_lines.hpp"
#include "formats/text_scanner.hpp"
#include "model/records.hpp"
#include "model/text_compare.hpp"

namespace tessarim {
namespace {

constexpr std::size_t nameLineBuffer = 261;  // as the assembly reader takes a name line
// The longest name written into a name line: room is kept for a line end of two characters.
constexpr std::size_t maxNameLine = nameLineBuffer - 2;

bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && equalIgnoringCase(text.substr(text.size() - end.size()), end);
}

}  // namespace

// The same steps as the assembly reader's header and entries, over the raw bytes so that each
// name line's place in the file is known.
std::vector<MeshNameLine> meshNameLines(std::string_view text, const RepositoryFolder& repository) {
  std::vector<MeshNameLine> lines;
  TextScanner in{text};
  std::string word;
  in.scan("%99s", &word);
  const bool city = equalIgnoringCase(word, "CTY");
  if (!city && !equalIgnoringCase(word, "ASM")) return lines;
  float v = 0;
  in.scan(" %f ,", &v);
  if (!std::isfinite(v)) v = 0;
  if (v < 2.0f) {
    if (city) return lines;  // the reader refuses such a city
    std::int32_t ignored = 0;
    for (int i = 0; i < 4; ++i) in.scan("%d ,", &ignored);
  }
  std::int16_t count = 0;
  in.scan(" %hd ,", &count);
  for (int entry = 0; entry < count && !in.ranOut(); ++entry) {
    const std::uint64_t before = in.remaining();
    in.skipWhitespace();
    bool lineEnded = false;
    const auto line = in.readLine(nameLineBuffer, &lineEnded);
    // A line the reader cuts (too long, or at the end of the file) names no file as written.
    if (!line || !lineEnded) break;
    MeshNameLine& found = lines.emplace_back();
    found.offset = static_cast<std::size_t>(line->data() - text.data());
    found.length = line->size();
    found.name = std::string{*line};
    found.versionOne = v < 2.0f;
    if (found.versionOne) found.name += ".WLD";
    makeRelative(repository, found.name);

    std::int32_t instances = 0;
    in.scan(" %d ,", &instances);
    if (in.ranOut()) {
      lines.pop_back();  // the reader keeps no entry whose count is cut short
      break;
    }
    for (std::int32_t i = 0; i < instances && !in.ranOut(); ++i) {
      const std::uint64_t start = in.remaining();
      Instance instance;
      bool cleaned = false;
      if (city) {
        readCityInstance(in, v, instance, cleaned);
      } else if (!readAssemblyInstance(in, v, instance, cleaned)) {
        return lines;  // the reader refuses the document here
      }
      if (in.remaining() == start) break;
    }
    if (in.remaining() == before) break;
  }
  return lines;
}

std::optional<std::string> changedName(std::string_view name, std::span<const PathChange> changes) {
  for (const PathChange& change : changes) {
    if (!change.folder) {
      if (equalIgnoringCase(name, change.from)) return change.to;
      continue;
    }
    const std::size_t n = change.from.size();
    if (name.size() > n && name[n] == '\\' && equalIgnoringCase(name.substr(0, n), change.from)) {
      return change.to.empty() ? std::string{} : change.to + std::string{name.substr(n)};
    }
  }
  return std::nullopt;
}

bool namesChangedPath(std::string_view text, const RepositoryFolder& repository,
                      std::span<const PathChange> changes) {
  for (const MeshNameLine& line : meshNameLines(text, repository)) {
    if (changedName(line.name, changes)) return true;
  }
  return false;
}

std::optional<std::string> renameMeshEntries(std::string_view text,
                                             const RepositoryFolder& repository,
                                             std::span<const PathChange> changes) {
  std::string out;
  std::size_t copied = 0;
  bool changed = false;
  for (const MeshNameLine& line : meshNameLines(text, repository)) {
    std::optional<std::string> renamed = changedName(line.name, changes);
    if (!renamed || renamed->empty()) continue;
    if (line.versionOne) {
      // The file adds the extension itself: a new name without it cannot be written there.
      if (!endsWithIgnoringCase(*renamed, ".wld")) continue;
      renamed->resize(renamed->size() - 4);
    }
    // A longer line than the reader takes would be read as two fields, the rest of the file
    // with them: such a name cannot be written there.
    if (renamed->size() > maxNameLine) continue;
    out.append(text.substr(copied, line.offset - copied));
    out.append(*renamed);
    copied = line.offset + line.length;
    changed = true;
  }
  if (!changed) return std::nullopt;
  out.append(text.substr(copied));
  return out;
}

}  // namespace tessarim

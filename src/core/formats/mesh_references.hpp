#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/paths.hpp"

namespace tessarim {

// A mesh entry's name line of an assembly or city text: where it lies in the text (without its
// line end) and the name as the reader takes it, stored form relative to the repository.
struct MeshNameLine {
  std::size_t offset = 0;
  std::size_t length = 0;
  std::string name;
  bool versionOne = false;  // a file before 2.0: the line lacks the ".WLD" the name ends in
};

// The name lines of the mesh entries the assembly reader would read from text, in file order;
// none for a text that is neither an assembly nor a city. The text is read as the reader reads
// it (header, entries with their instances) and no further.
std::vector<MeshNameLine> meshNameLines(std::string_view text, const RepositoryFolder& repository);

// A path of the repository that a command deletes or moves: a file, or a folder with all it
// holds. Stored form relative to the repository; `to` is empty for a deletion.
struct PathChange {
  std::string from;
  std::string to;
  bool folder = false;
};

// The name a stored name gets from the first change that covers it (letter case ignored; the
// part of a name below a changed folder is kept as written); nothing when no change covers it.
// A covered name of a deletion comes back empty.
std::optional<std::string> changedName(std::string_view name, std::span<const PathChange> changes);

// Whether some mesh entry of text names a path the changes cover.
bool namesChangedPath(std::string_view text, const RepositoryFolder& repository,
                      std::span<const PathChange> changes);

// text with every mesh entry name the changes cover replaced by its new name, every other byte
// as it was; nothing when no name changed.
std::optional<std::string> renameMeshEntries(std::string_view text,
                                             const RepositoryFolder& repository,
                                             std::span<const PathChange> changes);

}  // namespace tessarim

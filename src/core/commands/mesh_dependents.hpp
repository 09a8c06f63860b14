#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/mesh_references.hpp"

namespace tessarim {

struct Editor;

// The documents that may name files of the folders, by the listing script of the temporary
// folder run once per folder: full host paths, each once. Nothing, after the failure is told,
// when a listing cannot be made; `caption` names what runs meanwhile.
std::optional<std::vector<std::string>> documentsNaming(Editor& editor,
                                                        const std::vector<std::string>& folders,
                                                        std::string_view caption);

// Those of the candidates whose mesh entries really name a path the changes cover.
std::vector<std::string> dependents(const Editor& editor,
                                    const std::vector<std::string>& candidates,
                                    std::span<const PathChange> changes);

// Host paths laid out for a message: one repository-relative name per line.
std::string layOut(const Editor& editor, const std::vector<std::string>& hostPaths);

// The stored, repository-relative name of a host path; a path outside the repository keeps its
// whole name.
std::string storedName(const Editor& editor, std::string hostPath);

// Where a file is after the changes (a document that moved with a folder, say).
std::string placeAfter(const Editor& editor, const std::string& hostPath,
                       std::span<const PathChange> changes);

// For a rename or move, before anything changes: whether documents that name the moved meshes
// should follow them. Their host paths when the user says so, none when there are none or the
// user says no; nothing when the user cancels.
std::optional<std::vector<std::string>> askToFollow(Editor& editor,
                                                    const std::vector<std::string>& documents);

// After the move: each document (found where the changes took it) gets the new names, and the
// ones updated are told. False after telling the first that could not be written.
bool followMoves(Editor& editor, const std::vector<std::string>& documents,
                 std::span<const PathChange> changes);

}  // namespace tessarim

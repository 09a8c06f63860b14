/*
 * Finds the documents that name meshes being moved and rewrites their entries to the new names.
 * documentsNaming gathers candidates by running the affected-files listing over each folder;
 * dependents keeps those whose text names a changed path; askToFollow lets the user choose;
 * followMoves then rewrites each one at the place it has after the move. Names shown to the user
 * are made relative to the repository by storedName.
 */
#include "commands/mesh_dependents.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "commands/repository_steps.hpp"
#include "editor/editor.hpp"
#include "formats/file_replacement.hpp"
#include "formats/text_writer.hpp"
#include "model/paths.hpp"
#include "repository/affected_files.hpp"

namespace tessarim {
namespace {

// A document's bytes; nothing, with the errno value, when it cannot be read. Only a regular file
// is opened: a pipe in a document's place would never end.
std::optional<std::string> readBytes(const std::string& hostPath, int& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(hostPath, ec)) {
    // When the check fails without an error code, EISDIR is reported.
    error = ec ? ec.value() : EISDIR;
    return std::nullopt;
  }
  std::FILE* file = std::fopen(hostPath.c_str(), "rb");
  if (!file) {
    error = errno;
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  // fread returns 0 both at end of file and on error, so ferror tells them apart; a read error
  // becomes EIO.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    error = EIO;
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::optional<std::vector<std::string>> documentsNaming(Editor& editor,
                                                        const std::vector<std::string>& folders,
                                                        std::string_view caption) {
  Session& s = editor.session;
  std::vector<std::string> documents;
  for (const std::string& folder : folders) {
    AffectedFiles listing;
    // While the window keeps drawing, the timer must not read files the script is reading.
    const bool wasBusy = std::exchange(editor.window.busy, true);
    s.ui.whileWaiting(
        caption, [&] { listing = listAffectedFiles(s.processes, editor.user.tempPath, folder); });
    editor.window.busy = wasBusy;
    // Either failure, the listing not starting or its list not opening, abandons every folder,
    // including ones already listed.
    if (!listing.started) {
      tell(editor,
           formatText("Error %x getting the directory of potentially affected files...",
                      listing.error),
           "Failed!", MessageIcon::error);
      return std::nullopt;
    }
    if (!listing.listed) {
      tell(editor, "There was an error opening the list of potentially affected files...",
           "Failed!", MessageIcon::error);
      return std::nullopt;
    }
    // Paths are merged in order of first appearance; one named from two folders is kept once.
    for (std::string& path : listing.paths) {
      if (std::find(documents.begin(), documents.end(), path) == documents.end())
        documents.push_back(std::move(path));
    }
  }
  return documents;
}

std::vector<std::string> dependents(const Editor& editor,
                                    const std::vector<std::string>& candidates,
                                    std::span<const PathChange> changes) {
  std::vector<std::string> found;
  for (const std::string& candidate : candidates) {
    int error = 0;
    const std::optional<std::string> text = readBytes(candidate, error);
    // A candidate that cannot be read is left out without a message.
    if (text && namesChangedPath(*text, editor.session.repository, changes))
      found.push_back(candidate);
  }
  return found;
}

std::string storedName(const Editor& editor, std::string hostPath) {
  // makeRelative rewrites the copy in place, which is why hostPath is taken by value.
  makeRelative(editor.session.repository, hostPath);
  return hostPath;
}

std::string layOut(const Editor& editor, const std::vector<std::string>& hostPaths) {
  std::string text;
  for (const std::string& path : hostPaths) {
    // One name per line, with no newline after the last.
    if (!text.empty()) text += '\n';
    text += storedName(editor, path);
  }
  return text;
}

std::string placeAfter(const Editor& editor, const std::string& hostPath,
                       std::span<const PathChange> changes) {
  const std::string name = storedName(editor, hostPath);
  // A name still absolute after makeRelative keeps its host path, as does one with no change or an
  // empty new name.
  if (isAbsoluteName(name)) return hostPath;
  const std::optional<std::string> moved = changedName(name, changes);
  if (!moved || moved->empty()) return hostPath;
  return hostPathOf(editor.session.repository, *moved);
}

std::optional<std::vector<std::string>> askToFollow(Editor& editor,
                                                    const std::vector<std::string>& documents) {
  if (documents.empty()) return documents;
  const MessageAnswer answer = editor.session.ui.messageBox(
      formatText("The following files name the meshes you are moving...\n\n%s\n\nDo you want to "
                 "update them to the new names?",
                 layOut(editor, documents)),
      "Dependencies Found!", MessageIcon::question, MessageButtons::yesNoCancel);
  // Yes follows every document, No gives an empty list so nothing is followed, and any other
  // answer gives nothing.
  if (answer == MessageAnswer::yes) return documents;
  if (answer == MessageAnswer::no) return std::vector<std::string>{};
  return std::nullopt;
}

bool followMoves(Editor& editor, const std::vector<std::string>& documents,
                 std::span<const PathChange> changes) {
  const RepositoryFolder& repository = editor.session.repository;
  std::vector<std::string> updated;
  for (const std::string& document : documents) {
    const std::string place = placeAfter(editor, document, changes);
    int readError = 0;
    const std::optional<std::string> text = readBytes(place, readError);
    std::string error = text ? std::string{} : systemErrorText(readError);
    if (text) {
      const std::optional<std::string> renamed = renameMeshEntries(*text, repository, changes);
      // A file for which renameMeshEntries gives nothing is skipped: it is reported neither as
      // updated nor as failed.
      if (!renamed) continue;
      error = writeFileAtomically(place, *renamed, &repository);
    }
    if (!error.empty()) {
      tell(editor,
           formatText("%s while updating the following file...\n\n%s", error,
                      storedName(editor, place)),
           "Failed!", MessageIcon::error);
      // Stops at the first failure; files already written stay written and are not reported.
      return false;
    }
    updated.push_back(place);
  }
  if (!updated.empty()) {
    tell(editor,
         formatText("The following dependencies were updated...\n\n%S", layOut(editor, updated)),
         "Done!", MessageIcon::information);
  }
  return true;
}

}  // namespace tessarim

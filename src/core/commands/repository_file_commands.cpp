/*
 * Deletes, renames and moves files and folders in the repository folder, then stages the result
 * with add -A. Each command first picks paths in the UI and describes them as PathChange records,
 * holding the stored old name, the new name (empty for a delete) and whether the path is a folder.
 * It then finds the documents that name those paths and asks the user about them before anything
 * on disk changes. File moves go through the repository script's rename step; the other commands
 * change the disk directly. Renames and moves then pass the chosen documents and the changes to
 * followMoves before staging. A failure at any step shows a message and skips the later steps, and
 * every command returns true.
 */
#include "commands/repository_file_commands.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "commands/mesh_dependents.hpp"
#include "commands/repository_steps.hpp"
#include "editor/editor.hpp"
#include "formats/file_replacement.hpp"
#include "formats/mesh_references.hpp"
#include "formats/text_writer.hpp"
#include "model/paths.hpp"
#include "model/text_compare.hpp"
#include "platform/ui.hpp"

namespace tessarim {
namespace {

namespace fs = std::filesystem;

// A lone "/" is kept. For example, "a/b//" becomes "a/b".
std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// For example, "a/b/c" gives "a/b", "c" gives "." and "/c" gives "/".
std::string parentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// For example, "a/b/c" gives "c"; a path without a slash is returned whole.
std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// symlink_status makes a dangling link count as existing, so nothing is placed over it. An error
// from the lookup counts as not existing.
bool exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// The folders the files lie in, each once, for the listing script.
std::vector<std::string> foldersOf(const std::vector<std::string>& files) {
  // A linear search keeps the first-seen order. For example, a/x, a/y and b/z give a and b.
  std::vector<std::string> folders;
  for (const std::string& file : files) {
    std::string folder = parentOf(file);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(std::move(folder));
  }
  return folders;
}

// How the repository script takes a path: relative to the repository folder, host separators.
std::string scriptPath(const Editor& editor, const std::string& hostPath) {
  return toHostForm(storedName(editor, hostPath));
}

// A target folder may be made new in the picker; a source folder is one that exists.
std::string pickFolder(Editor& editor, std::string_view title, bool target = false) {
  Session& s = editor.session;
  const std::vector<std::string> chosen = s.ui.selectPaths(
      PathRequest{PathKind::folder, std::string{title}, {}, s.repository.host, target});
  // Only the first chosen path is used. Cancelling gives an empty string, which every caller takes
  // as a reason to stop.
  return chosen.empty() ? std::string{} : withoutTrailingSlash(chosen.front());
}

std::vector<std::string> pickFiles(Editor& editor, std::string_view title,
                                   std::string_view filterDescription) {
  Session& s = editor.session;
  return s.ui.selectPaths(PathRequest{PathKind::existingFiles, std::string{title},
                                      FileFilter{std::string{filterDescription}, "*"},
                                      s.repository.host});
}

// Renames without replacing whatever the target holds (POSIX rename would take the place of a
// file or an empty folder there): 0 or the errno value.
int renameOnly(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  // RENAME_NOREPLACE makes the kernel refuse an existing target in the same call as the rename.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Some file systems cannot promise it: checked by hand below.
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // Fallback when no-replace is not available: an existing target is refused with EEXIST before
  // the plain rename runs.
  if (exists(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// The add -A step after a change that succeeded; false after telling a failure.
bool stage(Editor& editor) {
  constexpr std::string_view caption = "View Local Changes";
  // The same add -A step as View Local Changes. Its failures are told here, so callers just stop
  // when it returns false.
  const std::optional<VaultResult> r = runStep(editor, caption, "addremove", "add", {"-A"});
  if (!r) return false;
  if (r->level != 0) {
    unexpected(editor, caption, r->level);
    return false;
  }
  return true;
}

// For a delete: true when no document names what goes, or the user goes on all the same.
bool mayDelete(Editor& editor, const std::vector<std::string>& documents,
               std::string_view question) {
  // With no dependent documents, the delete goes ahead without a question.
  if (documents.empty()) return true;
  // The question is a format whose one %s receives layOut's listing of the documents.
  return editor.session.ui.messageBox(formatText(question, layOut(editor, documents)),
                                      "Dependencies Found!", MessageIcon::warning,
                                      MessageButtons::yesNo) == MessageAnswer::yes;
}

// Those of the candidates that name what a rename or move changes and should follow it; nothing
// when the user cancels. A name leading out of the repository is never written into a document.
std::optional<std::vector<std::string>> followersAmong(Editor& editor,
                                                       const std::vector<std::string>& candidates,
                                                       const std::vector<PathChange>& changes) {
  // An empty list, unlike nullopt, still lets the change go ahead; it only means no document
  // follows. For example, a target on another drive is absolute, so nothing is rewritten.
  for (const PathChange& change : changes) {
    if (isAbsoluteName(change.to)) return std::vector<std::string>{};
  }
  return askToFollow(editor, dependents(editor, candidates, changes));
}

// The same, the candidates listed for the folders first; nothing also when the listing fails.
std::optional<std::vector<std::string>> followers(Editor& editor,
                                                  const std::vector<std::string>& folders,
                                                  const std::vector<PathChange>& changes,
                                                  std::string_view caption) {
  // nullopt here means the listing of the folders failed, and the caller stops.
  const auto candidates = documentsNaming(editor, folders, caption);
  if (!candidates) return std::nullopt;
  return followersAmong(editor, *candidates, changes);
}

void tellDone(Editor& editor, std::string_view format, const std::string& from,
              const std::string& to) {
  tell(editor, formatText(format, from, to), "Done!", MessageIcon::information);
}

}  // namespace

bool deleteFiles(Editor& editor, const Command&) {
  const std::vector<std::string> files =
      pickFiles(editor, "Select Files to Delete", "All Files (*.*)");
  if (files.empty()) return true;
  std::vector<PathChange> changes;
  // A delete has an empty new name and is never a folder.
  for (const std::string& file : files) changes.push_back({storedName(editor, file), {}, false});
  auto candidates = documentsNaming(editor, foldersOf(files), "Delete Files");
  if (!candidates) return true;
  // A document deleted with the meshes it names leaves nothing behind to break.
  std::erase_if(*candidates, [&](const std::string& document) {
    return std::find(files.begin(), files.end(), document) != files.end();
  });
  if (!mayDelete(editor, dependents(editor, *candidates, changes),
                 "The files you selected are referenced in the following...\n\n%s\n\nDo you want "
                 "to continue with the delete request?"))
    return true;

  for (const std::string& file : files) {
    // A file's own permission bits do not keep it from being removed here (its folder's do), so
    // a read-only file goes as any other.
    if (::unlink(file.c_str()) != 0) {
      const int error = errno;
      tell(editor,
           formatText("%s while removing the following file...\n\n%s", systemErrorText(error),
                      storedName(editor, file)),
           "Failed!", MessageIcon::error);
      return true;
    }
  }
  if (!stage(editor)) return true;
  tell(editor, "Successfully removed the selected file(s)", "Delete Finished",
       MessageIcon::information);
  return true;
}

bool deleteFolder(Editor& editor, const Command&) {
  const std::string folder = pickFolder(editor, "Select Folder to Delete");
  if (folder.empty()) return true;
  auto candidates = documentsNaming(editor, {folder}, "Delete Folder");
  if (!candidates) return true;
  // Documents inside the folder go with it.
  std::erase_if(*candidates,
                [&](const std::string& document) { return document.starts_with(folder + "/"); });
  const std::vector<PathChange> changes{{storedName(editor, folder), {}, true}};
  if (!mayDelete(editor, dependents(editor, *candidates, changes),
                 "The file(s) you selected is/are referenced in the following...\n\n%s\n\nDo you "
                 "want to continue with the delete request?"))
    return true;

  // The folder goes to the trash rather than being removed outright. A nonzero result is the error
  // shown.
  if (const int error = editor.session.ui.moveToTrash(folder); error != 0) {
    tell(editor,
         formatText("Error %x when trying to remove the folder!\n\nThis was removed from the "
                    "repository successfully.  You must manually delete it ASAP.",
                    error),
         "Delete Failed", MessageIcon::error);
    return true;
  }
  if (!stage(editor)) return true;
  tell(editor, formatText("Successfully removed the folder...\n\n%S", folder), "Delete Finished",
       MessageIcon::information);
  return true;
}

bool renameFile(Editor& editor, const Command&) {
  constexpr std::string_view caption = "Rename Failed";
  Session& s = editor.session;
  const std::vector<std::string> chosen =
      s.ui.openFile(FileFilter{"All Files (*.*)", "*.*"}, s.repository.host, false);
  if (chosen.empty()) return true;
  const std::string source = chosen.front();
  // The last three characters of the source become the filter. For example, "rock.mdl" gives
  // "mdl"; names of three characters or fewer are used whole.
  const std::string extension =
      source.substr(source.size() - std::min<std::size_t>(3, source.size()));
  const std::vector<std::string> named = s.ui.selectPaths(
      PathRequest{PathKind::newFile, "Enter the New Filename",
                  FileFilter{formatText("Source File Type (*.%S)", extension), "*." + extension},
                  s.repository.host});
  if (named.empty()) return true;
  const std::string target = named.front();
  // A target equal to the source but for letter case counts as no change, and nothing is done.
  if (equalIgnoringCase(target, source)) return true;
  // Refused before any document is looked at or any question is asked.
  if (exists(target)) {
    tell(editor,
         formatText("The target file already exists...\n\n%s\n\nThe file was not renamed.", target),
         caption, MessageIcon::error);
    return true;
  }

  const std::vector<PathChange> changes{
      {storedName(editor, source), storedName(editor, target), false}};
  // The candidates are the documents that name paths in the source's folder.
  const auto following = followers(editor, {parentOf(source)}, changes, "Rename File");
  if (!following) return true;
  // Called only after the user has answered about the followers. It still refuses a target that
  // exists by now.
  if (const int error = renameOnly(source, target); error != 0) {
    tell(
        editor,
        formatText("Error %x when trying to rename the file!\n\n%s", error, systemErrorText(error)),
        caption, MessageIcon::error);
    return true;
  }
  // If either step returns false, the command stops before the success message.
  if (!followMoves(editor, *following, changes) || !stage(editor)) return true;
  tellDone(editor, "Successfully renamed the selected supported file from...\n\n%s\n\nto...\n\n%s",
           source, target);
  return true;
}

bool renameFolder(Editor& editor, const Command&) {
  constexpr std::string_view caption = "Rename Failed";
  const std::string source = pickFolder(editor, "Select Source Folder");
  if (source.empty()) return true;
  auto candidates = documentsNaming(editor, {source}, "Rename Folder");
  if (!candidates) return true;
  const std::optional<std::string> name = editor.session.ui.renameFolderDialog();
  if (!name || name->empty()) return true;
  // The new name is a sibling's: a path in it would take the folder elsewhere.
  if (name->find('/') != std::string::npos || *name == "." || *name == "..") {
    tell(editor, formatText("Error %x when trying to rename the folder!", EINVAL), caption,
         MessageIcon::error);
    return true;
  }
  // For example, source "/r/old" with the name "new" gives "/r/new".
  const std::string target = parentOf(source) + "/" + *name;
  if (target == source) return true;
  std::error_code error;
  // An existing empty folder at the target is allowed and removed just before the rename; a folder
  // that is not empty is refused here.
  const bool targetIsFolder = fs::is_directory(fs::symlink_status(target, error));
  if (targetIsFolder && !fs::is_empty(target, error)) {
    tell(editor, "Target directory must be empty!", "_wrmdir Failed", MessageIcon::error);
    return true;
  }

  const std::vector<PathChange> changes{
      {storedName(editor, source), storedName(editor, target), true}};
  // Documents inside the folder move with it and may name its meshes too.
  const auto following = followersAmong(editor, *candidates, changes);
  if (!following) return true;
  // The empty target goes only after the user has agreed, and it must go because renameOnly
  // refuses any existing target.
  if (targetIsFolder && ::rmdir(target.c_str()) != 0) {
    tell(editor, "Target directory must be empty!", "_wrmdir Failed", MessageIcon::error);
    return true;
  }
  if (const int failed = renameOnly(source, target); failed != 0) {
    tell(editor, formatText("Error %x when trying to rename the folder!", failed), caption,
         MessageIcon::error);
    return true;
  }
  if (!followMoves(editor, *following, changes) || !stage(editor)) return true;
  tellDone(editor, "Successfully renamed the selected supported file from...\n\n%s\n\nto...\n\n%s",
           source, target);
  return true;
}

bool moveFiles(Editor& editor, const Command&) {
  constexpr std::string_view caption = "Move Files";
  const std::vector<std::string> files =
      pickFiles(editor, "Select File(s) to Move", "All files (*.*)");
  if (files.empty()) return true;
  // Passing true lets the user make the target folder new in the picker.
  const std::string targetFolder = pickFolder(editor, "Select New Folder for File(s)", true);
  if (targetFolder.empty()) return true;

  std::vector<PathChange> changes;
  for (const std::string& file : files) {
    // Each file keeps its own name inside the target folder.
    changes.push_back(
        {storedName(editor, file), storedName(editor, targetFolder + "/" + nameOf(file)), false});
  }
  const auto following = followers(editor, foldersOf(files), changes, caption);
  if (!following) return true;

  // Moves each file with the script's rename step, one at a time. The first failure stops the
  // loop; files already moved stay moved, and followMoves and staging are skipped.
  for (const std::string& file : files) {
    const std::string source = scriptPath(editor, file);
    const std::string target = scriptPath(editor, targetFolder + "/" + nameOf(file));
    const VaultRun run = runWaiting(editor, caption, "rename", {source, target, "--verbose"});
    if (!run.started) {
      tell(editor,
           formatText("Could not spawn Vault process: rename \"%x\" \"%s\"\n\n%s", run.error,
                      source, target),
           caption, MessageIcon::error);
      return true;
    }
    if (!run.result.read) {
      tell(editor, run.result.failure, "VaultParseResult", MessageIcon::error);
      return true;
    }
    if (run.result.level != 0) {
      unexpected(editor, caption, run.result.level);
      return true;
    }
    // A move that says anything did not go as it should.
    if (!run.result.output.empty()) {
      tell(editor, run.result.output, caption, MessageIcon::information);
      return true;
    }
  }
  if (!followMoves(editor, *following, changes) || !stage(editor)) return true;
  tellDone(editor, "Successfully moved the selected file(s) from...\n\n%s\n\nto...\n\n%s",
           parentOf(files.front()), targetFolder);
  return true;
}

bool moveFolder(Editor& editor, const Command&) {
  const std::string source = pickFolder(editor, "Select Source Folder");
  if (source.empty()) return true;
  auto candidates = documentsNaming(editor, {source}, "Move Folder");
  if (!candidates) return true;
  const std::string targetFolder = pickFolder(editor, "Select Target Folder", true);
  if (targetFolder.empty()) return true;
  // The folder goes into the chosen one, as files do.
  const std::string target = targetFolder + "/" + nameOf(source);
  int refused = 0;
  // A target equal to the source or inside it is refused. The "/" keeps "/r/a2" from counting as
  // inside "/r/a".
  if (targetFolder == source || targetFolder.starts_with(source + "/"))
    refused = EINVAL;  // into itself
  else if (exists(target))
    refused = EEXIST;
  const std::vector<PathChange> changes{
      {storedName(editor, source), storedName(editor, target), true}};
  std::optional<std::vector<std::string>> following;
  // The followers question and the rename happen only when no check refused. refused then carries
  // either a check's error or renameOnly's.
  if (!refused) {
    following = followersAmong(editor, *candidates, changes);
    if (!following) return true;
    refused = renameOnly(source, target);
  }
  if (refused) {
    tell(editor,
         formatText("Error %x when trying to move the folder back!\n\nThis may be because the "
                    "folder was not successfully moved in the repository.",
                    refused),
         "Move Failed", MessageIcon::error);
    return true;
  }
  // following is always set here, because reaching this line requires the branch above to have run
  // with refused still 0.
  if (!followMoves(editor, *following, changes) || !stage(editor)) return true;
  tellDone(editor, "Successfully moved the selected supported file from...\n\n%s\n\nto...\n\n%s",
           source, target);
  return true;
}

}  // namespace tessarim

/*
 * Runs the REPOSITORY menu's git commands through the repository script and reports each outcome
 * in a message box. Most handlers call runStep, which gives an empty optional when there is no
 * result to look at; otherwise the handler picks a message from the result's level, which is the
 * exit code, and from its output text. At start-up, vaultInitialize calls runWaiting directly,
 * checks each failure itself and stores the line that marks the current branch. The history,
 * difference and annotation commands share fileCommand. Every handler that takes a Command returns
 * true, so a failure only ever leads to a message.
 */
#include "commands/repository_commands.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_table.hpp"
#include "commands/menu_context.hpp"
#include "commands/repository_steps.hpp"
#include "editor/editor.hpp"
#include "editor/lifecycle.hpp"
#include "formats/text_writer.hpp"
#include "model/model.hpp"
#include "model/paths.hpp"
#include "platform/settings_store.hpp"
#include "platform/ui.hpp"
#include "repository/vault.hpp"

namespace tessarim {
namespace {

// Shows the text when it says more than a line end, otherwise the quiet message.
void showOrSay(Editor& editor, const VaultResult& r, std::string_view caption,
               std::string_view quiet) {
  // More than two characters shows the output. An output of two characters or fewer, such as a
  // bare line end, shows the quiet message instead.
  tell(editor, r.output.size() > 2 ? std::string_view{r.output} : quiet, caption,
       MessageIcon::information);
}

// What is waiting to come in or go out: nothing (level 1, or no text whatever the level) has its
// own message; otherwise the list.
void showWaiting(Editor& editor, const VaultResult& r, std::string_view caption,
                 std::string_view nothing, MessageIcon nothingIcon) {
  // Level 1 is tested before the nonzero branch, so it counts as nothing waiting rather than as an
  // unexpected exit. Empty output also gives the nothing message, whatever the level, even an
  // error level.
  if (r.level == 1 || r.output.empty()) {
    tell(editor, nothing, caption, nothingIcon);
  } else if (r.level != 0) {
    unexpected(editor, caption, r.level);
  } else {
    tell(editor, r.output, caption, MessageIcon::information);
  }
}

// The file the history, difference and annotation commands are about: the current module's,
// else the open document's; as git names it, relative to the repository folder.
std::optional<std::string> currentFile(const Editor& editor) {
  const Model& model = editor.model();
  const Document& d = model.document();
  const int m = model.selection.currentModule;
  // A module index from 0 up to wldfiles minus one picks that module's file. Any other index, such
  // as -1 when no module is selected, falls back to the document's path.
  std::string name = m >= 0 && m < d.wldfiles ? d.module[m].filename : d.documentPath;
  // With neither name set there is no file to ask about, and the callers then return without a
  // message.
  if (name.empty()) return std::nullopt;
  // Rewrites name in place so that it is relative to the repository folder, before the separators
  // are turned into host form.
  makeRelative(editor.session.repository, name);
  return toHostForm(name);
}

// The arguments are taken by value so the file can be appended. The "--" before it makes git read
// it as a path and never as an option or revision. upToDateWhenEmpty chooses between an up-to-date
// message and showing the empty text.
bool fileCommand(Editor& editor, std::string_view caption, std::string_view command,
                 std::vector<std::string> arguments, bool upToDateWhenEmpty) {
  auto file = currentFile(editor);
  if (!file) return true;
  arguments.push_back("--");
  arguments.push_back(*file);
  // The third argument is the same label "log" for all three commands; only the git command and
  // its arguments differ.
  auto r = runStep(editor, caption, "log", command, arguments);
  if (!r) return true;
  if (r->level != 0) {
    unexpected(editor, caption, r->level);
  } else if (r->output.empty() && upToDateWhenEmpty) {
    tell(editor, "File is up-to-date!", caption, MessageIcon::information);
  } else {
    tell(editor, r->output, caption, MessageIcon::information);
  }
  return true;
}

}  // namespace

bool vaultInitialize(Editor& editor) {
  constexpr std::string_view caption = "VaultInitialize";
  Ui& ui = editor.session.ui;
  // Checked before anything runs. commitLocalChanges later builds its message file's path in this
  // folder.
  if (editor.user.tempPath.empty()) {
    ui.message("Could not find TempPath registry entry value!", "Tessarim", MessageIcon::error);
    return false;
  }
  const VaultRun run = runWaiting(editor, caption, "branch");
  if (!run.started) {
    std::error_code error;
    // The path text is shown when the spawn failed with ENOTDIR or the repository folder is not a
    // directory. The error_code overload keeps is_directory from throwing. Any other failure shows
    // the raw error number.
    const bool folderMissing = run.error == ENOTDIR || !std::filesystem::is_directory(
                                                           editor.session.repository.host, error);
    ui.message(folderMissing
                   ? "Could not spawn Vault process: BATCH (Undo)\n\nThe repository path is "
                     "invalid or does not exist!"
                   : formatText("Could not spawn Vault process: BATCH (Undo)\n\nError code: %i",
                                run.error),
               caption, MessageIcon::warning);
    return false;
  }
  const VaultResult& r = run.result;
  // A result that could not be read has no usable level or output, only the failure text.
  if (!r.read) {
    ui.message(r.failure, "VaultParseResult", MessageIcon::error);
    return false;
  }
  // Both of these levels are taken to mean that git itself could not be run.
  if (r.level == 3 || r.level == 9009) {
    ui.message("abort: git.exe not found, check vaultbatch.bat!", caption,
               MessageIcon::information);
    return false;
  }
  if (r.level == -1) {
    ui.message(formatText("abort: no repository found in '%S' (.git not found)!",
                          editor.session.repository.host),
               caption, MessageIcon::information);
    return false;
  }
  if (r.level != 0) {
    ui.message(formatText("Exit code: %i", r.level), caption, MessageIcon::information);
    return false;
  }
  editor.currentBranchLine.clear();
  std::string_view rest = r.output;
  // Scans at most 100 lines, each clipped to 250 characters, for the first one that starts with
  // '*', the mark git branch puts on the current branch. For example, output "  main\n* work\n"
  // keeps "* work" and returns true.
  for (int line = 0; line < 100 && !rest.empty(); ++line) {
    const std::size_t end = rest.find('\n');
    const std::string_view text = rest.substr(0, std::min<std::size_t>(end, 250));
    if (text.starts_with('*')) {
      editor.currentBranchLine = text;
      return true;
    }
    // A last line without a line end empties rest, which ends the loop.
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  // Reached only when no '*' line was found. currentBranchLine was cleared above, so the message
  // shows no branch name.
  ui.message(formatText("Repository branch: %s", editor.currentBranchLine), caption,
             MessageIcon::warning);
  return false;
}

// Enable rule: true when the menu context carries a document or its single() holds.
bool documentInRepository(const MenuContext& c, const Command&) {
  return c.document || c.single();
}

bool revertAll(Editor& editor, const Command&) {
  constexpr std::string_view caption = "Revert All Changes";
  const auto answer = editor.session.ui.messageBox(
      "This will revert all changes listed in the \"View Local Changes\" that have been made "
      "since the last commit (including purging unversioned files).\n\nAre you sure you want to "
      "do this?",
      "Confirmation Required", MessageIcon::question, MessageButtons::yesNo);
  // Any answer but yes, including closing the box, leaves the repository untouched.
  if (answer != MessageAnswer::yes) return true;
  // reset --hard restores the tracked files first, and clean runs only after the reset ended at
  // level 0. With -x it also removes files git ignores, and with -d untracked folders too.
  auto reset = runStep(editor, caption, "revert --all", "reset", {"--hard"});
  if (!reset) return true;
  if (reset->level != 0) {
    unexpected(editor, caption, reset->level);
    return true;
  }
  if (!reset->output.empty()) tell(editor, reset->output, caption, MessageIcon::information);
  // The temporary folder, with the script, is kept by the script itself.
  auto clean = runStep(editor, caption, "purge", "clean", {"-f", "-d", "-x"});
  // The output of clean is never shown; only a nonzero level is reported.
  if (clean && clean->level != 0) unexpected(editor, caption, clean->level);
  return true;
}

bool stageLocalChanges(Editor& editor, const Command&) {
  constexpr std::string_view caption = "View Local Changes";
  // Changes of tracked files first; its result is read only to leave no files behind.
  if (!runStep(editor, "View Outgoing Changes", "outgoing", "add", {"-a"})) return true;
  // add -A stages new and deleted files as well as changed ones, so the status that follows lists
  // everything as staged.
  auto added = runStep(editor, caption, "addremove", "add", {"-A"});
  if (!added) return true;
  if (added->level != 0) {
    unexpected(editor, caption, added->level);
    return true;
  }
  auto status = runStep(editor, caption, "status", "status");
  if (!status) return true;
  if (status->level != 0) {
    unexpected(editor, caption, status->level);
    return true;
  }
  // An empty or near-empty status means nothing differs, and the synchronized message is shown.
  showOrSay(editor, *status, caption,
            "Your local repository is syncronized with the remote repository");
  return true;
}

bool commitLocalChanges(Editor& editor, const Command&) {
  constexpr std::string_view caption = "Commit Local Changes";
  Session& s = editor.session;
  // The same preliminary step as in stageLocalChanges. An empty result stops before the dialog
  // opens.
  if (!runStep(editor, "View Outgoing Changes", "outgoing", "add", {"-a"})) return true;
  const std::optional<std::string> description = s.ui.commitDialog();
  // Cancelling the dialog commits nothing.
  if (!description) return true;

  // The message goes to git in a file of its own, made fresh so that nothing else's is taken.
  std::string folder = editor.user.tempPath;
  // Adds a '/' only when the folder is set and lacks one. An empty folder leaves a bare name,
  // resolved against the current directory.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string messagePath = folder + makeVaultToken() + ".msg";
  // Appends the two counters, each scaled by the same factor and shown to one decimal. For
  // example, description "Fix" with tracks 7200 and smacks 1800 gives "Fix (2.0/0.5)".
  std::string text =
      formatText("%s (%.1f/%.1f)", *description, static_cast<float>(editor.tracks) * 0.0002777778f,
                 static_cast<float>(editor.smacks) * 0.0002777778f);
  // Capped at 1023 characters, so a very long description can cut off the counts.
  if (text.size() > 1023) text.resize(1023);
  // Mode "wx" fails rather than open a file that already exists, so an existing file is never
  // written over.
  std::FILE* file = std::fopen(messagePath.c_str(), "wx");
  const bool created = file != nullptr;
  bool written = created && std::fputs(text.c_str(), file) >= 0;
  // errno is saved before fclose can change it, so it still holds the fopen or fputs error.
  int error = errno;
  // A close failure replaces the error only when the write had succeeded, so the first failure is
  // the one reported.
  if (created && std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    // Only a file this call created is removed.
    if (created) std::remove(messagePath.c_str());
    tell(editor, formatText("Could not open commit message file!\n\n%x", error), "Error!",
         MessageIcon::error);
    return true;
  }

  const VaultRun run = runWaiting(editor, caption, "commit", {"-a", "-F", messagePath});
  // The message file is removed as soon as the step returns, whether or not the process started.
  std::remove(messagePath.c_str());
  if (!run.started) {
    tell(editor, formatText("Could not spawn Vault process: commit --message\n\n%X", run.error),
         caption, MessageIcon::error);
    return true;
  }
  // The hours are told with the commit they went into, whatever became of it.
  editor.tracks = 0;
  editor.smacks = 0;
  // The stored copies are zeroed as well as the in-memory ones, so the next start does not read
  // the old counts back.
  s.store.writeNumber(mainKey, "Tracks", 0);
  s.store.writeNumber(mainKey, "Smacks", 0);
  const VaultResult& r = run.result;
  if (!r.read) {
    tell(editor, r.failure, "VaultParseResult", MessageIcon::error);
  } else if (r.level == 1) {
    tell(editor, "abort: no uncommitted changes", caption, MessageIcon::warning);
  } else if (r.level == 128) {
    // Level 128 gets an extra hint in its message; level 1 above is reported as having nothing to
    // commit.
    unexpected(editor, caption, r.level, "(no username in repository config?)");
  } else if (r.level != 0) {
    unexpected(editor, caption, r.level);
  } else {
    tell(editor, "Success!", caption, MessageIcon::information);
  }
  return true;
}

bool viewRemoteCommits(Editor& editor, const Command&) {
  constexpr std::string_view caption = "View Remote Changes";
  // fetch only downloads, and showWaiting turns its output and level into a message.
  if (auto r = runStep(editor, caption, "incoming --bundle", "fetch")) {
    showWaiting(editor, *r, caption, "No changes waiting to be pulled down",
                MessageIcon::information);
  }
  return true;
}

bool pullRemoteCommits(Editor& editor, const Command&) {
  constexpr std::string_view caption = "Apply Remote Changes";
  auto r = runStep(editor, caption, "pull --verbose", "pull", {"--verbose"});
  if (!r) return true;
  // Level 128 is reported as local changes blocking the pull.
  if (r->level == 128) {
    tell(editor, "abort: outstanding unstaged changes", caption, MessageIcon::warning);
  } else if (r->level != 0) {
    unexpected(editor, caption, r->level, "(rebase extension?)");
  } else {
    tell(editor, r->output, caption, MessageIcon::information);
    // What the pull brought may be open: the usual question about files changed elsewhere.
    checkOutsideChanges(editor);
  }
  return true;
}

bool viewLocalCommits(Editor& editor, const Command&) {
  constexpr std::string_view caption = "View Outgoing Changes";
  // @{upstream}..HEAD selects the commits on HEAD that the upstream branch lacks, and
  // --name-status lists the files each one touched.
  if (auto r =
          runStep(editor, caption, "outgoing", "log", {"@{upstream}..HEAD", "--name-status"})) {
    showWaiting(editor, *r, caption, "No commited changes waiting to be sent",
                MessageIcon::warning);
  }
  return true;
}

bool pushLocalCommits(Editor& editor, const Command&) {
  constexpr std::string_view caption = "Send Outgoing Changes";
  auto r = runStep(editor, caption, "push", "push", {"--porcelain"});
  if (!r) return true;
  // Level 1 means nothing to send, and -1 means the remote has commits to pull first; any other
  // nonzero level is unexpected.
  if (r->level == 1) {
    tell(editor, "No commited changes waiting to be sent", caption, MessageIcon::warning);
  } else if (r->level == -1) {
    tell(editor, "There are incoming changes that need to be applied first!", caption,
         MessageIcon::warning);
  } else if (r->level != 0) {
    unexpected(editor, caption, r->level);
  } else {
    tell(editor, r->output, caption, MessageIcon::none);
  }
  return true;
}

bool showHistory(Editor& editor, const Command&) {
  // An empty history shows the empty text, since there is no up-to-date message here.
  return fileCommand(editor, "Show History", "log", {"--stat"}, false);
}

bool showDifferences(Editor& editor, const Command&) {
  return fileCommand(editor, "Show Differences", "diff", {}, true);
}

bool annotateChanges(Editor& editor, const Command&) {
  return fileCommand(editor, "Annotate Changes", "annotate", {}, true);
}

bool compressDatabase(Editor& editor, const Command&) {
  constexpr std::string_view caption = "Compress Database";
  // Runs git gc. On level 0, short or empty output shows the fixed success text.
  auto r = runStep(editor, caption, "status", "gc");
  if (!r) return true;
  if (r->level != 0) {
    unexpected(editor, caption, r->level);
    return true;
  }
  showOrSay(editor, *r, caption,
            "Cleaned up unnecessary files and optimized the local repository!");
  return true;
}

}  // namespace tessarim

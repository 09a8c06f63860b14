/*
 * Drives the repository menu commands against a real git working copy. The fixture makes a bare
 * remote, commits and pushes the sample content, copies vaultbatch.sh into the temporary folder
 * and opens the boat assembly. Commands run that script through the editor's ProcessRunner and
 * report in message boxes that ScriptedUi records. Tests read those boxes back through only() and
 * check caption, text and icon, and that no result files remain in the temporary folder. Later
 * tests replace the script with short shell scripts that write chosen output and level files, or
 * give an editor a runner that starts nothing, to reach each failure message.
 */
#include "commands/repository_commands.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "commands/command_numbers.hpp"
#include "commands/dispatch.hpp"
#include "commands/file_commands.hpp"
#include "platform/process_runner.hpp"
#include "platform/settings_store.hpp"
#include "support/editor_fixture.hpp"

namespace tessarim {
namespace {

namespace fs = std::filesystem;

// The boat's repository as a git working copy with a bare remote beside it, the repository
// script in its temporary folder, and the boat assembly open.
struct RepositoryCommands : testing::EditorFixture, ::testing::Test {
  // This runner is used only by the fixture to set up and change the repository, apart from the
  // one the editor's commands run through.
  SystemProcessRunner git;
  fs::path remote = root / "remote.git";
  fs::path temp = root / "temp";

  RepositoryCommands() {
    // Written before the first add -A, so the temporary folder, the bare remote and the second
    // clone are never committed and never count as local changes.
    write(".gitignore", "temp/\nremote.git/\nother/\n");
    // Both repositories start on master, the branch the start-up test expects to find starred.
    run({"init", "-q", "--bare", "-b", "master", remote.string()}, root);
    run({"init", "-q", "-b", "master"}, root);
    configure(root);
    run({"add", "-A"}, root);
    run({"commit", "-q", "-m", "Sample content"}, root);
    run({"remote", "add", "origin", remote.string()}, root);
    // -u gives master an upstream, so incoming and outgoing commits have a remote branch to
    // compare against.
    run({"push", "-q", "-u", "origin", "master"}, root);
    fs::create_directories(temp);
    fs::copy_file(fs::path{TESSARIM_SHARE} / "vaultbatch.sh", temp / "vaultbatch.sh");
    // The path keeps its trailing slash; result file paths, as shown in the parse error below,
    // begin with it.
    editor.user.tempPath = temp.string() + "/";
    // Queues the open dialog's answer. The boxes are then cleared, so each test sees only its own
    // commands' messages.
    ui.openResults.push_back({host("ships/boat.asm")});
    EXPECT_TRUE(openDocument(editor, none));
    ui.boxes.clear();
  }

  // Identity is set per repository, so commits work without any global git identity.
  void configure(const fs::path& folder) {
    run({"config", "user.name", "Test Artist"}, folder);
    run({"config", "user.email", "artist@localhost"}, folder);
  }

  void run(std::vector<std::string> args, const fs::path& folder) {
    args.insert(args.begin(), "git");
    const ProcessOutcome outcome = git.run(args, folder.string());
    // On failure this ends only the helper, not the whole test, and reports the sub-command.
    ASSERT_TRUE(outcome.started && outcome.exitStatus == 0) << args[1];
  }

  // Another artist's commit of the hull, moved along x, pushed to the remote.
  void pushFromElsewhere() {
    // The clone lies in other/, which .gitignore hides from the working copy. After the push the
    // working copy is one commit behind its remote, whose hull is triangleWld(7).
    const fs::path other = root / "other";
    run({"clone", "-q", remote.string(), other.string()}, root);
    configure(other);
    write("other/meshes/hull.wld", testing::triangleWld(7));
    run({"commit", "-q", "-a", "-m", "Hull moved"}, other);
    run({"push", "-q"}, other);
  }

  struct Shown {
    std::string caption;
    std::string text;
    MessageIcon icon;
  };
  // Expects exactly one message. With none it returns empty fields, so the caller's checks fail
  // instead of reading past the vector.
  Shown only() {
    EXPECT_EQ(ui.boxes.size(), 1u);
    if (ui.boxes.empty()) return {};
    return {ui.boxes[0].caption, ui.boxes[0].text, ui.boxes[0].icon};
  }
};

struct QuietCase {
  int command;
  std::string caption;
  std::string text;
  MessageIcon icon;
};

// In a working copy level with its remote, every command has its own way of saying so.
TEST_F(RepositoryCommands, NothingToDoIsSaidByEachCommand) {
  // Each command runs against a working copy level with its remote, with the boxes cleared first
  // so only() counts that command's message alone. The two outgoing-change commands warn; the
  // others inform.
  for (const QuietCase& c :
       {QuietCase{cmd::stageLocalChanges, "View Local Changes",
                  "Your local repository is syncronized with the remote repository",
                  MessageIcon::information},
        QuietCase{cmd::viewRemoteCommits, "View Remote Changes",
                  "No changes waiting to be pulled down", MessageIcon::information},
        QuietCase{cmd::viewLocalCommits, "View Outgoing Changes",
                  "No commited changes waiting to be sent", MessageIcon::warning},
        QuietCase{cmd::pushLocalCommits, "Send Outgoing Changes",
                  "No commited changes waiting to be sent", MessageIcon::warning},
        QuietCase{cmd::showDifferences, "Show Differences", "File is up-to-date!",
                  MessageIcon::information},
        QuietCase{cmd::compressDatabase, "Compress Database",
                  "Cleaned up unnecessary files and optimized the local repository!",
                  MessageIcon::information}}) {
    ui.boxes.clear();
    issueCommand(editor, c.command);
    const Shown shown = only();
    EXPECT_EQ(shown.caption, c.caption);
    EXPECT_EQ(shown.text, c.text);
    EXPECT_EQ(shown.icon, c.icon) << c.caption;
  }
  // After all six commands the temporary folder holds only the script, so each command removed the
  // result files it read.
  EXPECT_EQ(testing::filesIn(temp), std::set<std::string>{"vaultbatch.sh"})
      << "no result file stays";
}

TEST_F(RepositoryCommands, StageShowsTheChangesAndHistoryNamesTheCommits) {
  // A changed tracked file and a new file give the staged status lines M and A.
  write("meshes/hull.wld", testing::triangleWld(3));
  write("meshes/new.wld", testing::triangleWld(4));
  issueCommand(editor, cmd::stageLocalChanges);
  EXPECT_EQ(only().text, "M  meshes/hull.wld\nA  meshes/new.wld");

  ui.boxes.clear();
  issueCommand(editor, cmd::showHistory);  // of the open assembly: no module is current
  const Shown history = only();
  EXPECT_EQ(history.caption, "Show History");
  EXPECT_NE(history.text.find("Sample content"), std::string::npos) << history.text;
  EXPECT_NE(history.text.find("ships/boat.asm"), std::string::npos) << history.text;
}

// The local change blocks the pull and the file keeps it. Writing back the committed content makes
// the working copy clean, and the pull then brings the remote commit.
TEST_F(RepositoryCommands, PullBringsWhatIsWaitingAndTheOpenMeshFollows) {
  pushFromElsewhere();
  issueCommand(editor, cmd::viewRemoteCommits);
  EXPECT_NE(only().text.find("Hull moved"), std::string::npos);

  write("meshes/hull.wld", testing::triangleWld(3));  // a local change in the way
  ui.boxes.clear();
  issueCommand(editor, cmd::pullRemoteCommits);
  Shown shown = only();
  EXPECT_EQ(shown.text, "abort: outstanding unstaged changes");
  EXPECT_EQ(shown.icon, MessageIcon::warning);
  EXPECT_EQ(read("meshes/hull.wld"), testing::triangleWld(3));

  write("meshes/hull.wld", testing::triangleWld());
  ui.boxes.clear();
  issueCommand(editor, cmd::pullRemoteCommits);
  EXPECT_EQ(only().caption, "Apply Remote Changes");
  EXPECT_EQ(read("meshes/hull.wld"), testing::triangleWld(7));
  // The open mesh was read again from what the pull brought.
  EXPECT_EQ(model.document().module[0].vertices[0].x, 7);
}

// The commit carries the description and the hours of use, which start again from nothing.
TEST_F(RepositoryCommands, CommitTellsTheHoursAndStartsThemAgain) {
  editor.tracks = 5400;                           // 1.5 hours
  editor.smacks = 720;                            // 0.2 hours
  // No commit result is queued, so the dialog counts as cancelled: nothing is shown and the
  // counters stay.
  issueCommand(editor, cmd::commitLocalChanges);  // cancelled
  EXPECT_EQ(ui.commitOpenings, 1);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(editor.tracks, 5400u);

  write("meshes/hull.wld", testing::triangleWld(3));
  ui.commitResults = {"Bigger hull"};
  issueCommand(editor, cmd::commitLocalChanges);
  Shown shown = only();
  EXPECT_EQ(shown.caption, "Commit Local Changes");
  EXPECT_EQ(shown.text, "Success!");
  // Both counters are zeroed in the editor and in the settings store under Tracks and Smacks.
  EXPECT_EQ(editor.tracks, 0u);
  EXPECT_EQ(editor.smacks, 0u);
  EXPECT_EQ(store.readNumber(mainKey, "Tracks"), 0u);
  EXPECT_EQ(store.readNumber(mainKey, "Smacks"), 0u);
  EXPECT_EQ(testing::filesIn(temp), std::set<std::string>{"vaultbatch.sh"}) << "no message file";
  ui.boxes.clear();
  issueCommand(editor, cmd::viewLocalCommits);
  // The commit message carries the hours as tracks/smacks: 5400 and 720 give 1.5/0.2.
  EXPECT_NE(only().text.find("Bigger hull (1.5/0.2)"), std::string::npos);

  // A commit with nothing to commit is refused with a warning, yet the counters are still zeroed.
  editor.tracks = 3600;
  ui.boxes.clear();
  ui.commitResults = {"Nothing"};
  issueCommand(editor, cmd::commitLocalChanges);
  shown = only();
  EXPECT_EQ(shown.text, "abort: no uncommitted changes");
  EXPECT_EQ(shown.icon, MessageIcon::warning);
  EXPECT_EQ(editor.tracks, 0u);
}

// Revert All asks first; then edits and files nobody committed go, and the temporary folder
// with its script stays.
TEST_F(RepositoryCommands, RevertAllAsksThenPutsTheLastCommitBack) {
  write("meshes/hull.wld", "edited\n");
  write("meshes/stray.wld", "stray\n");
  // First answered No, so only the confirmation is shown and the edit stays. Then Yes restores the
  // hull, removes the untracked file and leaves temp/, which .gitignore lists.
  ui.answers = {MessageAnswer::no};
  issueCommand(editor, cmd::revertAll);
  EXPECT_EQ(only().caption, "Confirmation Required");
  EXPECT_EQ(read("meshes/hull.wld"), "edited\n");

  ui.boxes.clear();
  ui.answers = {MessageAnswer::yes};
  issueCommand(editor, cmd::revertAll);
  EXPECT_EQ(read("meshes/hull.wld"), testing::triangleWld());
  EXPECT_FALSE(fs::exists(root / "meshes/stray.wld"));
  EXPECT_TRUE(fs::exists(temp / "vaultbatch.sh"));
}

TEST_F(RepositoryCommands, StartUpFindsTheBranchOfTheWorkingCopy) {
  EXPECT_TRUE(vaultInitialize(editor));
  EXPECT_EQ(editor.currentBranchLine, "* master");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(testing::filesIn(temp), std::set<std::string>{"vaultbatch.sh"});
}

struct StartUpCase {
  std::string output;  // what the script says
  int level;
  std::string text;  // the message; empty: start-up goes on
  MessageIcon icon;
};

// Each answer of the branch listing, from a script that gives it.
TEST_F(RepositoryCommands, StartUpEndsWithTheMessageOfEachFailure) {
  // The repository folder as it appears in the no-repository message.
  const std::string folder = repository.host;
  for (const StartUpCase& c : {
           StartUpCase{"  old\n* feature/harbour\n  master", 0, "", MessageIcon::none},
           StartUpCase{"  master", 0, "Repository branch: ", MessageIcon::warning},
           StartUpCase{"", 3, "abort: git.exe not found, check vaultbatch.bat!",
                       MessageIcon::information},
           StartUpCase{"", 9009, "abort: git.exe not found, check vaultbatch.bat!",
                       MessageIcon::information},
           StartUpCase{"", -1, "abort: no repository found in '" + folder + "' (.git not found)!",
                       MessageIcon::information},
           StartUpCase{"", 5, "Exit code: 5", MessageIcon::information},
       }) {
    {
      // The replacement script writes its output to <$3>/<$1>.tmp and its level to <$3>/<$1>.lev,
      // which the editor then reads. The inner scope closes the stream so the script is complete
      // before it runs.
      std::ofstream script(temp / "vaultbatch.sh");
      script << "printf '" << c.output << "\\n' > \"$3/$1.tmp\"\necho " << c.level
             << " > \"$3/$1.lev\"\n";
    }
    ui.boxes.clear();
    // Reset on each pass, so the success row proves the line was read again.
    editor.currentBranchLine = "stale";
    const bool started = vaultInitialize(editor);
    // In these rows start-up succeeds only when a line is starred. A listing without a star warns
    // with an empty branch name. Levels 3 and 9009 mean git was not found, -1 means no repository,
    // and any other level is shown as its exit code.
    EXPECT_EQ(started, c.text.empty()) << c.level;
    if (c.text.empty()) {
      EXPECT_EQ(editor.currentBranchLine, "* feature/harbour");
      EXPECT_TRUE(ui.boxes.empty());
      continue;
    }
    const Shown shown = only();
    EXPECT_EQ(shown.caption, "VaultInitialize");
    EXPECT_EQ(shown.text, c.text);
    EXPECT_EQ(shown.icon, c.icon);
  }

  // With no script nothing can be spawned; the message names the sub-command, BATCH (Undo), and
  // the error code.
  fs::remove(temp / "vaultbatch.sh");
  ui.boxes.clear();
  EXPECT_FALSE(vaultInitialize(editor));
  EXPECT_EQ(only().text, "Could not spawn Vault process: BATCH (Undo)\n\nError code: 2");

  // An empty temporary path is reported under the application's own caption.
  editor.user.tempPath.clear();
  ui.boxes.clear();
  EXPECT_FALSE(vaultInitialize(editor));
  EXPECT_EQ(only().text, "Could not find TempPath registry entry value!");
  EXPECT_EQ(only().caption, "Tessarim");
}

// A runner that starts nothing, as when the shell cannot be found.
class RefusingRunner : public ProcessRunner {
 public:
  // Every field but error stays at ProcessOutcome's defaults; the editor shows error after the
  // sub-command's name.
  ProcessOutcome run(const std::vector<std::string>&, const std::string&) override {
    ProcessOutcome outcome;
    outcome.error = 2;
    return outcome;
  }
};

// A failure is told and the editor goes on with the document and its edits as they were.
TEST_F(RepositoryCommands, FailuresAreToldAndTheEditorGoesOn) {
  // A change made straight in the document, to check at the end that no failure undoes or reloads
  // it.
  testing::arranged(model).module[0].instances[0].location = {9, 9, 9};
  {
    // The script exits 0 but writes no .tmp or .lev, so reading the result fails. The message
    // begins with the error text and the temporary path.
    std::ofstream silent(temp / "vaultbatch.sh");  // runs, but leaves no result files
    silent << "exit 0\n";
  }
  issueCommand(editor, cmd::viewRemoteCommits);
  Shown shown = only();
  EXPECT_EQ(shown.caption, "VaultParseResult");
  EXPECT_TRUE(shown.text.starts_with(
      "Error No such file or directory\n opening result file:  " + temp.string() + "/"))
      << shown.text;

  fs::remove(temp / "vaultbatch.sh");  // the program to start is missing
  ui.boxes.clear();
  issueCommand(editor, cmd::viewRemoteCommits);
  shown = only();
  EXPECT_EQ(shown.caption, "View Remote Changes");
  // The message names this command's sub-command, incoming --bundle, followed by the code.
  EXPECT_EQ(shown.text, "Could not spawn Vault process: incoming --bundle\n\n2");

  RefusingRunner refusing;
  // A second Editor over the same session parts, but with the refusing runner. The temporary path
  // is copied so both editors use the same folder.
  Editor refused{Session{model, repository, ui, store, clock, systemFiles(), refusing}};
  refused.user.tempPath = editor.user.tempPath;
  ui.boxes.clear();
  issueCommand(refused, cmd::compressDatabase);
  shown = only();
  EXPECT_EQ(shown.caption, "Compress Database");
  EXPECT_EQ(shown.text, "Could not spawn Vault process: status\n\n2");
  // The direct change from the start is still in place after all three failures.
  EXPECT_EQ(model.document().module[0].instances[0].location[0], 9);
}

}  // namespace
}  // namespace tessarim

/*
 * Tests the repository file commands, which delete, rename and move files and folders, on a real
 * git working copy with a bare remote. The fixture commits the sample content plus
 * props/barrel.wld, copies vaultbatch.sh and vaultdir.sh into the temporary folder, and builds a
 * second Editor, files. Its RecordingRunner notes each folder listing and each repository
 * sub-command before running it for real. Each test queues path, open, rename-folder and answer
 * results in ScriptedUi and issues a command through issue(). It then checks the recorded message
 * boxes, the runs in order, the files on disk and git's porcelain status from status(). Failure
 * paths replace a script with a short shell script or take the trash away.
 */
#include "commands/repository_file_commands.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_numbers.hpp"
#include "commands/dispatch.hpp"
#include "formats/text_writer.hpp"
#include "platform/process_runner.hpp"
#include "support/editor_fixture.hpp"

namespace tessarim {
namespace {

namespace fs = std::filesystem;

// Runs real processes and keeps what each was asked to do: the listing script's folder, or the
// repository script's sub-command with its arguments.
class RecordingRunner : public ProcessRunner {
 public:
  // When argv[1] ends in /vaultdir.sh, the call is a folder listing whose argv[2] is the folder;
  // it is recorded as "list <folder>" with an empty token, so runs and tokens stay index-aligned.
  // For the repository script, argv[2] is the token, argv[3] the sub-command and argv[5] onward
  // its arguments, while argv[4], the script's $3 result folder, is skipped. So {…, vaultbatch.sh,
  // T, rename, temp/, a.wld, b.wld, --verbose} records "rename a.wld b.wld --verbose" with token
  // T. Calls of four or fewer arguments run but are not recorded.
  ProcessOutcome run(const std::vector<std::string>& argv,
                     const std::string& workingDirectory) override {
    if (argv.size() > 1 && argv[1].ends_with("/vaultdir.sh")) {
      runs.push_back("list " + argv[2]);
      tokens.emplace_back();
    } else if (argv.size() > 4) {
      std::string what = argv[3];
      for (std::size_t i = 5; i < argv.size(); ++i) what += " " + argv[i];
      runs.push_back(what);
      tokens.push_back(argv[2]);
    }
    return real.run(argv, workingDirectory);
  }
  // Public so tests can read them; issue() clears both before each command.
  std::vector<std::string> runs;
  std::vector<std::string> tokens;

 private:
  SystemProcessRunner real;
};

// The boat's repository as a git working copy with a bare remote beside it, both scripts in its
// temporary folder, and a trash outside it.
struct RepositoryFileCommands : testing::EditorFixture, ::testing::Test {
  SystemProcessRunner git;
  RecordingRunner runner;
  fs::path temp = root / "temp";
  // The trash lies beside root rather than inside it, so trashed folders never show in git status;
  // the destructor removes it.
  fs::path trash = root.string() + "-trash";
  // The editor the tests give their commands to: it shares the fixture's session but runs
  // processes through the recording runner.
  Editor files{Session{model, repository, ui, store, clock, systemFiles(), runner}};
  std::string boat;  // the assembly's bytes: it names meshes\hull.wld and meshes\fin.wld

  RepositoryFileCommands() {
    // Keeps the temporary folder and the remote out of status(), so that output shows only what
    // the commands changed.
    write(".gitignore", "temp/\nremote.git/\n");
    // Committed with the rest and named by no document, so deleting it raises no dependency
    // question.
    write("props/barrel.wld", testing::triangleWld(2));
    // Read before anything changes, as the baseline for every later check of the assembly.
    boat = read("ships/boat.asm");
    const fs::path remote = root / "remote.git";
    run({"init", "-q", "--bare", "-b", "master", remote.string()});
    run({"init", "-q", "-b", "master"});
    run({"config", "user.name", "Test Artist"});
    run({"config", "user.email", "artist@localhost"});
    run({"add", "-A"});
    run({"commit", "-q", "-m", "Sample content"});
    run({"remote", "add", "origin", remote.string()});
    run({"push", "-q", "-u", "origin", "master"});
    fs::create_directories(temp);
    fs::create_directories(trash);
    for (const char* script : {"vaultbatch.sh", "vaultdir.sh"})
      fs::copy_file(fs::path{TESSARIM_SHARE} / script, temp / script);
    files.user.tempPath = temp.string() + "/";
    // Where the scripted UI puts trashed folders.
    ui.trashFolder = trash.string();
  }
  ~RepositoryFileCommands() override {
    std::error_code error;
    fs::remove_all(trash, error);
  }

  void run(std::vector<std::string> args) {
    args.insert(args.begin(), "git");
    const ProcessOutcome outcome = git.run(args, root.string());
    ASSERT_TRUE(outcome.started && outcome.exitStatus == 0) << args[1];
  }

  // What git sees: staged changes in the first column, unstaged ones in the second.
  std::string status() {
    // sh -c redirects the output into a file in the ignored temp folder, passed in as $0. The file
    // is read back and removed, so it never appears in a later status.
    const std::string out = (temp / "status.txt").string();
    const ProcessOutcome outcome = git.run(
        {"sh", "-c", "git status --porcelain --untracked-files=all > \"$0\"", out}, root.string());
    EXPECT_TRUE(outcome.started && outcome.exitStatus == 0);
    std::ifstream in(out);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    fs::remove(out);
    return text;
  }

  // Clears the boxes and the runner's records first, so each check sees this command only. A
  // second command issued straight through issueCommand adds to them instead.
  void issue(int command) {
    ui.boxes.clear();
    runner.runs.clear();
    runner.tokens.clear();
    issueCommand(files, command);
  }

  // All boxes joined into one string, for failure output.
  std::string texts() const {
    std::string all;
    for (const auto& box : ui.boxes) all += "[" + box.caption + "] " + box.text + "\n";
    return all;
  }
  const testing::ScriptedUi::Box& last() const { return ui.boxes.back(); }
  // The runs entry expected for a listing of that folder.
  std::string listed(const std::string& relative) const { return "list " + host(relative); }
};

TEST_F(RepositoryFileCommands, DeleteStopsAtTheFirstFileThatCannotGoAndStagesNothing) {
  // The hull is named by the boat, gone.wld does not exist, and the barrel comes after it. The
  // delete stops at gone.wld, so the hull is removed but the barrel stays.
  ui.pathResults = {{host("meshes/hull.wld"), host("meshes/gone.wld"), host("props/barrel.wld")}};
  ui.answers = {MessageAnswer::yes};  // the boat names the hull
  issue(cmd::deleteFiles);
  ASSERT_EQ(ui.pathRequests.size(), 1u);
  EXPECT_EQ(ui.pathRequests[0].kind, PathKind::existingFiles);
  EXPECT_EQ(ui.pathRequests[0].title, "Select Files to Delete");
  EXPECT_EQ(ui.pathRequests[0].filter.description, "All Files (*.*)");
  EXPECT_EQ(ui.pathRequests[0].startFolder, repository.host);
  ASSERT_EQ(ui.boxes.size(), 2u) << texts();
  EXPECT_EQ(ui.boxes[0].caption, "Dependencies Found!");
  EXPECT_EQ(ui.boxes[0].text,
            "The files you selected are referenced in the following...\n\nships\\boat.asm\n\nDo "
            "you want to continue with the delete request?");
  EXPECT_EQ(ui.boxes[0].icon, MessageIcon::warning);
  EXPECT_EQ(ui.boxes[0].buttons, MessageButtons::yesNo);
  EXPECT_EQ(last().caption, "Failed!");
  EXPECT_EQ(last().text,
            "No such file or directory while removing the following file...\n\nmeshes\\gone.wld");
  EXPECT_EQ(last().icon, MessageIcon::error);
  EXPECT_FALSE(fs::exists(root / "meshes/hull.wld"));
  EXPECT_TRUE(fs::exists(root / "props/barrel.wld"));
  // The leading space marks an unstaged deletion: no add ran after the failure.
  EXPECT_EQ(status(), " D meshes/hull.wld\n");
  // One listing per folder, so meshes is listed once for both of its files.
  EXPECT_EQ(runner.runs, (std::vector<std::string>{listed("meshes"), listed("props")}));
}

TEST_F(RepositoryFileCommands, AReadOnlyFileIsDeletedAndStaged) {
  // The file is made read-only; the delete still removes it, and the D in the first column shows
  // the deletion was staged.
  fs::permissions(root / "props/barrel.wld", fs::perms::owner_read | fs::perms::group_read);
  ui.pathResults = {{host("props/barrel.wld")}};
  issue(cmd::deleteFiles);
  ASSERT_EQ(ui.boxes.size(), 1u) << texts();  // no document names the barrel
  EXPECT_EQ(last().caption, "Delete Finished");
  EXPECT_EQ(last().text, "Successfully removed the selected file(s)");
  EXPECT_EQ(last().icon, MessageIcon::information);
  EXPECT_FALSE(fs::exists(root / "props/barrel.wld"));
  EXPECT_EQ(status(), "D  props/barrel.wld\n");
}

// A delete that would leave a document naming a missing mesh goes ahead only when the user says.
TEST_F(RepositoryFileCommands, ADependencyAnsweredNoChangesNothing) {
  // The first queued path answers deleteFiles and the second deleteFolder, and both dependency
  // questions are answered No.
  ui.pathResults = {{host("meshes/fin.wld")}, {host("meshes")}};
  ui.answers = {MessageAnswer::no, MessageAnswer::no};
  issue(cmd::deleteFiles);
  // Issued without issue(), so the first command's box is kept and boxes[1] is the folder
  // command's question, worded differently from the file one.
  issueCommand(files, cmd::deleteFolder);
  ASSERT_EQ(ui.boxes.size(), 2u) << texts();
  EXPECT_EQ(ui.boxes[1].text,
            "The file(s) you selected is/are referenced in the following...\n\nships\\boat.asm\n\n"
            "Do you want to continue with the delete request?");
  EXPECT_EQ(ui.boxes[1].caption, "Dependencies Found!");
  EXPECT_TRUE(fs::exists(root / "meshes/fin.wld"));
  EXPECT_TRUE(ui.trashed.empty());
  EXPECT_EQ(status(), "");
}

TEST_F(RepositoryFileCommands, DeleteFolderGoesToTheTrashThenIsStaged) {
  // Given with a trailing slash; the message and the listing name the folder without it.
  ui.pathResults = {{host("meshes") + "/"}};
  issue(cmd::deleteFolder);  // the question is answered Yes
  EXPECT_EQ(ui.pathRequests[0].kind, PathKind::folder);
  EXPECT_EQ(ui.pathRequests[0].title, "Select Folder to Delete");
  EXPECT_FALSE(ui.pathRequests[0].mayMakeFolder);  // a folder to delete exists already
  EXPECT_EQ(last().caption, "Delete Finished");
  EXPECT_EQ(last().text, "Successfully removed the folder...\n\n" + host("meshes"));
  // The folder sits in the trash, and the add -A that follows stages both its files as deleted.
  EXPECT_TRUE(fs::exists(trash / "meshes/hull.wld"));
  EXPECT_EQ(status(), "D  meshes/fin.wld\nD  meshes/hull.wld\n");
  EXPECT_EQ(runner.runs, (std::vector<std::string>{listed("meshes"), "add -A"}));

  ui.trashFolder.clear();  // a desktop without a trash
  ui.pathResults = {{host("props")}};
  issue(cmd::deleteFolder);
  ASSERT_EQ(ui.boxes.size(), 1u) << texts();
  EXPECT_EQ(last().caption, "Delete Failed");
  EXPECT_EQ(last().text,
            "Error 5f when trying to remove the folder!\n\nThis was removed from the repository "
            "successfully.  You must manually delete it ASAP.");
  // Without a trash the folder stays on disk, and no add -A follows the listing.
  EXPECT_TRUE(fs::exists(root / "props/barrel.wld"));
  EXPECT_EQ(runner.runs, (std::vector<std::string>{listed("props")}));
}

// The renamed mesh's entry follows it: the assembly changes in that line alone and is staged
// with the rename.
TEST_F(RepositoryFileCommands, RenameFileUpdatesTheDocumentsThatNameIt) {
  // The open dialog picks the mesh and the path dialog its new name. No answer is queued, and the
  // boat is updated.
  ui.openResults = {{host("meshes/hull.wld")}};
  ui.pathResults = {{host("meshes/keel.wld")}};
  issue(cmd::renameFile);
  ASSERT_EQ(ui.openCalls.size(), 1u);
  EXPECT_EQ(ui.openCalls[0].startPath, repository.host);
  EXPECT_EQ(ui.pathRequests[0].kind, PathKind::newFile);
  EXPECT_EQ(ui.pathRequests[0].title, "Enter the New Filename");
  EXPECT_EQ(ui.pathRequests[0].filter.description, "Source File Type (*.wld)");
  ASSERT_EQ(ui.boxes.size(), 3u) << texts();
  EXPECT_EQ(ui.boxes[0].caption, "Dependencies Found!");
  EXPECT_EQ(ui.boxes[0].text,
            "The following files name the meshes you are moving...\n\nships\\boat.asm\n\nDo you "
            "want to update them to the new names?");
  EXPECT_EQ(ui.boxes[0].buttons, MessageButtons::yesNoCancel);
  EXPECT_EQ(ui.boxes[0].icon, MessageIcon::question);
  EXPECT_EQ(ui.boxes[1].caption, "Done!");
  EXPECT_EQ(ui.boxes[1].text, "The following dependencies were updated...\n\nships\\boat.asm");
  EXPECT_EQ(ui.boxes[2].caption, "Done!");
  EXPECT_EQ(ui.boxes[2].text, "Successfully renamed the selected supported file from...\n\n" +
                                  host("meshes/hull.wld") + "\n\nto...\n\n" +
                                  host("meshes/keel.wld"));

  std::string expected = boat;
  // The entry meshes\hull.wld is 15 characters long, as is meshes\keel.wld, so replacing it
  // changes that entry and nothing else.
  const std::size_t at = expected.find("meshes\\hull.wld");
  ASSERT_NE(at, std::string::npos);
  expected.replace(at, 15, "meshes\\keel.wld");
  EXPECT_EQ(read("ships/boat.asm"), expected);
  EXPECT_EQ(read("meshes/keel.wld"), testing::triangleWld());
  EXPECT_EQ(status(), "R  meshes/hull.wld -> meshes/keel.wld\nM  ships/boat.asm\n");
}

struct AnswerCase {
  MessageAnswer answer;
  bool renamed;
};

TEST_F(RepositoryFileCommands, RenameFileAnsweredNoOrCancelLeavesTheDocument) {
  // Both passes rename fin.wld to tail.wld. Cancel ends before the rename with only the question
  // shown, so the second pass still finds fin.wld. No renames the file but leaves the boat naming
  // fin.wld, adding the success box.
  for (const AnswerCase& c :
       {AnswerCase{MessageAnswer::cancel, false}, AnswerCase{MessageAnswer::no, true}}) {
    ui.openResults = {{host("meshes/fin.wld")}};
    ui.pathResults = {{host("meshes/tail.wld")}};
    ui.answers = {c.answer};
    issue(cmd::renameFile);
    EXPECT_EQ(fs::exists(root / "meshes/tail.wld"), c.renamed);
    EXPECT_EQ(read("ships/boat.asm"), boat);
    EXPECT_EQ(ui.boxes.size(), c.renamed ? 2u : 1u) << texts();
  }
  // Only the No pass staged anything.
  EXPECT_EQ(status(), "R  meshes/fin.wld -> meshes/tail.wld\n");
}

struct RefusedRename {
  std::string target;
  std::string caption;  // empty: nothing is shown
  std::string text;
};

// A rename that cannot be made says why; nothing changes and nothing is staged.
TEST_F(RepositoryFileCommands, RenameFileRefusalsChangeNothing) {
  // Each row renames hull.wld. A target differing only in letter case ends before any listing or
  // message. An existing target and a missing folder are refused with an error box.
  for (const RefusedRename& c : {
           RefusedRename{"meshes/HULL.WLD", "", ""},  // letter case alone: nothing to do
           RefusedRename{"meshes/fin.wld", "Rename Failed",
                         "The target file already exists...\n\n" + host("meshes/fin.wld") +
                             "\n\nThe file was not renamed."},
           RefusedRename{"nowhere/keel.wld", "Rename Failed",
                         "Error 2 when trying to rename the file!\n\nNo such file or directory"},
       }) {
    ui.openResults = {{host("meshes/hull.wld")}};
    ui.pathResults = {{host(c.target)}};
    ui.answers = {MessageAnswer::yes};
    issue(cmd::renameFile);
    if (c.caption.empty()) {
      EXPECT_TRUE(ui.boxes.empty()) << texts();
      // No runs at all: the letter-case check comes before the folder listing.
      EXPECT_TRUE(runner.runs.empty());
    } else {
      EXPECT_EQ(last().caption, c.caption);
      EXPECT_EQ(last().text, c.text);
      EXPECT_EQ(last().icon, MessageIcon::error);
    }
    // fin.wld is still the committed triangleWld(5), so the existing-target refusal did not
    // overwrite it.
    EXPECT_EQ(read("meshes/fin.wld"), testing::triangleWld(5));
    EXPECT_EQ(read("meshes/hull.wld"), testing::triangleWld());
  }
  EXPECT_EQ(read("ships/boat.asm"), boat);
  EXPECT_EQ(status(), "");
}

struct FolderRenameCase {
  std::optional<std::string> name;  // typed into the dialog
  std::string existing;             // a file in the target folder before; "-" none, "" empty
  std::string text;                 // the last message; empty: none
};

TEST_F(RepositoryFileCommands, RenameFolderTakesAnEmptyTargetOnly) {
  // The rows run in order on one working copy. A cancelled dialog and an empty name do nothing. A
  // target holding a file fails and leaves that file untracked, and the row then removes the
  // folder. The last row finds hulls present but empty and renames meshes into it.
  for (const FolderRenameCase& c : {
           FolderRenameCase{std::nullopt, "-", ""},
           FolderRenameCase{"", "-", ""},
           FolderRenameCase{"hulls", "hulls/keep.wld", "Target directory must be empty!"},
           FolderRenameCase{"hulls", "",
                            "Successfully renamed the selected supported file from..."
                            "\n\n" +
                                host("meshes") + "\n\nto...\n\n" + host("hulls")},
       }) {
    // An empty existing makes an empty hulls folder; "-" makes nothing, so that target does not
    // exist.
    if (c.existing == "") fs::create_directories(root / "hulls");
    if (c.existing.ends_with(".wld")) write(c.existing, "keep\n");
    ui.pathResults = {{host("meshes")}};
    ui.renameFolderResults = {c.name};
    issue(cmd::renameFolder);
    if (c.text.empty()) {
      EXPECT_TRUE(ui.boxes.empty()) << texts();
      EXPECT_TRUE(fs::exists(root / "meshes/hull.wld"));
      continue;
    }
    EXPECT_EQ(last().text, c.text);
    if (c.existing.ends_with(".wld")) {
      EXPECT_EQ(last().caption, "_wrmdir Failed");
      EXPECT_TRUE(fs::exists(root / "meshes/hull.wld"));
      EXPECT_EQ(status(), "?? hulls/keep.wld\n");
      fs::remove_all(root / "hulls");
    }
  }
  // The rename dialog opened for every row, the cancelled ones included.
  EXPECT_EQ(ui.renameFolderOpenings, 4);
  // After the last row meshes has become hulls, the boat names nothing under meshes, and git sees
  // two renames and the boat modified.
  EXPECT_EQ(read("hulls/fin.wld"), testing::triangleWld(5));
  EXPECT_EQ(read("ships/boat.asm").find("meshes\\"), std::string::npos);
  EXPECT_EQ(status(),
            "R  meshes/fin.wld -> hulls/fin.wld\nR  meshes/hull.wld -> hulls/hull.wld\n"
            "M  ships/boat.asm\n");
}

// Two files go through two repository renames, each with its own token, then one add -A; the
// odd name reaches git whole.
TEST_F(RepositoryFileCommands, MoveFilesRenamesEachThenStagesOnce) {
  // The apostrophe, double quotes and $HOME show the name passes as one argument, neither split
  // nor expanded. It is committed first, so moving it is a rename of a tracked file.
  const std::string odd = "meshes/it's a \"$HOME\" crate.wld";
  write(odd, testing::triangleWld(8));
  run({"add", "-A"});
  run({"commit", "-q", "-m", "Odd crate"});
  // The first queued result picks the files, the second the target folder.
  ui.pathResults = {{host(odd), host("meshes/fin.wld")}, {host("props")}};
  issue(cmd::moveFiles);
  EXPECT_EQ(ui.pathRequests[0].title, "Select File(s) to Move");
  EXPECT_EQ(ui.pathRequests[0].filter.description, "All files (*.*)");
  EXPECT_EQ(ui.pathRequests[1].title, "Select New Folder for File(s)");
  EXPECT_EQ(ui.pathRequests[1].kind, PathKind::folder);
  EXPECT_TRUE(ui.pathRequests[1].mayMakeFolder);
  // One listing for meshes, which holds both files, then one rename per file in selection order
  // with --verbose appended, then a single add -A.
  EXPECT_EQ(runner.runs,
            (std::vector<std::string>{
                listed("meshes"), "rename " + odd + " props/it's a \"$HOME\" crate.wld --verbose",
                "rename meshes/fin.wld props/fin.wld --verbose", "add -A"}));
  // tokens[0] belongs to the listing; the two renames get different tokens, which keeps their
  // result files apart.
  EXPECT_NE(runner.tokens[1], runner.tokens[2]);
  EXPECT_EQ(last().text, "Successfully moved the selected file(s) from...\n\n" + host("meshes") +
                             "\n\nto...\n\n" + host("props"));
  EXPECT_NE(read("ships/boat.asm").find("props\\fin.wld"), std::string::npos);
  // git's porcelain status quotes names with special characters and escapes the inner double
  // quotes.
  EXPECT_EQ(status(),
            "R  meshes/fin.wld -> props/fin.wld\nR  \"meshes/it's a \\\"$HOME\\\" crate.wld\" -> "
            "\"props/it's a \\\"$HOME\\\" crate.wld\"\nM  ships/boat.asm\n");
}

// A repository rename that fails, or says anything, ends the command there: what moved stays
// moved, and no add -A runs.
TEST_F(RepositoryFileCommands, AMoveThatFailsOrSpeaksStagesNothing) {
  // An untracked props/fin.wld blocks the second rename, and the boat's question is answered No.
  write("props/fin.wld", "in the way\n");
  ui.pathResults = {{host("meshes/hull.wld"), host("meshes/fin.wld")}, {host("props")}};
  ui.answers = {MessageAnswer::no};
  issue(cmd::moveFiles);
  EXPECT_EQ(last().caption, "Move Files");
  // git's exit status 128 from the failed rename ends the command with an error. The hull, renamed
  // first, stays renamed, and no add -A runs.
  EXPECT_EQ(last().text, "Exit code: 128");
  EXPECT_EQ(last().icon, MessageIcon::error);
  EXPECT_EQ(runner.runs.back(), "rename meshes/fin.wld props/fin.wld --verbose");
  EXPECT_EQ(read("props/fin.wld"), "in the way\n");
  EXPECT_EQ(read("ships/boat.asm"), boat);

  // The wrapper answers a rename with output and level 0 without moving anything, and hands every
  // other sub-command to the real script with the same arguments. That output alone ends the
  // command with an information box.
  fs::rename(temp / "vaultbatch.sh", temp / "real.sh");
  std::ofstream(temp / "vaultbatch.sh")
      << "if [ \"$2\" = rename ]; then echo 'moved, said git' > \"$3/$1.tmp\"; "
         "echo 0 > \"$3/$1.lev\"; else exec sh \"$3/real.sh\" \"$@\"; fi\n";
  ui.pathResults = {{host("props/barrel.wld")}, {host("meshes")}};
  issue(cmd::moveFiles);
  EXPECT_EQ(last().caption, "Move Files");
  EXPECT_EQ(last().text, "moved, said git");
  EXPECT_EQ(last().icon, MessageIcon::information);
  EXPECT_EQ(runner.runs.back(), "rename props/barrel.wld meshes/barrel.wld --verbose");
  // The hull's rename from the first part is staged, the blocking file is untracked, and the
  // barrel never moved.
  EXPECT_EQ(status(), "R  meshes/hull.wld -> props/hull.wld\n?? props/fin.wld\n");
}

TEST_F(RepositoryFileCommands, MoveFolderGoesIntoTheTargetUnlessItCannot) {
  fs::create_directories(root / "props/meshes");
  write("props/meshes/keep.wld", "keep\n");
  // Moving meshes into itself, into its own subfolder, or into props, where props/meshes already
  // exists, fails each time. The code, formatted with %x, is EEXIST for props and EINVAL for the
  // other two.
  for (const std::string& target : {host("meshes"), host("meshes/deep"), host("props")}) {
    fs::create_directories(root / "meshes/deep");
    ui.pathResults = {{host("meshes")}, {target}};
    issue(cmd::moveFolder);
    EXPECT_EQ(last().caption, "Move Failed");
    EXPECT_EQ(last().text,
              formatText("Error %x when trying to move the folder back!\n\nThis may be because "
                         "the folder was not successfully moved in the repository.",
                         target == host("props") ? EEXIST : EINVAL));
    EXPECT_TRUE(fs::exists(root / "meshes/hull.wld"));
  }
  EXPECT_EQ(ui.pathRequests[1].title, "Select Target Folder");
  // With the blocker gone, a copy of the boat inside meshes is committed, to show that a moved
  // document's own names are updated too.
  fs::remove_all(root / "props/meshes");
  // A document inside the folder moves with it and follows its meshes too.
  write("meshes/set.asm", boat);
  run({"add", "-A"});
  run({"commit", "-q", "-m", "A set"});

  ui.pathResults = {{host("meshes")}, {host("props")}};
  issue(cmd::moveFolder);
  // Three boxes: the question, the updated documents (both assemblies, the moved one by its new
  // path) and the success message.
  ASSERT_EQ(ui.boxes.size(), 3u) << texts();
  EXPECT_EQ(
      ui.boxes[1].text,
      "The following dependencies were updated...\n\nprops\\meshes\\set.asm\nships\\boat.asm");
  // The two assemblies end identical, since both named the same meshes and received the same
  // updates.
  EXPECT_EQ(read("props/meshes/set.asm"), read("ships/boat.asm"));
  EXPECT_EQ(last().caption, "Done!");
  EXPECT_EQ(last().text, "Successfully moved the selected supported file from...\n\n" +
                             host("meshes") + "\n\nto...\n\n" + host("props/meshes"));
  EXPECT_EQ(read("props/meshes/hull.wld"), testing::triangleWld());
  EXPECT_NE(read("ships/boat.asm").find("props\\meshes\\hull.wld"), std::string::npos);
  EXPECT_EQ(
      status(),
      "R  meshes/fin.wld -> props/meshes/fin.wld\nR  meshes/hull.wld -> "
      "props/meshes/hull.wld\nR  meshes/set.asm -> props/meshes/set.asm\nM  ships/boat.asm\n");
}

// Without its list the command cannot know what depends on the folder: it ends unchanged.
TEST_F(RepositoryFileCommands, AListingThatFailsEndsTheCommand) {
  // A listing script that writes no list, so the folder delete fails when opening it.
  std::ofstream(temp / "vaultdir.sh") << "exit 0\n";  // writes no list
  ui.pathResults = {{host("meshes")}};
  issue(cmd::deleteFolder);
  EXPECT_EQ(last().caption, "Failed!");
  EXPECT_EQ(last().text, "There was an error opening the list of potentially affected files...");

  // With no listing script at all, the folder rename fails with the spawn code before its dialog
  // opens, so the openings count stays 0; nothing was trashed or staged.
  fs::remove(temp / "vaultdir.sh");
  ui.pathResults = {{host("meshes")}};
  ui.renameFolderResults = {"hulls"};
  issue(cmd::renameFolder);
  EXPECT_EQ(last().text, "Error 2 getting the directory of potentially affected files...");
  EXPECT_EQ(ui.renameFolderOpenings, 0);
  EXPECT_TRUE(ui.trashed.empty());
  EXPECT_EQ(status(), "");
}

}  // namespace
}  // namespace tessarim

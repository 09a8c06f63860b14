/*
 * Runs repository menu commands in a shown MainWindow against a real git repository that has a
 * local bare remote. The RepositoryWindow fixture commits the fixture's files, pushes them, copies
 * the two vault scripts into temp/ and points the editor's temp path there. An Editor built on the
 * system process runner and the real QtUi then shows its answers as Qt dialogs, which the tests
 * answer through whenModal.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "commands/command_numbers.hpp"
#include "commands/repository_commands.hpp"
#include "editor/editor.hpp"
#include "main_window.hpp"
#include "menu_bar.hpp"
#include "modal_dialogs.hpp"
#include "platform/process_runner.hpp"
#include "qt_ui.hpp"
#include "support/editor_fixture.hpp"

// The REPOSITORY menu in the shown window, over the real script and git: the editor keeps
// drawing while the script runs, and each command answers in a real message box.
namespace tessarim {
namespace {

namespace fs = std::filesystem;

struct RepositoryWindow : testing::EditorFixture, ::testing::Test {
  // Declared before shown, like qtUi, because members are built in declaration order and shown's
  // Session refers to both.
  SystemProcessRunner processes;
  QtUi qtUi;
  Editor shown{Session{model, repository, qtUi, store, clock, systemFiles(), processes}};

  void SetUp() override {
    // Ignoring temp/ and remote.git/ keeps the scripts and the bare remote out of every status and
    // commit.
    write(".gitignore", "temp/\nremote.git/\n");
    git({"init", "-q", "--bare", "-b", "master", (root / "remote.git").string()});
    git({"init", "-q", "-b", "master"});
    git({"config", "user.name", "Test Artist"});
    git({"config", "user.email", "artist@localhost"});
    git({"add", "-A"});
    git({"commit", "-q", "-m", "Sample content"});
    git({"remote", "add", "origin", (root / "remote.git").string()});
    // -u sets the upstream, so the remote view has a branch to compare against.
    git({"push", "-q", "-u", "origin", "master"});
    fs::create_directories(root / "temp");
    // The scripts are copied into temp/, which is where tempPath points below, with its trailing
    // slash.
    fs::copy_file(fs::path{TESSARIM_SHARE} / "vaultbatch.sh", root / "temp/vaultbatch.sh");
    fs::copy_file(fs::path{TESSARIM_SHARE} / "vaultdir.sh", root / "temp/vaultdir.sh");
    shown.user.tempPath = (root / "temp/").string();
  }
  void git(std::vector<std::string> args) {
    args.insert(args.begin(), "git");
    // Runs in root; the git step args[1] is printed when git fails to start or exits non-zero.
    const ProcessOutcome outcome = processes.run(args, root.string());
    ASSERT_TRUE(outcome.started && outcome.exitStatus == 0) << args[1];
  }
};

TEST_F(RepositoryWindow, TheMenuRunsTheScriptAndShowsItsAnswer) {
  ASSERT_TRUE(vaultInitialize(shown));
  MainWindow window(shown);
  qtUi.setParent(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Written after the initial commit, so it is the one local change the script reports.
  write("meshes/new.wld", testing::triangleWld(4));

  struct Answer {
    QString title, text;
  };
  // Arms a one-shot reply that records and accepts the first message box, then triggers the
  // command's menu action; answer is read only after trigger returns.
  const auto run = [&](int number) {
    Answer answer;
    testing::whenModal([&](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        answer = {box->windowTitle(), box->text()};
        box->accept();
      }
    });
    window.menus().actions(number).front()->trigger();
    return answer;
  };
  Answer staged = run(cmd::stageLocalChanges);
  EXPECT_EQ(staged.title, "View Local Changes");
  // "A" followed by two spaces is git's short status for a new, staged file.
  EXPECT_EQ(staged.text, "A  meshes/new.wld");
  Answer fetched = run(cmd::viewRemoteCommits);
  EXPECT_EQ(fetched.title, "View Remote Changes");
  // Everything was pushed in SetUp, so nothing is waiting to be pulled.
  EXPECT_EQ(fetched.text, "No changes waiting to be pulled down");
  EXPECT_EQ(shown.currentBranchLine, "* master");
  // The window is no longer busy once the commands have returned.
  EXPECT_FALSE(shown.window.busy);
}

// Rename Folder through the real folder picker and the Rename Folder dialog: the assembly naming
// the folder's meshes follows them when the user says so.
TEST_F(RepositoryWindow, RenamingAFolderTakesTheAssemblyAlong) {
  MainWindow window(shown);
  qtUi.setParent(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  std::vector<QString> seen;  // each modal's title, then a message's text
  // Answers each modal in turn: the folder picker gets the meshes path, a message box gets its Yes
  // or OK, and a dialog with a Name edit gets the new name "hulls".
  std::function<void(QWidget*)> answer = [&](QWidget* modal) {
    seen.push_back(modal->windowTitle());
    if (auto* picker = qobject_cast<QFileDialog*>(modal)) {
      auto* name = picker->findChild<QLineEdit*>("fileNameEdit");
      name->setText(QString::fromStdString(host("meshes")));
      QTest::keyClick(name, Qt::Key_Return);
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      seen.push_back(box->text());
      box->button(box->standardButtons().testFlag(QMessageBox::Yes) ? QMessageBox::Yes
                                                                    : QMessageBox::Ok)
          ->click();
    } else if (auto* edit = modal->findChild<QLineEdit*>("Name")) {
      QTest::keyClicks(edit, "hulls");
      QTest::keyClick(edit, Qt::Key_Return);
    }
    // The next modal of the command, until its last message.
    if (seen.back().startsWith("Successfully")) return;
    // Re-armed with the current modal as skip, so the poll waits for the next dialog rather than
    // firing again on the one now closing.
    testing::whenModal(answer, modal);
  };
  testing::whenModal(answer);
  window.menus().actions(cmd::renameFolder).front()->trigger();

  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "Select Source Folder");
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Rename Folder"), seen.end());
  EXPECT_EQ(seen.back(), QString::fromStdString("Successfully renamed the selected supported file "
                                                "from...\n\n" +
                                                host("meshes") + "\n\nto...\n\n" + host("hulls")));
  // The folder was moved together with its mesh.
  EXPECT_TRUE(fs::exists(root / "hulls/hull.wld"));
  // The assembly's reference is rewritten to the new folder, using a backslash separator.
  EXPECT_NE(read("ships/boat.asm").find("hulls\\hull.wld"), std::string::npos);
  // Every modal has been answered and closed.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace tessarim

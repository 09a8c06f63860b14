/*
 * Tests for the dialogs that QtUi opens: renaming a folder, picking a folder, moving a folder to
 * the desktop trash, and the window shown while waiting on another program. Each test passes
 * whenModal a callback that inspects the dialog the next QtUi call opens and then answers it with
 * keys or clicks. The test then checks both what QtUi returned and what the callback saw.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "modal_dialogs.hpp"
#include "qt_ui.hpp"
#include "support/temp_repo.hpp"

namespace tessarim {
namespace {

using testing::button;
using testing::whenModal;

TEST(RenameFolderDialog, TheTypedNameIsTheAnswerAndNothingTypedIsACancel) {
  QtUi ui;
  QString title, prompt;
  bool focused = false;
  whenModal([&](QWidget* dialog) {
    title = dialog->windowTitle();
    if (auto* label = dialog->findChild<QLabel*>()) prompt = label->text();
    auto* edit = dialog->findChild<QLineEdit*>("Name");
    // The name field must already have focus, so that the keystrokes below land in it without a
    // click.
    focused = edit && dialog->focusWidget() == edit;
    QTest::keyClicks(edit, "docks 2");
    QTest::keyClick(edit, Qt::Key_Return);
  });
  EXPECT_EQ(ui.renameFolderDialog(), std::optional<std::string>{"docks 2"});
  EXPECT_EQ(title, "Rename Folder");
  EXPECT_EQ(prompt, "Enter the new name for this folder:");
  EXPECT_TRUE(focused);

  // Accepting with the field left empty still gives nullopt, so an empty name counts as a cancel,
  // just as Escape does below.
  whenModal([&](QWidget* dialog) { button(dialog, "Commit Changes")->click(); });
  EXPECT_EQ(ui.renameFolderDialog(), std::nullopt);
  whenModal([&](QWidget* dialog) {
    QTest::keyClicks(dialog->findChild<QLineEdit*>("Name"), "lost");
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(ui.renameFolderDialog(), std::nullopt);
}

// The folder picker is titled as asked and offers a new folder only when asked.
TEST(QtUi, FolderPickerAnswersTheTypedFolder) {
  testing::TempRepo repo;
  repo.write("props/crate.wld", "x");
  QtUi ui;
  // The picker's ReadOnly option is expected exactly when mayMake is false, so both settings are
  // checked.
  for (const bool mayMake : {false, true}) {
    QString title;
    bool readOnly = !mayMake;
    whenModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_TRUE(dialog);
      title = dialog->windowTitle();
      readOnly = dialog->testOption(QFileDialog::ReadOnly);
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_TRUE(name);
      // Typing the folder's full path and pressing Return accepts that folder as the only answer.
      name->setText(QString::fromStdString((repo.root / "props").string()));
      QTest::keyClick(name, Qt::Key_Return);
    });
    const std::vector<std::string> chosen =
        ui.selectPaths({PathKind::folder, "Select Target Folder", {}, repo.root.string(), mayMake});
    EXPECT_EQ(chosen, std::vector<std::string>{(repo.root / "props").string()});
    EXPECT_EQ(title, "Select Target Folder");
    EXPECT_EQ(readOnly, !mayMake);
  }
}

TEST(QtUi, MoveToTrashPutsTheFolderInTheDesktopTrash) {
  testing::TempRepo repo;
  repo.write("old/crate.wld", "x");
  QtUi ui;
  EXPECT_EQ(ui.moveToTrash((repo.root / "old").string()), 0);
  EXPECT_FALSE(std::filesystem::exists(repo.root / "old"));
  // This is the trash's files folder under the generic data location, where the trashed folder
  // should end up.
  const std::filesystem::path trash =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() +
      "/Trash/files";
  bool found = false;
  // The trashed folder may be stored under another name, so every entry is searched for the crate
  // file.
  for (const auto& entry : std::filesystem::directory_iterator(trash)) {
    found = found || std::filesystem::exists(entry.path() / "crate.wld");
  }
  EXPECT_TRUE(found);
  EXPECT_NE(ui.moveToTrash((repo.root / "old").string()), 0);  // gone already
}

// While another program runs, a window names it and the editor's timers keep running.
TEST(QtUi, WaitingShowsTheCaptionAndKeepsTheEventLoopGoing) {
  QtUi ui;
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  // At 10 ms a tick, the 900 ms wait gives about 90 ticks when the event loop keeps running.
  // Requiring more than 20 leaves room for a slow machine and still fails if the loop is blocked.
  timer.start(10);
  QString shown;
  whenModal([&](QWidget* modal) {
    if (auto* progress = qobject_cast<QProgressDialog*>(modal)) shown = progress->windowTitle();
  });
  bool ran = false;
  ui.whileWaiting("Apply Remote Changes", [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    ran = true;
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(shown, "Apply Remote Changes");
  EXPECT_GT(ticks, 20);
  // Once whileWaiting returns, its progress window must already be closed.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace tessarim

/*
 * Drives the commit dialog through the real Qt UI. Each test arms whenModal before calling
 * ui.commitDialog(), so the callback runs inside the dialog's own event loop, acts as a user would
 * and closes the dialog. The returned optional is checked only after the call has returned.
 */
#include "commit_dialog.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "modal_dialogs.hpp"
#include "qt_ui.hpp"

namespace tessarim {
namespace {

using testing::button;
using testing::whenModal;

// The user types into the box that has the focus, Enter starting a new line, and commits.
TEST(CommitDialog, TypedLinesAreTheDescriptionAndAnEmptyBoxIsAManualCommit) {
  QtUi ui;
  QString title, prompt;
  bool focused = false;
  whenModal([&](QWidget* dialog) {
    title = dialog->windowTitle();
    if (auto* label = dialog->findChild<QLabel*>()) prompt = label->text();
    auto* edit = dialog->findChild<QPlainTextEdit*>("Description");
    // Keys are sent to the edit directly, so this records separately whether the dialog gave that
    // edit the focus by itself.
    focused = edit && dialog->focusWidget() == edit;
    QTest::keyClicks(edit, "New hatch");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, "and texels");
    button(dialog, "Commit Changes")->click();
  });
  EXPECT_EQ(ui.commitDialog(), std::optional<std::string>{"New hatch\nand texels"});
  EXPECT_EQ(title, "Commit");
  EXPECT_EQ(prompt, "Please provide a brief description...");
  EXPECT_TRUE(focused);

  // Nothing is typed here, so the empty description becomes the fixed text expected below.
  whenModal([&](QWidget* dialog) { button(dialog, "Commit Changes")->click(); });
  EXPECT_EQ(ui.commitDialog(), std::optional<std::string>{"Manual Commit"});
}

TEST(CommitDialog, CancelAndEscapeCommitNothing) {
  QtUi ui;
  whenModal([&](QWidget* dialog) {
    // The typed text is thrown away because the dialog is cancelled.
    QTest::keyClicks(dialog->findChild<QPlainTextEdit*>("Description"), "Lost");
    button(dialog, "Cancel")->click();
  });
  EXPECT_EQ(ui.commitDialog(), std::nullopt);
  // Escape on the dialog rejects it the same way Cancel does.
  whenModal([&](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
  EXPECT_EQ(ui.commitDialog(), std::nullopt);
}

}  // namespace
}  // namespace tessarim

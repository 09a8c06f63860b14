/*
 * Checks the thin Qt layer: QtUi's message box, file dialogs and colour chooser, plus
 * QtSettingsStore. Each dialog test arms whenModal, calls the QtUi method that blocks in the
 * dialog, and reads back what the callback recorded. That covers both what the dialog was shown
 * with and what the method returns. The settings test writes through one store instance and reads
 * through a second.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>

#include "modal_dialogs.hpp"
#include "qt_settings_store.hpp"
#include "qt_ui.hpp"
#include "support/temp_repo.hpp"

namespace tessarim {
namespace {

using testing::whenModal;

TEST(QtUi, MessageBoxShowsTheExactTextCaptionIconAndButtons) {
  QtUi ui;
  QString title, text;
  QMessageBox::Icon icon{};
  QMessageBox::StandardButtons buttons;
  whenModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_TRUE(box);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->standardButtons();
    // Clicking the No button has to come back as MessageAnswer::no.
    box->button(QMessageBox::No)->click();
  });
  // The backslash in the path is kept as typed; the text and the caption pass through unchanged.
  const auto answer = ui.messageBox("Save changes to ships\\a.asm?", "TESSARIM",
                                    MessageIcon::question, MessageButtons::yesNoCancel);
  EXPECT_EQ(answer, MessageAnswer::no);
  EXPECT_EQ(title, "TESSARIM");
  EXPECT_EQ(text, "Save changes to ships\\a.asm?");
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

TEST(QtUi, OpenDialogStartsInTheGivenFolderAndMatchesAnyLetterCase) {
  testing::TempRepo repo;
  const auto upper = repo.write("ships/A.ASM", "ASM");
  const auto lower = repo.write("ships/b.asm", "ASM");
  repo.write("ships/notes.txt", "x");
  QtUi ui;
  QStringList listed;
  QString filter;
  whenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_TRUE(dialog);
    filter = dialog->selectedNameFilter();
    // The given folder ends with a slash, and the dialog opens in that folder.
    EXPECT_EQ(dialog->directory().absolutePath().toStdString(), (repo.root / "ships").string());
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(name);
    // Typing a full path into the name field and pressing Return picks that file.
    name->setText(QString::fromStdString(lower.string()));
    QTest::keyClick(name, Qt::Key_Return);
  });
  // The filter is a pair: the label shown first, then the patterns.
  const auto chosen = ui.openFile({"Supported files (*.wld,*.asm,*.cty)", "*.WLD;*.ASM;*.CTY"},
                                  (repo.root / "ships").string() + "/", false);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], lower.string());
  EXPECT_TRUE(filter.startsWith("Supported files (*.wld,*.asm,*.cty)"));
  // Each ';'-separated pattern becomes a space-separated one with every letter written as a
  // bracket pair, so *.WLD also matches a lower-case name.
  EXPECT_EQ(caseFreePatterns("*.WLD;*.ASM"), "*.[wW][lL][dD] *.[aA][sS][mM]");
}

TEST(QtUi, SaveDialogAddsTheDefaultExtensionAndCancelGivesNothing) {
  testing::TempRepo repo;
  QtUi ui;
  whenModal([&](QWidget* modal) {
    auto* name = modal->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(name);
    // Typed without an extension; saveFile appends ".wld", the default passed below.
    name->setText("fresh");
    QTest::keyClick(name, Qt::Key_Return);
  });
  auto chosen = ui.saveFile({"Mesh files (*.wld)", "*.WLD"}, repo.root.string(), "wld");
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, (repo.root / "fresh.wld").string());

  // Rejecting the dialog makes saveFile return no path.
  whenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  EXPECT_FALSE(ui.saveFile({"Mesh files (*.wld)", "*.WLD"}, repo.root.string(), "wld"));
}

TEST(QtUi, ColourChooserStartsAtTheColourAndHandsBackTheCustomRow) {
  QtUi ui;
  std::array<std::uint32_t, 16> custom{};
  // Slot i holds three equal bytes of value i, so each slot differs from the others.
  for (std::uint32_t i = 0; i < 16; ++i) custom[i] = i * 0x010101;
  custom[2] = 0x00332211;  // 0x00BBGGRR: red 0x11, green 0x22, blue 0x33
  QColor shown, shownCustom;
  whenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QColorDialog*>(modal);
    ASSERT_TRUE(dialog);
    shown = dialog->currentColor();
    shownCustom = QColorDialog::customColor(2);
    QColorDialog::setCustomColor(5, QColor(0x40, 0x50, 0x60));
    dialog->setCurrentColor(QColor(0x99, 0x66, 0x33));
    dialog->accept();
  });
  // In 0x00BBGGRR, 0x0071CEF9 is red 0xF9, green 0xCE and blue 0x71, the colour the dialog is
  // expected to show.
  const auto chosen = ui.chooseColour(0x0071CEF9, custom);
  EXPECT_EQ(shown, QColor(0xF9, 0xCE, 0x71));
  EXPECT_EQ(shownCustom, QColor(0x11, 0x22, 0x33));
  ASSERT_TRUE(chosen);
  // The chosen red 0x99, green 0x66 and blue 0x33 pack back as 0x00336699.
  EXPECT_EQ(*chosen, 0x00336699u);
  // Custom slot 5, set inside the dialog, is written back into custom.
  EXPECT_EQ(custom[5], 0x00605040u);

  // Cancelled: nothing chosen, but an edited custom row still comes back.
  whenModal([](QWidget* modal) {
    QColorDialog::setCustomColor(6, QColor(1, 2, 3));
    qobject_cast<QDialog*>(modal)->reject();
  });
  EXPECT_FALSE(ui.chooseColour(0, custom));
  // Red 1, green 2, blue 3 pack as 0x00030201.
  EXPECT_EQ(custom[6], 0x00030201u);
}

TEST(QtSettingsStore, ValuesKeepTheirTypeAndRecentNamesLiveUnderTheirKey) {
  {
    // The inner scope ends this store's life before a new one reads.
    QtSettingsStore store;
    // Cleared so values left by earlier runs cannot satisfy the reads.
    store.settings().clear();
    store.writeString(mainKey, "RepoPath", "/data/assets/");
    store.writeNumber(mainKey, "Background Color", 0xF9CE71);
    store.writeString(recentKey, "MRU\\ASM0", "ships\\a.asm");
  }
  QtSettingsStore store;  // a new instance reads what the last one wrote
  EXPECT_EQ(store.readString(mainKey, "RepoPath"), "/data/assets/");
  EXPECT_EQ(store.readNumber(mainKey, "Background Color"), 0xF9CE71u);
  // readNumber gives nothing for a string value, and readString gives nothing for a number.
  EXPECT_FALSE(store.readNumber(mainKey, "RepoPath"));          // a string is not a number
  EXPECT_FALSE(store.readString(mainKey, "Background Color"));  // nor the other way round
  EXPECT_FALSE(store.readString(mainKey, "Missing"));
  // Keys are kept apart by section, so the recent name is not found under mainKey.
  EXPECT_EQ(store.readString(recentKey, "MRU\\ASM0"), "ships\\a.asm");
  EXPECT_FALSE(store.readString(mainKey, "MRU\\ASM0"));
  EXPECT_EQ(store.settings().organizationName(), "Quorvane Industries");
  // Numbers are kept as text: "dword:" followed by eight upper-case hex digits.
  EXPECT_EQ(store.settings().value("Background Color").toString(), "dword:00F9CE71");
}

}  // namespace
}  // namespace tessarim

/*
 * Drives the light effect dialog through QtUi::lightDialog, which edits a LightValues in place and
 * returns true on OK. strobe() builds a fixed light whose fields are each distinguishable, so the
 * first test can read what the dialog shows and compare OK's result field by field. The second
 * test covers the sequence buttons, Default and Cancel.
 */
#include "light_dialog.hpp"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <array>

#include "modal_dialogs.hpp"
#include "qt_ui.hpp"

namespace tessarim {
namespace {

using testing::button;
using testing::whenModal;

// Returns the radio button with this label text, or nullptr when none matches.
QRadioButton* radio(QWidget* dialog, const QString& text) {
  for (auto* r : dialog->findChildren<QRadioButton*>()) {
    if (r->text() == text) return r;
  }
  return nullptr;
}

LightValues strobe() {
  LightValues v;
  // Bits 0 and 3 are set, so boxes 1 and 4 should show checked and box 2 unchecked; box N stands
  // for bit N-1.
  v.sequence = 0b1001;
  v.colour = 0xFF102030;
  v.effectType = 0.5f;
  v.normal = {0, 1, 0};
  v.secondsPerCycle = 3.2f;
  v.attached = -3;
  return v;
}

// The dialog shows the light as it is; what the user changes is what OK gives, and text that is
// no number keeps the value.
TEST(LightDialog, ShowsTheLightAndOkGivesWhatWasChanged) {
  QtUi ui;
  // The custom colour row is passed through to the dialog.
  std::array<std::uint32_t, 16> custom{};
  LightValues values = strobe();
  bool box1 = false, box2 = true, box4 = false, strobeShown = false;
  QString normalY, seconds, attached, title;
  whenModal([&](QWidget* dialog) {
    title = dialog->windowTitle();
    box1 = dialog->findChild<QCheckBox*>("Box1")->isChecked();
    box2 = dialog->findChild<QCheckBox*>("Box2")->isChecked();
    box4 = dialog->findChild<QCheckBox*>("Box4")->isChecked();
    strobeShown = radio(dialog, "Strobe")->isChecked();
    normalY = dialog->findChild<QLineEdit*>("NormalY")->text();
    seconds = dialog->findChild<QLineEdit*>("Seconds")->text();
    attached = dialog->findChild<QLineEdit*>("Attached")->text();
    // Box32 is bit 31: 0b1001 | 0x80000000 gives the 0x80000009 expected below.
    dialog->findChild<QCheckBox*>("Box32")->click();
    radio(dialog, "Beam")->click();
    auto* x = dialog->findChild<QLineEdit*>("NormalX");
    x->selectAll();
    QTest::keyClicks(x, "0.5");
    auto* s = dialog->findChild<QLineEdit*>("Seconds");
    s->selectAll();
    // "fast" is not a number, so secondsPerCycle keeps 3.2.
    QTest::keyClicks(s, "fast");
    button(dialog, "OK")->click();
  });
  ASSERT_TRUE(ui.lightDialog(values, custom));
  EXPECT_EQ(title, "Light Effect Properties");
  EXPECT_TRUE(box1 && !box2 && box4 && strobeShown);
  // The edits show three decimals.
  EXPECT_EQ(normalY, "1.000");
  EXPECT_EQ(seconds, "3.200");
  EXPECT_EQ(attached, "-3");
  EXPECT_EQ(values.sequence, 0x80000009u);
  // Clicking Beam replaces the shown Strobe, and effectType is expected to come back as 2.
  EXPECT_EQ(values.effectType, 2);
  EXPECT_EQ(values.normal, (std::array<float, 3>{0.5f, 1, 0}));
  EXPECT_EQ(values.secondsPerCycle, 3.2f);
  // Fields left untouched in the dialog come back unchanged.
  EXPECT_EQ(values.colour, 0xFF102030u);
  EXPECT_EQ(values.attached, -3);
}

TEST(LightDialog, SequenceButtonsAndDefaultChangeWhatIsShown) {
  QtUi ui;
  std::array<std::uint32_t, 16> custom{};
  LightValues values = strobe();
  whenModal([&](QWidget* dialog) {
    // Select All sets every sequence bit, giving 0xFFFFFFFF.
    button(dialog, "Select &All")->click();
    button(dialog, "OK")->click();
  });
  ASSERT_TRUE(ui.lightDialog(values, custom));
  EXPECT_EQ(values.sequence, 0xFFFFFFFFu);

  whenModal([&](QWidget* dialog) {
    button(dialog, "Default")->click();
    button(dialog, "OK")->click();
  });
  ASSERT_TRUE(ui.lightDialog(values, custom));
  EXPECT_EQ(values.sequence, 0u);
  EXPECT_EQ(values.colour, 0xFFFFFFFFu);
  EXPECT_EQ(values.effectType, 1);
  // Default resets the sequence, colour, effect type and cycle time, but not the normal.
  EXPECT_EQ(values.secondsPerCycle, 1);
  EXPECT_EQ(values.normal, (std::array<float, 3>{0, 1, 0}));  // Default keeps the facing

  LightValues kept = strobe();
  whenModal([&](QWidget* dialog) {
    // Clear All is discarded on Cancel: lightDialog returns false and leaves the values as they
    // were passed in.
    button(dialog, "&Clear All")->click();
    button(dialog, "Cancel")->click();
  });
  EXPECT_FALSE(ui.lightDialog(kept, custom));
  EXPECT_EQ(kept.sequence, strobe().sequence);
}

}  // namespace
}  // namespace tessarim

/*
 * Presses keys on the shown main window and checks which command numbers it emits through
 * commandIssued. Before each test the Keys fixture opens an assembly, makes a polygon current and
 * waits until the window is active. press() then sends one key, either as a key code with
 * modifiers or as a typed character, and returns the numbers a spy caught. The tests cover exact
 * modifier matching, typed characters, greyed menu items and the modifier state that a frame
 * reads.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include "commands/command_numbers.hpp"
#include "commands/command_table.hpp"
#include "commands/file_commands.hpp"
#include "commands/menu_state.hpp"
#include "menu_bar.hpp"
#include "window_fixture.hpp"

// Keys reach the shown window, viewport included, so these run on a real (virtual) display.
namespace tessarim {
namespace {

using testing::WindowFixture;

class Keys : public ::testing::Test {
 protected:
  void SetUp() override {
    // A polygon of a placed module is current, so that every command these keys name is enabled
    // whenever the window's own frames refresh the menu.
    f.ui.openResults.push_back({f.host("ships/boat.asm")});
    // openDocument takes its path from the openResults entry queued just above.
    ASSERT_TRUE(openDocument(f.editor, f.none));
    f.model.selection.currentModule = 0;
    f.model.selection.currentInstance = 0;
    f.model.selection.currentPolygon = 0;
    // Refreshed once before showing, so each action is enabled or greyed from the selection just
    // set.
    refreshMenuState(f.editor, 0.31f, f.window->menus());
    f.window->show();
    f.window->activateWindow();
    // Key events only reach the window reliably once it is active; a timeout fails the set-up.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
  }
  // The numbers a key press issued.
  std::vector<int> press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                         QChar text = {}) {
    // The spy is local, so only emissions during this one press are counted.
    QSignalSpy issued(f.window.get(), &MainWindow::commandIssued);
    // A null character means a key-code press. Otherwise a bare KeyPress carrying the text goes to
    // the focus widget, or to the window when nothing has focus, so the typed text reaches the
    // handler and not only a key code.
    if (text.isNull()) {
      QTest::keyClick(f.window.get(), static_cast<Qt::Key>(key), modifiers);
    } else {
      QKeyEvent down(QEvent::KeyPress, key, modifiers, QString(text));
      QApplication::sendEvent(f.window->focusWidget() ? f.window->focusWidget() : f.window.get(),
                              &down);
    }
    std::vector<int> numbers;
    // The first argument of each emission is the command number, kept in emission order; no
    // emission gives an empty vector.
    for (const auto& call : issued) numbers.push_back(call[0].toInt());
    return numbers;
  }
  WindowFixture f;
};

TEST_F(Keys, BindingsIssueTheirNumbersWithExactModifiers) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    std::vector<int> issued;
  } cases[] = {
      {Qt::Key_F4, Qt::AltModifier, {cmd::extrude}},        // Extrude, not Exit
      {Qt::Key_C, Qt::NoModifier, {cmd::backfaceCulling}},  // culling, not RTSPS Copy
      {Qt::Key_C, Qt::ControlModifier, {cmd::changePolygon}},
      {Qt::Key_P, Qt::ControlModifier, {cmd::changePolygon}},
      {Qt::Key_F2, Qt::AltModifier, {cmd::movePolygonsToNewWld}},
      {Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier, {cmd::copyPolygonsToNewWld}},
      {Qt::Key_R, Qt::NoModifier, {cmd::gridRotate}},
      {Qt::Key_L, Qt::NoModifier, {cmd::timeOfDaySliderKey}},
      {Qt::Key_Asterisk, Qt::ShiftModifier | Qt::KeypadModifier, {cmd::nextType}},
      {Qt::Key_Asterisk, Qt::KeypadModifier, {cmd::nextInstance}},
      {Qt::Key_O,
       Qt::ControlModifier | Qt::ShiftModifier,
       {}},  // Ctrl+O is Open; more modifiers, nothing
      {Qt::Key_Q, Qt::NoModifier, {}},
  };
  for (const Case& c : cases) {
    // When a case fails, the streamed text names the chord, for example "Alt+F4".
    EXPECT_EQ(press(c.key, c.modifiers), c.issued)
        << QKeySequence(c.key | c.modifiers.toInt()).toString().toStdString();
  }
  // A bound key whose number has no handler is issued and does nothing.
  f.editor.commandActivity = false;
  const auto unhandled = press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(unhandled.size(), 1u);
  const Command* row = findCommand(unhandled[0]);
  // Passes whether the number has no table row at all or a row without a handler.
  EXPECT_TRUE(!row || !row->handler);
  EXPECT_FALSE(f.editor.commandActivity);
}

TEST_F(Keys, TypedCharactersIssueTheirNumbers) {
  const std::pair<QChar, int> cases[] = {{']', cmd::nextGroup},
                                         {'[', cmd::previousGroup},
                                         {'}', cmd::nextPolygon},
                                         {'{', cmd::previousPolygon},
                                         {'=', cmd::displayRandom}};
  // Key code 0 with a character takes the send-event branch of press().
  for (auto [character, number] : cases) {
    EXPECT_EQ(press(0, Qt::NoModifier, character), std::vector<int>{number})
        << character.toLatin1();
  }
}

TEST_F(Keys, AGreyedItemsKeyDoesNothing) {
  f.ui.openResults.push_back({f.host("meshes/hull.wld")});
  // The newly opened mesh is unmodified, so Save is expected to be greyed.
  ASSERT_TRUE(openDocument(f.editor, f.none));
  for (int i = 0; i < 2; ++i) refreshMenuState(f.editor, 0.31f, f.window->menus());
  EXPECT_FALSE(f.window->menus().actions(cmd::save).front()->isEnabled());
  // A greyed action's key issues nothing, not even an unhandled number.
  EXPECT_TRUE(press(Qt::Key_S, Qt::ControlModifier).empty());

  // Marking module 0 modified and refreshing enables Save; Ctrl+S then issues save, whose handler
  // clears the flag again.
  f.model.status.module[0].modified = true;
  refreshMenuState(f.editor, 0.31f, f.window->menus());
  EXPECT_TRUE(f.window->menus().actions(cmd::save).front()->isEnabled());
  EXPECT_EQ(press(Qt::Key_S, Qt::ControlModifier), std::vector<int>{cmd::save});
  EXPECT_FALSE(f.model.status.module[0].modified);  // saved
}

// The texel view's mouse help names the held key even while the mouse rests.
TEST_F(Keys, HeldModifiersReachTheFrameWithoutMouseMoves) {
  // The press goes to the window handle and frame() is called directly, with no mouse event, so
  // shiftHeld can only come from the key state.
  QTest::keyPress(f.window->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
  f.window->frame();
  EXPECT_TRUE(f.editor.frame.input.shiftHeld);
  EXPECT_FALSE(f.editor.frame.input.controlHeld);
  QTest::keyRelease(f.window->windowHandle(), Qt::Key_Shift, Qt::NoModifier);
  f.window->frame();
  EXPECT_FALSE(f.editor.frame.input.shiftHeld);
}

}  // namespace
}  // namespace tessarim

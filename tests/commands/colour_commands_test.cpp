/*
 * Runs the colour commands by number, with the fixture's scripted UI answering the colour chooser
 * and the open and save dialogs, then checks what the chooser was given and what changed. The
 * checked results are user settings, view colours, the document's scheme and polygon colours,
 * palette files on disk and undo. ColourChoice writes a custom palette, points the user settings
 * at it, and installs a customEdit callback that alters slot 15 whenever the chooser runs.
 * SchemeAndAdjust opens the boat assembly first and clears that callback.
 */
#include "commands/colour_commands.hpp"

#include <gtest/gtest.h>

#include "commands/command_numbers.hpp"
#include "commands/command_table.hpp"
#include "commands/dispatch.hpp"
#include "commands/file_commands.hpp"
#include "formats/palette.hpp"
#include "platform/settings_store.hpp"
#include "support/arranged.hpp"
#include "support/editor_fixture.hpp"

namespace tessarim {
namespace {

using testing::EditorFixture;

// Writes each colour as four bytes, lowest first, so 0x00112233 becomes 33 22 11 00; palette files
// on disk are compared against this.
std::string paletteBytes(const Palette& colours) {
  std::string bytes;
  for (std::uint32_t c : colours) {
    for (int b = 0; b < 4; ++b) bytes += static_cast<char>(c >> (8 * b) & 0xFF);
  }
  return bytes;
}

struct ColourChoice : EditorFixture, ::testing::Test {
  ColourChoice() {
    custom = greyRamp();
    // Slot 3 differs from the grey ramp, so the user's palette can be told apart from the default.
    custom[3] = 0x00112233;
    write("custom.pal", paletteBytes(custom));
    editor.user.customColorsPath = "custom.pal";
    // Plays the user editing the chooser's custom colours; the tests expect this edit on disk even
    // when the chooser is cancelled.
    ui.customEdit = [](std::array<std::uint32_t, 16>& colours) { colours[15] = 0x00ABCDEF; };
  }
  void choose(int number) {
    const Command* command = findCommand(number);
    // An assertion failing here only leaves choose, not the calling test.
    ASSERT_TRUE(command && command->handler) << number;
    EXPECT_TRUE(command->handler(editor, *command));
  }
  std::optional<std::uint32_t> stored(const char* name) {
    auto at = store.values.find(std::string(mainKey) + "/" + name);
    // Empty when the command stored nothing numeric under mainKey/name.
    return at == store.values.end() ? std::nullopt : at->second.number;
  }
  Palette custom;
};

TEST_F(ColourChoice, BackgroundAndSunlightGoToTheSettingsAndKeepTheirAlpha) {
  editor.user.backgroundColor = 0x80F9CE71;
  // The first chooser call answers 0x00336699; the second is cancelled.
  ui.colourResults = {0x00336699u, std::nullopt};
  choose(cmd::backgroundColor);
  ASSERT_EQ(ui.colourCalls.size(), 1u);
  // The alpha 0x80 is set aside and the low bytes F9 CE 71 are reversed to 71 CE F9.
  EXPECT_EQ(ui.colourCalls[0].initial, 0x0071CEF9u) << "the chooser takes 0x00BBGGRR";
  EXPECT_EQ(ui.colourCalls[0].custom, custom) << "the user's custom colours";
  // 0x00336699 is reversed back to 99 66 33 and the old alpha 0x80 is put on top.
  EXPECT_EQ(editor.user.backgroundColor, 0x80996633u);
  EXPECT_EQ(stored("Background Color"), 0x80996633u);

  // Cancelled: nothing changes, but the custom colours the user edited are kept.
  choose(cmd::sunlightColor);
  // The chooser was cancelled, so the colour stays at its starting value and nothing is stored.
  EXPECT_EQ(editor.user.sunlightColor, 0xFFFFFFu);
  EXPECT_FALSE(stored("Sunlight Color"));
  Palette edited = custom;
  edited[15] = 0x00ABCDEF;
  EXPECT_EQ(read("custom.pal"), paletteBytes(edited));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ColourChoice, ViewColoursTakeTheChosenChannelsOver255) {
  struct Case {
    int number;
    // The ViewColours member each command edits; maskEyes and eyesColor share eyes.
    std::array<float, 3> ViewColours::*colour;
  } cases[] = {
      {cmd::skinColor, &ViewColours::skin}, {cmd::hairLipsColor, &ViewColours::hairLips},
      {cmd::eyesColor, &ViewColours::eyes}, {cmd::maskEyes, &ViewColours::eyes},
      {cmd::trimColor, &ViewColours::trim}, {cmd::dynamicTextColor, &ViewColours::dynamicText}};
  for (const Case& c : cases) {
    editor.frame.colours.*c.colour = {0.87f, 0.5f, 1.0f};
    ui.colourResults = {0x00FF8000u};
    ui.colourCalls.clear();
    choose(c.number);
    ASSERT_EQ(ui.colourCalls.size(), 1u) << c.number;
    // 0.87 x 255 = 221.85 truncates to DD, 0.5 x 255 = 127.5 to 7F, and 1.0 gives FF, packed
    // 0x00BBGGRR.
    EXPECT_EQ(ui.colourCalls[0].initial, 0x00FF7FDDu)
        << c.number << ": each channel x 255, truncated";
    // 0x00FF8000 unpacks to red 0, green 0x80 = 128 and blue 255, each divided by 255.
    const std::array<float, 3> expected{0, 128 / 255.0f, 1};
    EXPECT_EQ(editor.frame.colours.*c.colour, expected) << c.number;
  }
  EXPECT_TRUE(store.values.empty()) << "view colours are not stored";
}

TEST_F(ColourChoice, WithoutACustomPaletteTheGreyRampIsShownAndTheUserSavesOne) {
  editor.user.customColorsPath.clear();
  // With no palette path, the save dialog supplies one after the chooser closes.
  ui.saveResults = {host("mine.pal")};
  ui.colourResults = {std::nullopt};
  choose(cmd::backgroundColor);
  ASSERT_EQ(ui.colourCalls.size(), 1u);
  EXPECT_EQ(ui.colourCalls[0].custom, greyRamp());
  EXPECT_EQ(editor.user.customColorsPath, "mine.pal");
  ASSERT_TRUE(store.values.count(std::string(mainKey) + "/Custom Colors Path"));
  EXPECT_EQ(*store.values[std::string(mainKey) + "/Custom Colors Path"].text, "mine.pal");
  Palette edited = greyRamp();
  edited[15] = 0x00ABCDEF;
  // The edited ramp is written even though the chooser was cancelled.
  EXPECT_EQ(read("mine.pal"), paletteBytes(edited));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ColourChoice, APaletteThatCannotBeWrittenIsReported) {
  // A directory named folder.pal can be neither read nor written as a palette.
  std::filesystem::create_directories(root / "folder.pal");
  editor.user.customColorsPath = "folder.pal";
  // After the failed read, the open dialog offers another file; custom.pal becomes the path and
  // its colours reach the chooser.
  ui.openResults = {{host("custom.pal")}};  // reading: the user picks another file
  ui.colourResults = {std::nullopt};
  choose(cmd::backgroundColor);
  EXPECT_EQ(editor.user.customColorsPath, "custom.pal");
  ASSERT_EQ(ui.colourCalls.size(), 1u);
  EXPECT_EQ(ui.colourCalls[0].custom, custom);

  editor.user.customColorsPath = "folder.pal";
  ui.openResults.clear();
  ui.boxes.clear();
  // Reading fails (grey ramp, reported), writing fails and no file is chosen.
  choose(cmd::backgroundColor);
  // Box 0 reports the failed read and box 1 the failed write.
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].caption, "Error!");
  EXPECT_TRUE(
      ui.boxes[1].text.starts_with("Is a directory error while saving the following file...\n\n"))
      << ui.boxes[1].text;
  EXPECT_TRUE(ui.boxes[1].text.ends_with("folder.pal")) << ui.boxes[1].text;
}

// The boat assembly open, its two meshes with one polygon each.
struct SchemeAndAdjust : ColourChoice {
  SchemeAndAdjust() {
    ui.openResults.push_back({host("ships/boat.asm")});
    // Consumes the queued open result; this call is openCalls[0] in later checks.
    EXPECT_TRUE(openDocument(editor, none));
    ui.customEdit = nullptr;
  }
  Document& document() { return testing::arranged(model); }
};

TEST_F(SchemeAndAdjust, LoadSchemeReadsWhatTheFileHoldsAndUndoEditPutsTheOldSchemeBack) {
  const Palette before = document().schemeColours;
  // Ten bytes make two whole colours and the low half of a third.
  write("ships/short.pal", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A"));
  ui.openResults = {{host("ships/short.pal")}};
  ASSERT_EQ(issueCommand(editor, cmd::loadScheme), CommandOutcome::done);
  ASSERT_EQ(ui.openCalls.size(), 2u);
  // The dialog starts beside the document, at its path with a .pal extension.
  EXPECT_EQ(ui.openCalls[1].startPath, host("ships/boat.pal")) << "beside the document";
  EXPECT_EQ(document().schemeFile, "ships\\short.pal");
  Palette expected = before;
  expected[0] = 0x04030201;
  expected[1] = 0x08070605;
  // Bytes 09 0A fill the low 16 bits of colour 2; its high half and colours 3 to 15 keep their old
  // values.
  expected[2] = (before[2] & 0xFFFF0000u) | 0x0A09;  // ten bytes: the rest stays
  EXPECT_EQ(document().schemeColours, expected);
  EXPECT_TRUE(model.status.documentModified);

  ASSERT_EQ(issueCommand(editor, cmd::undoEdit), CommandOutcome::done);
  // Undo restores both the empty scheme file name and the old colours.
  EXPECT_EQ(document().schemeFile, "");
  EXPECT_EQ(document().schemeColours, before);
}

TEST_F(SchemeAndAdjust, NewSchemeStartsGreyAndSavesTheEditedColoursToTheChosenFile) {
  document().schemeFile = "ships\\old.pal";
  ui.customEdit = [](std::array<std::uint32_t, 16>& colours) { colours[4] = 0x000000FF; };
  // The scheme takes the edited custom colours, not the chooser's returned colour.
  ui.colourResults = {0x00000000u};
  ui.saveResults = {host("ships/fresh.pal")};
  ASSERT_EQ(issueCommand(editor, cmd::newScheme), CommandOutcome::done);
  ASSERT_EQ(ui.colourCalls.size(), 1u);
  // A new scheme starts from the grey ramp, not the document's current colours.
  EXPECT_EQ(ui.colourCalls[0].custom, greyRamp());
  Palette edited = greyRamp();
  edited[4] = 0x000000FF;
  EXPECT_EQ(document().schemeColours, edited);
  EXPECT_EQ(document().schemeFile, "ships\\fresh.pal");
  EXPECT_EQ(read("ships/fresh.pal"), paletteBytes(edited));
  EXPECT_TRUE(model.status.documentModified);

  // Edit Scheme cancelled: the chooser's changes are dropped and nothing is written.
  model.status.documentModified = false;
  // No chooser result is queued now, so the chooser cancels and this edit must not reach the
  // scheme or the file.
  ui.customEdit = [](std::array<std::uint32_t, 16>& colours) { colours[4] = 0; };
  ASSERT_EQ(issueCommand(editor, cmd::editScheme), CommandOutcome::done);
  EXPECT_EQ(document().schemeColours, edited);
  EXPECT_EQ(read("ships/fresh.pal"), paletteBytes(edited));
  EXPECT_FALSE(model.status.documentModified);
}

TEST_F(SchemeAndAdjust, AdjustStartsAtTheMeanColourAndPaintsEveryPolygonOfTheScope) {
  document().module[0].polygons[0].colour = {0.2f, 0.4f, 0.6f, 0.5f};
  document().module[1].polygons[0].colour = {0.4f, 0.6f, 0.8f, 0.5f};
  // currentModule -2 makes the listed instances the scope.
  model.selection.currentModule = -2;
  model.selection.currentInstance = -1;
  model.selection.selectedInstances = {{0, 0}, {1, 0}};
  ui.colourResults = {0x00FF8000u};
  ASSERT_EQ(issueCommand(editor, cmd::adjustColor), CommandOutcome::done);
  ASSERT_EQ(ui.colourCalls.size(), 1u);
  // The mean of (0.2, 0.4, 0.6) and (0.4, 0.6, 0.8) is (0.3, 0.5, 0.7); times 255 this gives 76.5,
  // 127.5 and 178.5, truncated to 4C, 7F and B2.
  EXPECT_EQ(ui.colourCalls[0].initial, 0x00B27F4Cu) << "the mean (0.3, 0.5, 0.7) x 255, truncated";
  EXPECT_EQ(ui.colourCalls[0].custom, custom) << "the user's custom colours";
  // Alpha becomes 1 although both polygons had 0.5.
  const std::array<float, 4> painted{0, 128 / 255.0f, 1, 1};
  EXPECT_EQ(document().module[0].polygons[0].colour, painted);
  EXPECT_EQ(document().module[1].polygons[0].colour, painted);

  ASSERT_EQ(issueCommand(editor, cmd::undoEdit), CommandOutcome::done);
  const std::array<float, 4> first{0.2f, 0.4f, 0.6f, 0.5f};
  // Undo brings back the first polygon's colour, alpha included.
  EXPECT_EQ(document().module[0].polygons[0].colour, first);

  // Cancelled: nothing painted.
  model.selection.currentModule = 1;
  model.selection.currentPolygon = 0;
  ASSERT_EQ(issueCommand(editor, cmd::adjustColor), CommandOutcome::done);
  const std::array<float, 4> second{0.4f, 0.6f, 0.8f, 0.5f};
  EXPECT_EQ(document().module[1].polygons[0].colour, second);
}

}  // namespace
}  // namespace tessarim

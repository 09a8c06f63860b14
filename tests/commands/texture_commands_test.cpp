/*
 * Tests the texture-map commands by issuing command numbers through the editor's dispatcher
 * against a view fixture that holds a model, an editor with an undo history, and a temporary
 * repository whose fake UI hands out queued dialog results and records dialog calls and message
 * boxes. Most tests arrange two modules, select, issue commands, then check map slots, modified
 * flags, history size and the files on disk. Match tests build catalogues with catalogueBytes and
 * check the catalogue and text listing a match writes, and that it refuses malformed or
 * non-regular files before writing anything. mapSetStem and matchCatalogue are also called
 * directly, and the command-line front end is run once for Auto Assign.
 */
#include "commands/texture_commands.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "commands/command_numbers.hpp"
#include "commands/dispatch.hpp"
#include "formats/wld.hpp"
#include "platform/settings_store.hpp"
#include "support/arranged.hpp"
#include "support/cli_run.hpp"
#include "support/documents.hpp"
#include "support/fifo_watchdog.hpp"
#include "support/view_fixture.hpp"

namespace tessarim {
namespace {

namespace fs = std::filesystem;
using Maps = std::array<std::string, mapSlotCount>;

// hull() and fin() always reach modules 0 and 1 of the arranged document, so the tests' edits and
// checks land on the same two modules; status(i) is module i's status record. issue runs one
// command number through issueCommand on the fixture's editor and returns done, refused or greyed.
struct TextureCommands : testing::ViewFixture {
  Module& hull() { return testing::arranged(model).module[0]; }
  Module& fin() { return testing::arranged(model).module[1]; }
  ModuleStatus& status(int index) { return model.status.module[index]; }
  CommandOutcome issue(int number) { return issueCommand(editor, number); }
  // Joins a repository-relative path to the repository root. Tests use it both to queue dialog
  // results and to build the full paths that expected message texts contain.
  std::string host(const std::string& relative) { return (repo.root / relative).string(); }
  // Maps every entry below the repository root to its content, so comparing two snapshots shows
  // whether a refused command created, replaced or left behind any file.
  std::map<std::string, std::string> snapshot() { return testing::entriesBelow(repo.root); }
};

// Every Assign and Unassign item writes or empties exactly its own slot of the current module;
// each is one step that Undo Edit takes back.
TEST_F(TextureCommands, EachMapItemWritesItsOwnSlotOnly) {
  // One row per map slot: the Assign and Unassign command numbers, the slot index they act on, and
  // the file name the open dialog returns.
  struct Case {
    int assign, unassign, slot;
    const char* file;
  } cases[] = {
      {cmd::assignBaseMap, cmd::unassignBaseMap, textfile, "hull-base.png"},
      {cmd::assignOverlayMap, cmd::unassignOverlayMap, overlayfile, "hull-overlay.png"},
      {cmd::assignLightMap, cmd::unassignLightMap, lightfile, "hull-light.png"},
      {cmd::assignHeightMap, cmd::unassignHeightMap, heightfile, "hull-height.png"},
      {cmd::assignVisibilityMap, cmd::unassignVisibilityMap, visibilityfile, "hull-visible.png"},
      {cmd::assignReflectivityMap, cmd::unassignReflectivityMap, reflectfile, "hull-reflect.png"},
      {cmd::assignGrimeMap, cmd::unassignGrimeMap, grimefile, "hull-grime.png"},
      {cmd::assignDetailMap, cmd::unassignDetailMap, detailfile, "hull-detail.png"},
      {cmd::assignControlMap, cmd::unassignControlMap, controlfile, "hull-control.png"},
  };
  // Module 0, instance 1 is current; the checks at the end confirm that eighteen undos leave this
  // selection as it was.
  select(0, 1);
  Maps expected;
  for (const Case& c : cases) {
    // Set before each Assign so the check below can see the command clear it and force a new
    // texture load.
    model.status.texturesLoaded = true;
    // Queued open-dialog result; the Assign command takes it as the user's choice, and without it
    // the dialog counts as cancelled.
    repo.ui.openResults.push_back({host("textures/" + std::string(c.file))});
    ASSERT_EQ(issue(c.assign), CommandOutcome::done) << c.file;
    // The stored name is relative to the repository root with backslashes:
    // host("textures/hull-base.png") is kept as "textures\hull-base.png".
    expected[c.slot] = "textures\\" + std::string(c.file);
    EXPECT_EQ(hull().maps, expected) << c.file;
    // Module 1 is not current, so it keeps nine empty slots throughout.
    EXPECT_EQ(fin().maps, Maps{}) << c.file;
    EXPECT_FALSE(model.status.texturesLoaded) << c.file << ": the new map is loaded";
    EXPECT_TRUE(status(0).modified) << c.file;
  }
  // Unassigned in reverse, so that the control map still has its detail map.
  for (auto c = std::rbegin(cases); c != std::rend(cases); ++c) {
    model.status.texturesLoaded = true;
    // Each Unassign empties only its own slot and drops texturesLoaded again.
    ASSERT_EQ(issue(c->unassign), CommandOutcome::done) << c->file;
    expected[c->slot].clear();
    EXPECT_EQ(hull().maps, expected) << c->file;
    EXPECT_FALSE(model.status.texturesLoaded) << c->file << ": the texture pass drops the map";
  }
  // Greyed once every slot is empty, and a greyed command adds no history step.
  EXPECT_EQ(issue(cmd::unassignBaseMap), CommandOutcome::greyed) << "nothing to unassign";
  // Nine assigns plus nine unassigns give eighteen steps; the greyed command above adds none.
  EXPECT_EQ(editor.history.size(), 18u);

  // The first undo takes back the last unassign, which was the base map, so base is back while
  // overlay, unassigned earlier, stays empty.
  ASSERT_EQ(issue(cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(hull().maps[textfile], "textures\\hull-base.png");
  EXPECT_EQ(hull().maps[overlayfile], "");
  // The other seventeen steps are eight unassigns and nine assigns, so every slot ends empty
  // again.
  for (int i = 0; i < 17; ++i) ASSERT_EQ(issue(cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(hull().maps, Maps{});
  EXPECT_EQ(model.selection.currentModule, 0);
  EXPECT_EQ(model.selection.currentInstance, 1);
}

// The dialog starts at the slot's own file, else at the first map the module names (visibility
// last), made full from the repository unless absolute.
TEST_F(TextureCommands, AssignStartsWhereTheModulesMapsAre) {
  // One row per Assign issued in turn against the same module, with the dialog start path the row
  // expects.
  struct Case {
    int number;
    int emptied;  // the slot emptied before, -1 none
    const char* start;
  } cases[] = {
      {cmd::assignVisibilityMap, -1, "maps/visible.png"},
      {cmd::assignBaseMap, -1, "/maps/light.png"},
      {cmd::assignBaseMap, lightfile, "maps/grime.png"},
      {cmd::assignLightMap, grimefile, "maps/visible.png"},
  };
  // A name with a leading backslash becomes the absolute "/maps/light.png" and is not joined to
  // the repository root. Trace: base is empty, so Assign Base starts at light; with light emptied
  // it starts at grime; with grime emptied too, Assign Light starts at visibility.
  hull().maps[lightfile] = "\\maps\\light.png";
  hull().maps[grimefile] = "maps\\grime.png";
  hull().maps[visibilityfile] = "maps\\visible.png";
  select(0, 0);
  for (const Case& c : cases) {
    if (c.emptied >= 0) hull().maps[c.emptied].clear();
    // Cleared per row so index 0 is this row's dialog call.
    repo.ui.openCalls.clear();
    // No open result is queued, so the dialog is cancelled and the command is refused.
    EXPECT_EQ(issue(c.number), CommandOutcome::refused) << c.start << ": cancelled";
    ASSERT_EQ(repo.ui.openCalls.size(), 1u);
    const auto& call = repo.ui.openCalls[0];
    // Absolute starts are expected as they stand; relative ones are expected joined to the
    // repository root.
    const std::string expected = c.start[0] == '/' ? c.start : host(c.start);
    EXPECT_EQ(call.startPath, expected);
    // Every Assign row expects the same PNG filter.
    EXPECT_EQ(call.filter.description, "Portable Network Graphics (*.png)");
    EXPECT_EQ(call.filter.pattern, "*.PNG");
  }
  // With several instances listed the dialog starts nowhere in particular.
  select(-2, -2);
  // A single listed pair is enough for the dialog to start with an empty path.
  model.selection.selectedInstances = {{0, 0}};
  repo.ui.openCalls.clear();
  issue(cmd::assignBaseMap);
  ASSERT_EQ(repo.ui.openCalls.size(), 1u);
  EXPECT_EQ(repo.ui.openCalls[0].startPath, "");
  // Cancelled Assigns leave no history step.
  EXPECT_EQ(editor.history.size(), 0u);
}

TEST_F(TextureCommands, AssignWritesEveryListedModuleInOneStep) {
  select(-2, -2);
  // The three pairs name modules 0 and 1, module 0 twice; each listed module takes the chosen
  // name.
  model.selection.selectedInstances = {{0, 0}, {1, 0}, {0, 1}};
  repo.ui.openResults.push_back({host("textures/plate.png")});
  ASSERT_EQ(issue(cmd::assignBaseMap), CommandOutcome::done);
  EXPECT_EQ(hull().maps[textfile], "textures\\plate.png");
  EXPECT_EQ(fin().maps[textfile], "textures\\plate.png");
  // Adding the two flags as integers gives 2 only when both modules are marked modified.
  EXPECT_EQ(status(0).modified + status(1).modified, 2);
  EXPECT_TRUE(model.status.documentModified);
  EXPECT_EQ(model.selection.currentModule, -2) << "the selection stays as it was";

  // One undo empties both modules' base slots, and no step is left after it.
  ASSERT_EQ(issue(cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(hull().maps[textfile], "");
  EXPECT_EQ(fin().maps[textfile], "");
  EXPECT_FALSE(editor.history.canUndo());
}

TEST_F(TextureCommands, AssignKeepsAnAbsoluteNameAndRefusesWhatItCannotStore) {
  select(1, 0);
  // A file outside the repository keeps its absolute name, with slashes turned to backslashes.
  repo.ui.openResults.push_back({"/elsewhere/maps/plate.png"});
  ASSERT_EQ(issue(cmd::assignLightMap), CommandOutcome::done);
  EXPECT_EQ(fin().maps[lightfile], "\\elsewhere\\maps\\plate.png");

  // Cancelled: nothing changes and no step is left.
  EXPECT_EQ(issue(cmd::assignBaseMap), CommandOutcome::refused);
  // Stored relative, this name is 9 + 260 + 4 = 273 characters, more than the 259 the message
  // allows, so the choice is refused with a message box.
  const std::string longName = "textures/" + std::string(260, 'x') + ".png";
  repo.ui.openResults.push_back({host(longName)});
  EXPECT_EQ(issue(cmd::assignBaseMap), CommandOutcome::refused);
  EXPECT_EQ(fin().maps[textfile], "");
  // Only the light-map Assign left a step; the cancelled and the refused Assign added none.
  EXPECT_EQ(editor.history.size(), 1u);
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  EXPECT_EQ(repo.ui.boxes[0].text,
            "This file name is longer than 259 characters and cannot be kept in a mesh:\n\n"
            "textures\\" +
                std::string(260, 'x') + ".png");
  EXPECT_EQ(repo.ui.boxes[0].caption, "Texture map notification!");
}

TEST_F(TextureCommands, HideTextureAndClearAllAreEditsOfTheCurrentModule) {
  // Fills the nine slots in index order: base, overlay, light, height, visibility, reflect, grime,
  // detail, control.
  hull().maps = {"b.png", "o.png", "l.png", "h.png", "v.png", "r.png", "g.png", "d.png", "c.png"};
  const Maps before = hull().maps;
  select(0, 0);
  // Hide toggles baseHidden, 0 to 1 here and back to 0 below, and each toggle marks the module
  // modified.
  ASSERT_EQ(issue(cmd::hideBaseMap), CommandOutcome::done);
  EXPECT_EQ(hull().baseHidden, 1);
  EXPECT_TRUE(status(0).modified);
  ASSERT_EQ(issue(cmd::hideBaseMap), CommandOutcome::done);
  EXPECT_EQ(hull().baseHidden, 0);

  model.status.texturesLoaded = true;
  ASSERT_EQ(issue(cmd::clearAllTextures), CommandOutcome::done);
  EXPECT_EQ(hull().maps, Maps{});
  EXPECT_FALSE(model.status.texturesLoaded);
  // With the base slot empty, Hide Base is greyed.
  EXPECT_EQ(issue(cmd::hideBaseMap), CommandOutcome::greyed);

  // The first undo restores the nine names Clear All emptied; the second takes back the second
  // toggle, leaving baseHidden at 1.
  ASSERT_EQ(issue(cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(hull().maps, before);
  ASSERT_EQ(issue(cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(hull().baseHidden, 1);

  // Clear All is enabled with nothing current, and then does nothing.
  select(-1, -1);
  // With nothing current Clear All is refused and the hull keeps its maps.
  EXPECT_EQ(issue(cmd::clearAllTextures), CommandOutcome::refused);
  EXPECT_EQ(hull().maps, before);
}

// The stem keeps the name up to and including its last character that also occurs in "-base.png",
// then drops nine characters.
TEST(MapSetStem, DropsTheBaseSuffixByItsLastCharacter) {
  struct Case {
    const char* name;
    const char* stem;
  } cases[] = {
      {"textures\\hull-base.png", "textures\\hull"},
      {"textures\\hull.png", "textures"},          // any of the suffix's letters last: less nine
      {"textures\\hull-base.PNG", "textures\\h"},  // the last such letter is the "."
      {"base.png", "base.png"},                    // too short to lose nine
      {"xyz", "xyz"},
      {"", ""},
  };
  // Trace: in "textures\hull-base.PNG" the last such character is the "." at index 18, so 19
  // characters remain, less nine leaves "textures\h"; "base.png" has only eight characters and is
  // returned whole.
  for (const Case& c : cases) EXPECT_EQ(mapSetStem(c.name), c.stem) << c.name;
}

TEST_F(TextureCommands, AutoAssignFillsOnlyEmptySlotsWithFilesThatExist) {
  // Only the light and grime files exist for the hull's stem "textures\hull".
  repo.write("textures/hull-light.png", "x");
  repo.write("textures/hull-grime.png", "x");
  hull().maps[textfile] = "textures\\hull-base.png";
  // Light is already filled with another name, so the existing light file must not replace it.
  hull().maps[lightfile] = "textures\\other.png";
  select(0, 0);
  model.status.texturesLoaded = true;
  // Only grime is both empty and present on disk, so it alone is filled.
  ASSERT_EQ(issue(cmd::autoAssignTextures), CommandOutcome::done);
  Maps expected;
  expected[textfile] = "textures\\hull-base.png";
  expected[lightfile] = "textures\\other.png";
  expected[grimefile] = "textures\\hull-grime.png";
  EXPECT_EQ(hull().maps, expected);
  EXPECT_FALSE(model.status.texturesLoaded);
  EXPECT_TRUE(status(0).modified);

  // The whole set, the control map too; the base slot and filled slots stay.
  for (const char* suffix :
       {"overlay", "height", "reflect", "visible", "detail", "control", "base", "light"})
    repo.write("textures/hull-" + std::string(suffix) + ".png", "x");
  // Fills overlay, height, visibility, reflect, detail and control; the visibility slot takes the
  // "-visible" file, while base and light keep their names although matching files now exist.
  ASSERT_EQ(issue(cmd::autoAssignTextures), CommandOutcome::done);
  expected = {
      "textures\\hull-base.png",   "textures\\hull-overlay.png", "textures\\other.png",
      "textures\\hull-height.png", "textures\\hull-visible.png", "textures\\hull-reflect.png",
      "textures\\hull-grime.png",  "textures\\hull-detail.png",  "textures\\hull-control.png"};
  EXPECT_EQ(hull().maps, expected);
  // Undo takes back only the second run: overlay empties again while grime from the first run
  // stays.
  ASSERT_EQ(issue(cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(hull().maps[overlayfile], "");
  EXPECT_EQ(hull().maps[grimefile], "textures\\hull-grime.png");

  // Nothing to fill: no step.
  const std::size_t steps = editor.history.size();
  // No "textures\fin-*" file exists, so Auto Assign is done but fills nothing, marks nothing and
  // adds no step.
  fin().maps[textfile] = "textures\\fin-base.png";
  select(1, 0);
  ASSERT_EQ(issue(cmd::autoAssignTextures), CommandOutcome::done);
  EXPECT_EQ(fin().maps[overlayfile], "");
  EXPECT_FALSE(status(1).modified);
  EXPECT_EQ(editor.history.size(), steps);
}

// A catalogue as the match writes it: the count, then each record's name and light flag.
struct Record {
  std::string name;
  bool light;
};
// Builds a catalogue of 400-byte blocks: block 0 is the header with the record count as a 16-bit
// little-endian number in its first two bytes, and block k holds record k's name from its first
// byte, zero-filled, with the light flag in its last byte. Two records give 3 × 400 = 1200 bytes.
std::string catalogueBytes(const std::vector<Record>& records) {
  std::string bytes((records.size() + 1) * 400, '\0');
  bytes[0] = static_cast<char>(records.size() & 0xFF);
  bytes[1] = static_cast<char>(records.size() >> 8);
  for (std::size_t k = 1; k <= records.size(); ++k) {
    std::memcpy(&bytes[k * 400], records[k - 1].name.data(), records[k - 1].name.size());
    bytes[k * 400 + 399] = records[k - 1].light ? 1 : 0;
  }
  return bytes;
}

TEST_F(TextureCommands, MatchNumbersBaseMapsByTheCatalogueAndWritesItsListing) {
  // The catalogue holds one record, "A\B\WALL.DDS", without a light flag.
  repo.write("buildings.dat", catalogueBytes({{"A\\B\\WALL.DDS", false}}));
  hull().maps[textfile] = "textures\\hangar.png";
  hull().maps[lightfile] = "textures\\hangar-light.png";
  // Matches record 1 although letter case and extension differ.
  fin().maps[textfile] = "a\\b\\wall.png";
  select(-1, -1);
  ASSERT_EQ(issue(cmd::matchCityBuildings), CommandOutcome::done);
  EXPECT_EQ(fin().sortKey, 1) << "extension and letter case are not compared";
  // "textures\hangar.png" is not in the catalogue, so it is appended as record 2, flagged light
  // because the hull has a light map.
  EXPECT_EQ(hull().sortKey, 2);
  EXPECT_EQ(status(0).modified + status(1).modified, 2);
  const std::string catalogue =
      catalogueBytes({{"A\\B\\WALL.DDS", false}, {"textures\\hangar.png", true}});
  EXPECT_EQ(repo.read("buildings.dat"), catalogue);
  // One case per record, naming the record's last path part with ".dds" under a fixed Cities
  // folder; a light record adds a lightfile line under lowercase "cities" with LIGHT before the
  // extension. Backslashes are doubled once more for the C++ source.
  EXPECT_EQ(repo.read("buildings.txt"),
            "\t\tcase 1: wcscpy_s(hullfile, 199, L\"textures\\\\Cities\\\\WALL.dds\");\r\n"
            "\t\t\tbreak;\r\n"
            "\t\tcase 2: wcscpy_s(hullfile, 199, L\"textures\\\\Cities\\\\hangar.dds\");\r\n"
            "\t\t\twcscpy_s(lightfile, 199, L\"textures\\\\cities\\\\hangarLIGHT.dds\");\r\n"
            "\t\t\tbreak;\r\n");

  // Again: nothing new to number, no step, the same files.
  const std::size_t steps = editor.history.size();
  // Every base map is already a record, so the second match writes the same catalogue and adds no
  // step.
  ASSERT_EQ(issue(cmd::matchCityBuildings), CommandOutcome::done);
  EXPECT_EQ(editor.history.size(), steps);
  EXPECT_EQ(repo.read("buildings.dat"), catalogue);

  // Undo Edit takes the keys back, not the files.
  ASSERT_EQ(issue(cmd::undoEdit), CommandOutcome::done);
  // A single undo resets both keys, so the match was one step.
  EXPECT_EQ(fin().sortKey, 0);
  EXPECT_EQ(hull().sortKey, 0);
  EXPECT_EQ(repo.read("buildings.dat"), catalogue);
  // A successful match shows no message box.
  EXPECT_TRUE(repo.ui.boxes.empty());
}

TEST_F(TextureCommands, InteriorsAreNumberedAnewAndNoMeshIsModified) {
  // The two old records are replaced by the document's three bases, not extended.
  repo.write("interiors.dat", catalogueBytes({{"old\\seat.png", false}, {"old\\desk.png", true}}));
  // Adds a third module with one instance so three modules take part.
  testing::arranged(model).wldfiles = 3;
  testing::arranged(model).module[2].filename = "meshes\\cabin.wld";
  testing::arranged(model).module[2].instances.resize(1);
  const char* bases[] = {"cabin\\wall.png", "cabin\\floor.png", "cabin\\seat.png"};
  for (int m = 0; m < 3; ++m) testing::arranged(model).module[m].maps[textfile] = bases[m];
  select(-1, -1);
  ASSERT_EQ(issue(cmd::matchInteriors), CommandOutcome::done);
  for (int m = 0; m < 3; ++m) {
    // Interiors take keys 1, 2, 3 in module order, yet no module or the document is marked
    // modified.
    EXPECT_EQ(model.document().module[m].sortKey, m + 1) << m;
    EXPECT_FALSE(model.status.module[m].modified) << m;
  }
  EXPECT_FALSE(model.status.documentModified);
  // Every new record has the light flag off because none of the three modules has a light map.
  EXPECT_EQ(repo.read("interiors.dat"),
            catalogueBytes({{bases[0], false}, {bases[1], false}, {bases[2], false}}));
  // The keys are still an undoable step.
  ASSERT_EQ(issue(cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(model.document().module[2].sortKey, 0);
}

TEST_F(TextureCommands, MatchLeavesOutOptedOutModulesAndAGroundGrid) {
  hull().sortKey = 7;
  hull().maps[textfile] = "textures\\hull.png";
  // With this group on one of the hull's instances, the hull is left out and keeps its key 7; once
  // the group is 0 below it is numbered.
  hull().instances[1].group = 997;
  fin().sortKey = 5;
  select(-1, -1);
  // Fin has no base map and takes -1 without being marked modified; with nothing numbered,
  // ships.dat becomes a header counting zero records and ships.txt is empty.
  ASSERT_EQ(issue(cmd::matchShipsAndVehicles), CommandOutcome::done);
  EXPECT_EQ(hull().sortKey, 7);
  EXPECT_EQ(fin().sortKey, -1) << "no base map";
  EXPECT_FALSE(status(1).modified);
  EXPECT_EQ(repo.read("ships.dat"), catalogueBytes({}));
  EXPECT_EQ(repo.read("ships.txt"), "");

  // In a city the last module is the ground grid.
  testing::arranged(model).kind = DocumentKind::ctyfile;
  hull().instances[1].group = 0;
  fin().maps[textfile] = "ground\\grid.png";
  // The dock match numbers the hull 1 now that its group is 0.
  ASSERT_EQ(issue(cmd::matchOrbitalFacilities), CommandOutcome::done);
  EXPECT_EQ(hull().sortKey, 1);
  EXPECT_EQ(fin().sortKey, -1);
  EXPECT_EQ(repo.read("docks.dat"), catalogueBytes({{"textures\\hull.png", false}}));
}

TEST(MatchCatalogue, RecordsFromTenOnIndentTheirLinesAndLongPrefixesAreDropped) {
  std::vector<Record> records;
  // Twelve records named "t\r1.png" to "t\r12.png", all without a light flag so far.
  for (int k = 1; k <= 12; ++k) records.push_back({"t\\r" + std::to_string(k) + ".png", false});
  records[8].light = records[11].light = true;  // records 9 and 12
  // A record filed under a long leading folder still matches the module's own name.
  records[10].name = "\\I" + std::string(90, 'p') + "ships\\hull.png";
  // A bare model with one module is enough for matchCatalogue, which needs no editor or
  // repository.
  Model model;
  testing::arranged(model).kind = DocumentKind::asmfile;
  testing::arranged(model).wldfiles = 1;
  // Matches record 11 despite the case, the extension and that record's long leading folder.
  testing::arranged(model).module[0].maps[textfile] = "SHIPS\\HULL.tga";
  const CatalogueMatch match =
      matchCatalogue(model, MatchCatalogue::ships, catalogueBytes(records));
  // The only key is for module 0; record 11 already exists, so the catalogue comes back unchanged.
  ASSERT_EQ(match.keys.size(), 1u);
  EXPECT_EQ(match.keys[0].module, 0);
  EXPECT_EQ(match.keys[0].sortKey, 11);
  EXPECT_EQ(match.catalogue, catalogueBytes(records));
  // Records below ten use three tabs on their following lines; the ship listing names its folder
  // "Ships" in both the hullfile and lightfile lines.
  const std::string nine =
      "\t\tcase 9: wcscpy_s(hullfile, 199, L\"textures\\\\Ships\\\\r9.dds\");\r\n"
      "\t\t\twcscpy_s(lightfile, 199, L\"textures\\\\Ships\\\\r9LIGHT.dds\");\r\n"
      "\t\t\tbreak;\r\n";
  // From record 10 on the following lines carry a space after the three tabs.
  const std::string twelve =
      "\t\tcase 12: wcscpy_s(hullfile, 199, L\"textures\\\\Ships\\\\r12.dds\");\r\n"
      "\t\t\t wcscpy_s(lightfile, 199, L\"textures\\\\Ships\\\\r12LIGHT.dds\");\r\n"
      "\t\t\t break;\r\n";
  EXPECT_NE(match.listing.find(nine), std::string::npos) << match.listing;
  EXPECT_TRUE(match.listing.ends_with(twelve)) << match.listing;
}

// Bytes whose size does not fit the count in their header are no catalogue: they are refused,
// never read as records, and the match makes nothing of them.
TEST(MatchCatalogue, BytesThatDoNotFitTheirRecordCountAreRefused) {
  Model model;
  testing::arranged(model).kind = DocumentKind::asmfile;
  testing::arranged(model).wldfiles = 1;
  testing::arranged(model).module[0].maps[textfile] = "ships\\hull.png";
  // A valid two-record catalogue, 1200 bytes; its header is altered or bytes appended to make the
  // rows below.
  const std::string two = catalogueBytes({{"a.png", false}, {"b.png", false}});
  const struct {
    std::string bytes;
    std::string refusal;
  } cases[] = {
      {"ou", "Not a catalogue: the file holds only 2 of its header's 400 bytes"},
      {std::string(399, '\0'),
       "Not a catalogue: the file holds only 399 of its header's 400 bytes"},
      {std::string("\xFF\xFF") + std::string(398, '\0'),
       "Not a catalogue: its header counts -1 records"},
      {std::string("\x03\x00", 2) + two.substr(2),
       "Not a catalogue: its header counts 3 records, but the file holds 2"},
      {std::string("\x01\x00", 2) + two.substr(2),
       "Not a catalogue: its header counts 1 records, but the file holds 2"},
      {two + std::string(17, 'x'),
       "Not a catalogue: its header counts 2 records, but the file holds 2 and 17 bytes more"},
  };
  // Each refused match returns only the refusal text: the catalogue, listing and keys stay empty.
  for (const auto& c : cases) {
    const CatalogueMatch match = matchCatalogue(model, MatchCatalogue::docks, c.bytes);
    EXPECT_EQ(match.refusal, c.refusal) << c.refusal;
    EXPECT_TRUE(match.catalogue.empty() && match.listing.empty() && match.keys.empty())
        << c.refusal;
  }
  // The intact two-record catalogue is accepted and the module's name appended as record 3.
  const CatalogueMatch fits = matchCatalogue(model, MatchCatalogue::docks, two);
  EXPECT_EQ(fits.refusal, "");
  EXPECT_EQ(fits.catalogue,
            catalogueBytes({{"a.png", false}, {"b.png", false}, {"ships\\hull.png", false}}));
}

// A name ends at a zero byte, as in the record the file holds: the next match finds that record
// instead of adding another one each time.
TEST(MatchCatalogue, ANameEndsWhereTheFileWouldEndIt) {
  Model model;
  testing::arranged(model).kind = DocumentKind::asmfile;
  testing::arranged(model).wldfiles = 2;
  // Sixteen bytes with a zero after "t\deck.png"; the name ends at that zero, so the record holds
  // just "t\deck.png".
  testing::arranged(model).module[0].maps[textfile] = std::string("t\\deck.png\0junk", 16);
  // Compared without case, this name finds the record the first module added, so it takes key 1
  // instead of adding record 2.
  testing::arranged(model).module[1].maps[textfile] = "T\\DECK.PNG";
  const CatalogueMatch first = matchCatalogue(model, MatchCatalogue::docks, catalogueBytes({}));
  EXPECT_EQ(first.catalogue, catalogueBytes({{"t\\deck.png", false}}));
  ASSERT_EQ(first.keys.size(), 2u);
  EXPECT_EQ(first.keys[1].sortKey, 1) << "the second module finds the first one's record";
  // Matching again over the new catalogue adds no record.
  EXPECT_EQ(matchCatalogue(model, MatchCatalogue::docks, first.catalogue).catalogue,
            first.catalogue);
}

// Catalogue and listing are replaced together: when the listing cannot be written the catalogue
// keeps its old bytes, the modules their keys, and the user reads why.
TEST_F(TextureCommands, AMatchThatCannotWriteItsListingChangesNothing) {
  // Each row puts an unwritable listing in place and expects the named command to refuse with the
  // system's error text.
  const struct {
    int number;
    const char* listing;
    bool readOnly;       // the listing a file this user may not write, else a folder in its place
    const char* reason;  // the system's text
  } cases[] = {
      {cmd::matchCityBuildings, "buildings.txt", false, "Is a directory"},
      {cmd::matchInteriors, "interiors.txt", false, "Is a directory"},
      {cmd::matchCityBuildings, "buildings.txt", true, "Permission denied"},
  };
  hull().maps[textfile] = "textures\\hangar.png";
  select(-1, -1);
  for (const auto& c : cases) {
    // Both catalogues are rewritten per row so each row starts from the same bytes.
    repo.write("buildings.dat", catalogueBytes({{"textures\\shed.png", true}}));
    repo.write("interiors.dat", catalogueBytes({{"textures\\shed.png", true}}));
    if (c.readOnly) {
      repo.write(c.listing, "old listing");
      // Read and group-read bits only: the owner may no longer write the listing.
      fs::permissions(repo.root / c.listing, fs::perms::owner_read | fs::perms::group_read);
    } else {
      // A folder with an entry stands where the listing file would be written.
      fs::create_directories(repo.root / c.listing / "inside");
    }
    const auto before = snapshot();
    repo.ui.boxes.clear();
    EXPECT_EQ(issue(c.number), CommandOutcome::refused) << c.listing;
    // Neither file changes and no temporary is left, so catalogue and listing were not replaced
    // one without the other.
    EXPECT_EQ(snapshot(), before) << c.listing << ": no file changed, no temporary left";
    EXPECT_EQ(hull().sortKey, 0) << c.listing;
    EXPECT_FALSE(status(0).modified) << c.listing;
    EXPECT_EQ(editor.history.size(), 0u) << c.listing;
    ASSERT_EQ(repo.ui.boxes.size(), 1u) << c.listing;
    EXPECT_EQ(repo.ui.boxes[0].text,
              "Could not create load match file " + host(c.listing) + "...\n\n" + c.reason);
    EXPECT_EQ(repo.ui.boxes[0].caption, "Match Bitmaps");
    EXPECT_EQ(repo.ui.boxes[0].icon, MessageIcon::error);
    // Removes the listing, its permissions and folder included, so the next row starts without it.
    fs::remove_all(repo.root / c.listing);
  }

  // A catalogue that cannot be read stops the match before anything is written.
  fs::remove(repo.root / "buildings.dat");
  // A folder in the catalogue's place cannot be read, so the match stops and no listing is
  // created.
  fs::create_directories(repo.root / "buildings.dat");
  repo.ui.boxes.clear();
  EXPECT_EQ(issue(cmd::matchCityBuildings), CommandOutcome::refused);
  EXPECT_FALSE(fs::exists(repo.root / "buildings.txt"));
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  EXPECT_EQ(repo.ui.boxes[0].text,
            "Could not create load match file " + host("buildings.dat") + "...\n\nIs a directory");
}

// A match writes only regular files inside the repository folder, over a catalogue it can read: a
// link leading out, a pipe or a device node in a file's place, or a catalogue whose size does not
// fit its count stops it before anything is written. Catalogue, listing, the file outside and the
// modules' keys stay as they were, and the write log says that neither file was written.
TEST_F(TextureCommands, AMatchWritesOnlyRegularFilesInsideTheRepository) {
  testing::TempRepo outside;  // the test's own folder beside the repository
  // linkOut is a symlink leading out of the repository, pipe a FIFO, device a character node,
  // bytes a malformed catalogue, huge a large sparse file.
  enum Kind { linkOut, pipe, device, bytes, huge };
  // Two records whose header byte is then set to 3, so the count exceeds the records held.
  std::string fewer = catalogueBytes({{"textures\\shed.png", false}, {"textures\\barn.png", true}});
  fewer[0] = 3;
  const struct {
    int number;
    const char* file;  // what the row puts in place: a catalogue or a listing
    Kind kind;
    std::string content;
    const char* reason;
  } cases[] = {
      {cmd::matchCityBuildings, "buildings.dat", linkOut, "",
       "Link leading out of the repository folder"},
      {cmd::matchCityBuildings, "buildings.txt", linkOut, "",
       "Link leading out of the repository folder"},
      {cmd::matchInteriors, "interiors.dat", linkOut, "",
       "Link leading out of the repository folder"},
      {cmd::matchCityBuildings, "buildings.dat", pipe, "", "Not a regular file"},
      {cmd::matchInteriors, "interiors.dat", pipe, "", "Not a regular file"},
      {cmd::matchOrbitalFacilities, "docks.txt", pipe, "", "Not a regular file"},
      {cmd::matchShipsAndVehicles, "ships.dat", device, "", "Not a regular file"},
      {cmd::matchCityBuildings, "buildings.dat", bytes, "ou",
       "Not a catalogue: the file holds only 2 of its header's 400 bytes"},
      {cmd::matchCityBuildings, "buildings.dat", bytes, "", "Not a catalogue: the file is empty"},
      {cmd::matchInteriors, "interiors.dat", bytes, "ou",
       "Not a catalogue: the file holds only 2 of its header's 400 bytes"},
      {cmd::matchShipsAndVehicles, "ships.dat", bytes, fewer,
       "Not a catalogue: its header counts 3 records, but the file holds 2"},
      {cmd::matchShipsAndVehicles, "ships.dat", huge, "",
       "Not a catalogue: its header counts 0 records, but the file holds 49999"},
  };
  hull().maps[textfile] = "textures\\hangar.png";
  select(-1, -1);
  const WriteLog& log = editor.session.writes;
  for (const auto& c : cases) {
    // Both folders are emptied per row so no row's files carry into the next.
    for (const fs::path& folder : {repo.root, outside.root}) {
      for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    }
    const std::string file = c.file;
    // Drops the four-character ".dat" or ".txt" to get the pair's common stem.
    const std::string stem = file.substr(0, file.size() - 4);
    const fs::path place = repo.root / file;
    // The other file of the pair is there too, and must stay as it is.
    if (file.ends_with(".txt")) {
      repo.write(stem + ".dat", catalogueBytes({{"textures\\shed.png", false}}));
    } else {
      repo.write(stem + ".txt", "old listing");
    }
    // Puts the row's kind of entry at the catalogue or listing path.
    switch (c.kind) {
      case linkOut:
        outside.write(file, "twelve bytes");
        fs::create_symlink(outside.root / file, place);
        break;
      case pipe:
        // A FIFO at the path; opening it for reading could block without a writer.
        ASSERT_EQ(::mkfifo(place.c_str(), 0644), 0);
        break;
      case device:
        // A node like the system's null device; making one needs the privilege to.
        if (::mknod(place.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) continue;
        // Reached only when mknod succeeded; without the privilege the row is skipped.
        break;
      case bytes:
        repo.write(file, c.content);
        break;
      case huge:  // larger than any catalogue, and sparse
        repo.write(file, "");
        // 20,000,000 bytes are 50,000 blocks of 400: a zero-count header and 49,999 more, as the
        // row's reason states.
        fs::resize_file(place, 20'000'000);
        break;
    }
    const auto before = snapshot();
    const auto outsideBefore = testing::entriesBelow(outside.root);
    repo.ui.boxes.clear();
    // Cleared so the log checked below holds only this command's attempts.
    editor.session.writes = {};

    // Watches the row's path while the command runs; a fired watchdog means the match waited on
    // the pipe.
    testing::FifoWatchdog watchdog{place};
    EXPECT_EQ(issue(c.number), CommandOutcome::refused) << file << " " << c.reason;
    EXPECT_FALSE(watchdog.fired()) << file << ": the match waited on the pipe";
    EXPECT_EQ(snapshot(), before) << file << ": nothing created, replaced or left behind";
    EXPECT_EQ(testing::entriesBelow(outside.root), outsideBefore) << file;
    EXPECT_EQ(hull().sortKey, 0) << file;
    EXPECT_FALSE(status(0).modified) << file;
    EXPECT_EQ(editor.history.size(), 0u) << file;
    ASSERT_EQ(repo.ui.boxes.size(), 1u) << file;
    EXPECT_EQ(repo.ui.boxes[0].text,
              "Could not create load match file " + host(file) + "...\n\n" + c.reason);
    EXPECT_EQ(repo.ui.boxes[0].caption, "Match Bitmaps");
    // Nothing is written, and both files of the pair are logged as failed, the catalogue before
    // the listing.
    EXPECT_EQ(log.written, std::vector<std::string>{}) << file;
    EXPECT_EQ(log.failed, (std::vector<std::string>{host(stem + ".dat"), host(stem + ".txt")}))
        << file;
  }

  // A link that stays inside the repository folder is written through, and the log says so.
  for (const auto& entry : fs::directory_iterator(repo.root)) fs::remove_all(entry.path());
  // The real catalogue sits in a subfolder, an empty zero-count catalogue.
  repo.write("kept/buildings.dat", catalogueBytes({}));
  fs::create_symlink(repo.root / "kept/buildings.dat", repo.root / "buildings.dat");
  editor.session.writes = {};
  ASSERT_EQ(issue(cmd::matchCityBuildings), CommandOutcome::done);
  // The link stays a link and its target takes the new catalogue with the hangar as record 1.
  EXPECT_TRUE(fs::is_symlink(repo.root / "buildings.dat"));
  EXPECT_EQ(repo.read("kept/buildings.dat"), catalogueBytes({{"textures\\hangar.png", false}}));
  EXPECT_EQ(hull().sortKey, 1);
  EXPECT_EQ(log.written, (std::vector<std::string>{host("buildings.dat"), host("buildings.txt")}));
  EXPECT_EQ(log.failed, std::vector<std::string>{});
}

TEST_F(TextureCommands, FlipMirrorsTexelSetZeroOfEveryModule) {
  // Set 0 is given v values 0.1, 0.75, 1 and 0; set 2 is all 0.3 so that a change to it would
  // show.
  hull().polygons[0].texels = {Texel{0.25f, 0.1f}, {0.5f, 0.75f}, {1, 1}, {0, 0}};
  hull().polygons[0].texels2 = {Texel{0.3f, 0.3f}, {0.3f, 0.3f}, {0.3f, 0.3f}, {0.3f, 0.3f}};
  fin().polygons[0].sides = 3;
  // The fin is a triangle, so its fourth texel lies outside the polygon and must keep v = 0.2.
  fin().polygons[0].texels[3] = {0.5f, 0.2f};  // not a corner of the triangle
  const Module hullBefore = hull(), finBefore = fin();
  select(-1, -1);
  // Cleared so the check below can see the flip set it.
  model.status.geometryDirty = false;
  // Flip sets v to 1 − v in texel set 0 of each module's polygon corners: 0.1 becomes 0.9, 0.75
  // becomes 0.25, 0 becomes 1; u and set 2 keep their values.
  ASSERT_EQ(issue(cmd::flipTexture), CommandOutcome::done);
  EXPECT_FLOAT_EQ(hull().polygons[0].texels[0].v, 0.9f);
  EXPECT_EQ(hull().polygons[0].texels[1].v, 0.25f);
  EXPECT_EQ(hull().polygons[0].texels[3].v, 1.0f);
  EXPECT_EQ(hull().polygons[0].texels[0].u, 0.25f);
  EXPECT_EQ(hull().polygons[0].texels2[0].v, 0.3f);
  EXPECT_EQ(fin().polygons[0].texels[0].v, 1.0f);
  EXPECT_EQ(fin().polygons[0].texels[3].v, 0.2f);
  EXPECT_EQ(status(0).modified + status(1).modified, 2);
  EXPECT_TRUE(model.status.geometryDirty);

  // Flipping twice gives back the first values.
  ASSERT_EQ(issue(cmd::flipTexture), CommandOutcome::done);
  EXPECT_FLOAT_EQ(hull().polygons[0].texels[0].v, 0.1f);
  EXPECT_EQ(hull().polygons[0].texels[1].v, 0.75f);
  // Each flip was its own step, so two undos restore both modules.
  ASSERT_EQ(issue(cmd::undoEdit), CommandOutcome::done);
  ASSERT_EQ(issue(cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(hull().polygons[0].texels[0].v, hullBefore.polygons[0].texels[0].v);
  EXPECT_EQ(fin().polygons[0].texels[0].v, finBefore.polygons[0].texels[0].v);

  select(0, 0);
  // With a module current, Flip is greyed.
  EXPECT_EQ(issue(cmd::flipTexture), CommandOutcome::greyed);
}

TEST_F(TextureCommands, CanvasColourGoesToTheSettingsAsArgb) {
  // Components in red, green, blue, alpha order.
  editor.frame.canvasColour = {0.5f, 1.0f, 0.0f, 0.0f};
  model.status.geometryDirty = false;
  // The first dialog returns pure red in 0x00BBGGRR form; the second is cancelled.
  repo.ui.colourResults = {0x000000FFu, std::nullopt};
  ASSERT_EQ(issue(cmd::canvasColor), CommandOutcome::done);
  ASSERT_EQ(repo.ui.colourCalls.size(), 1u);
  // Red 0.5 × 255 = 127.5 truncates to 0x7F and green 1.0 gives 0xFF, so the dialog opens at
  // 0x0000FF7F.
  EXPECT_EQ(repo.ui.colourCalls[0].initial, 0x0000FF7Fu) << "x 255, truncated, as 0x00BBGGRR";
  // The chosen red comes back as floats with alpha set to 1.
  EXPECT_EQ(editor.frame.canvasColour, (std::array<float, 4>{1, 0, 0, 1}));
  const auto stored = repo.store.values.find(std::string(mainKey) + "/Canvas Color");
  ASSERT_NE(stored, repo.store.values.end());
  // Stored as 0xAARRGGBB: full alpha, full red.
  EXPECT_EQ(stored->second.number, 0xFFFF0000u);
  // The next frame builds the texel view's canvas in the new colour.
  model.settings.view.texelView = true;
  select(0, 0);
  // Builds one frame in texel view so the canvas quad picks up the stored colour.
  frame();
  ASSERT_TRUE(editor.scene.hasCanvasQuad);
  EXPECT_EQ(editor.scene.canvasQuad[0].colour, 0xFFFF0000u);

  // Cancelled: the colour stays.
  repo.store.values.clear();
  // The second queued result cancels the dialog, so the command is refused.
  EXPECT_EQ(issue(cmd::canvasColor), CommandOutcome::refused);
  EXPECT_EQ(editor.frame.canvasColour, (std::array<float, 4>{1, 0, 0, 1}));
  EXPECT_TRUE(repo.store.values.find(std::string(mainKey) + "/Canvas Color") ==
              repo.store.values.end());
  // The colour change leaves no undo step.
  EXPECT_FALSE(editor.history.canUndo()) << "the canvas colour is not part of the document";
}

// Auto Assign needs nobody at the window: the batch front end writes the mesh with its set.
TEST(TextureApply, AutoAssignWritesTheMapSetIntoTheMesh) {
  testing::TempRepo repo;
  Module mesh;
  // A single triangle with one polygon is enough for formatWld to write a mesh that the front end
  // reads back.
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  Polygon& p = mesh.polygons.emplace_back();
  p.sides = 3;
  p.vertexIndex = {0, 1, 2, 0};
  p.colour = {1, 1, 1, 1};
  p.texelAngle = p.texelAngle2 = -1;
  mesh.canvasWidth = mesh.canvasHeight = mesh.canvasWidth2 = mesh.canvasHeight2 = 2048;
  mesh.scaleClass = 1;
  // The base name gives the stem "textures\hull" from which the front end looks for the other
  // maps.
  mesh.maps[textfile] = "textures\\hull-base.png";
  repo.write("meshes/hull.wld", formatWld(mesh));
  // Only the light and control files exist, so only those two slots may be filled.
  repo.write("textures/hull-light.png", "x");
  repo.write("textures/hull-control.png", "x");
  // Runs the front end on the mesh with the Auto Assign item and asks it to save the result.
  const testing::CliRun r =
      testing::runCliWith({"--repo", repo.root.string(), "apply",
                           (repo.root / "meshes/hull.wld").string(), "Auto Assign", "--save"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The expected mesh is the input with just the light and control slots filled, compared byte for
  // byte after formatWld.
  mesh.maps[lightfile] = "textures\\hull-light.png";
  mesh.maps[controlfile] = "textures\\hull-control.png";
  EXPECT_EQ(repo.read("meshes/hull.wld"), formatWld(mesh));
}

}  // namespace
}  // namespace tessarim

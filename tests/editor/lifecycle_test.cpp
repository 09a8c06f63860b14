#include "editor/lifecycle.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <new>

#include "commands/command_numbers.hpp"
#include "commands/dispatch.hpp"
#include "commands/file_commands.hpp"
#include "editing/edit_history.hpp"
#include "editor/status_text.hpp"
#include "formats/file_io.hpp"
#include "model/document_read.hpp"
#include "support/arranged.hpp"
#include "support/editor_fixture.hpp"
#include "support/saved_bytes.hpp"

namespace tessarim {
namespace {

using testing::EditorFixture;

// Start-up makes the repository the current directory; tests put the old one back.
struct KeepCurrentDirectory {
  std::filesystem::path saved = std::filesystem::current_path();
  ~KeepCurrentDirectory() { std::filesystem::current_path(saved); }
};

TEST(StartEditor, MissingOrUnusableRepositoryEndsTheProgramWithItsMessage) {
  KeepCurrentDirectory keep;
  EditorFixture f;
  EXPECT_FALSE(startEditor(f.editor, ""));
  f.store.writeString(mainKey, "RepoPath", (f.root / "missing").string());
  EXPECT_FALSE(startEditor(f.editor, ""));
  ASSERT_EQ(f.ui.boxes.size(), 2u);
  EXPECT_EQ(f.ui.boxes[0].text, "Could not find RepoPath registry entry value!");
  EXPECT_EQ(f.ui.boxes[1].text, "Could not change to the RepoPath folder!");
  for (const auto& box : f.ui.boxes) {
    EXPECT_EQ(box.caption, "Tessarim");
    EXPECT_EQ(box.icon, MessageIcon::error);
  }
}

TEST(StartEditor, ReadsSettingsAndOpensTheQuotedCommandLineDocument) {
  KeepCurrentDirectory keep;
  EditorFixture f;
  f.store.writeString(mainKey, "RepoPath", f.root.string() + "/");
  f.store.writeNumber(mainKey, "Background Color", 0x123456);
  f.store.writeNumber(mainKey, "Tracks", 40);
  f.store.writeNumber(mainKey, "Edit History MB", 64);
  f.store.writeString(mainKey, "Sunlight Color", "not a number");  // another type: the default
  f.store.writeString(recentKey, "MRU\\WLD0", "meshes\\hull.wld");
  f.store.writeString(recentKey, "MRU\\WLD1", "meshes\\fin.wld");

  ASSERT_TRUE(startEditor(f.editor, "\"" + f.host("ships/boat.asm") + "\" ignored"));
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(f.root));
  EXPECT_TRUE(isAssembly(f.model.document()));
  EXPECT_EQ(f.model.document().documentPath, "ships\\boat.asm");
  EXPECT_EQ(f.editor.user.backgroundColor, 0x123456u);
  EXPECT_EQ(f.editor.user.sunlightColor, 0xFFFFFFu);
  EXPECT_EQ(f.editor.tracks, 40u);
  EXPECT_EQ(f.editor.history.limit(), std::size_t{64} << 20);

  openStartupDocument(f.editor);
  EXPECT_EQ(f.model.document().wldfiles, 2);
  EXPECT_EQ(windowTitleFor(f.editor.model()), "Tessarim - ships\\boat.asm");
  ASSERT_EQ(f.editor.recent.wld.entries.size(), 2u);
  EXPECT_EQ(f.editor.recent.wld.entries[0].name, "meshes\\hull.wld");
  EXPECT_EQ(f.editor.recent.asmList.entries.at(0).name, "ships\\boat.asm");
}

// A document is read into a model of its own: whatever the read did before it failed, the open
// document, its file status and selection are as they were; a refused read is installed (no
// document is open then).
TEST(ReadInPlace, AReadThatRunsOutOfMemoryLeavesTheOpenDocumentUntouched) {
  EditorFixture f;
  f.model.selection.currentModule = 0;
  ASSERT_EQ(readInPlace(f.editor, "ships\\boat.asm",
                        [&](DocumentRead& read) {
                          read.document().documentPath = "ships\\boat.asm";
                          read.document().kind = DocumentKind::asmfile;
                          return readDocumentFile(f.editor, read);
                        }),
            ReadOutcome::read);
  testing::arranged(f.model).module[0].instances[1].location = {9, 9, 9};  // an unsaved edit
  f.model.status.documentModified = true;
  const testing::SavedBytes before = testing::savedBytes(f.model);
  const Selection selection = f.model.selection;
  f.ui.boxes.clear();

  const ReadOutcome outcome = readInPlace(f.editor, "ships\\huge.asm", [](DocumentRead& read) {
    read.document().wldfiles = 0;
    read.document().module[0].instances.clear();
    throw std::bad_alloc{};
    return true;
  });
  EXPECT_EQ(outcome, ReadOutcome::outOfMemory);
  EXPECT_EQ(testing::savedBytes(f.model), before);
  EXPECT_TRUE(f.model.status.documentModified);
  EXPECT_EQ(f.model.selection.currentModule, selection.currentModule);
  ASSERT_EQ(f.ui.boxes.size(), 1u);

  EXPECT_EQ(readInPlace(f.editor, "ships\\boat.asm",
                        [](DocumentRead& read) {
                          read.document().wldfiles = 0;
                          return false;
                        }),
            ReadOutcome::refused);
  EXPECT_EQ(f.model.document().wldfiles, 0);
  EXPECT_FALSE(f.model.status.documentModified);
}

TEST(OpenRecent, AFailedMeshEntryIsRemovedAndACityIdOpensACity) {
  EditorFixture f;
  addRecent(f.editor, cmd::recentWldFirst, "meshes\\gone.wld", true);
  addRecent(f.editor, cmd::recentWldFirst, "meshes\\hull.wld", true);
  const int gone = f.editor.recent.wld.entries[1].commandId;
  EXPECT_TRUE(openRecent(f.editor, gone));
  ASSERT_EQ(f.editor.recent.wld.entries.size(), 1u);
  EXPECT_EQ(f.editor.recent.wld.entries[0].name, "meshes\\hull.wld");
  EXPECT_EQ(f.store.readString(recentKey, "MRU\\WLD0"), "meshes\\hull.wld");
  EXPECT_EQ(f.model.document().wldfiles, 0);
  EXPECT_EQ(f.ui.boxes.at(0).caption, "File not loaded!");

  EXPECT_TRUE(openRecent(f.editor, f.editor.recent.wld.entries[0].commandId));
  EXPECT_EQ(f.model.document().wldfiles, 1);
  EXPECT_EQ(windowTitleFor(f.editor.model()), "Tessarim - meshes\\hull.wld");

  // A city made here, then listed under the same name in the assembly list too.
  std::filesystem::create_directories(f.root / "towns");
  f.ui.saveResults.push_back(f.host("towns/t.cty"));
  f.model.status.module[0].modified = false;
  ASSERT_TRUE(newDocument(f.editor, f.none));
  addRecent(f.editor, cmd::recentAsmFirst, "towns\\t.cty", false);
  ASSERT_TRUE(closeDocument(f.editor, f.none));
  testing::arranged(f.model).kind = DocumentKind::wldfile;
  EXPECT_TRUE(openRecent(f.editor, f.editor.recent.cty.entries[0].commandId));
  EXPECT_TRUE(isCity(f.model.document()));
  EXPECT_FALSE(isAssembly(f.model.document()));
  EXPECT_EQ(f.model.selection.currentModule, f.model.document().wldfiles - 1);
}

TEST(OutsideChanges, ModuleChangedElsewhereIsReadAgainOnTheNextTickWithoutFocus) {
  EditorFixture f;
  f.ui.openResults.push_back({f.host("ships/boat.asm")});
  ASSERT_TRUE(openDocument(f.editor, f.none));
  f.model.status.geometryDirty = false;

  f.touch("meshes/fin.wld", testing::triangleWld(9));
  f.editor.window.hasFocus = true;
  timerTick(f.editor);  // with the focus, the check waits
  EXPECT_EQ(f.model.document().module[1].vertices[0].x, 5);

  f.editor.window.hasFocus = false;
  timerTick(f.editor);
  EXPECT_EQ(f.model.document().module[1].vertices[0].x, 9);
  EXPECT_EQ(f.model.document().module[1].instances.size(), 1u);
  EXPECT_TRUE(f.model.status.geometryDirty);
  EXPECT_TRUE(f.ui.boxes.empty());  // nothing unsaved was lost

  f.model.status.module[1].modified = true;
  f.touch("meshes/fin.wld", testing::triangleWld(11));
  timerTick(f.editor);
  ASSERT_EQ(f.ui.boxes.size(), 1u);
  EXPECT_EQ(f.ui.boxes[0].text,
            "The following file has been modified outside of TESSARIM...\n\nmeshes\\fin.wld\n\n"
            "Any unsaved changes to that file have been lost.");
  EXPECT_EQ(f.ui.boxes[0].caption, "Modification Detected");
  EXPECT_EQ(f.ui.boxes[0].icon, MessageIcon::information);
  EXPECT_EQ(f.model.document().module[1].vertices[0].x, 11);
}

// The file times and marks go with their modules when the table is rearranged: a file changed
// outside is still noticed and read into the slot its module moved to, and the file that did not
// change is not read again.
TEST(OutsideChanges, AChangedFileIsNoticedAfterItsModuleMoved) {
  EditorFixture f;
  // Files of different times, so that a time left behind in its old slot would look changed.
  const auto hull = f.root / "meshes/hull.wld";
  std::filesystem::last_write_time(
      hull, std::filesystem::last_write_time(hull) - std::chrono::seconds(10));
  f.ui.openResults.push_back({f.host("ships/boat.asm")});
  ASSERT_TRUE(openDocument(f.editor, f.none));
  f.model.status.module[1].modified = true;  // the fin holds changes its file lacks
  {
    Edit edit(f.model, f.editor.history, "Arrange");
    const int from[] = {1, 0};  // the fin first
    edit.arrangeModules(from);
    edit.commit();
  }
  f.editor.window.hasFocus = false;
  timerTick(f.editor);
  EXPECT_TRUE(f.editor.history.canUndo()) << "no file was taken for changed";
  EXPECT_TRUE(f.ui.boxes.empty());

  f.touch("meshes/fin.wld", testing::triangleWld(9));
  timerTick(f.editor);
  ASSERT_EQ(f.model.document().module[0].filename, "meshes\\fin.wld");
  EXPECT_EQ(f.model.document().module[0].vertices[0].x, 9);
  EXPECT_EQ(f.model.document().module[1].vertices[0].x, 0);
  EXPECT_FALSE(f.editor.history.canUndo());
  ASSERT_EQ(f.ui.boxes.size(), 1u);
  EXPECT_EQ(f.ui.boxes[0].text,
            "The following file has been modified outside of TESSARIM...\n\nmeshes\\fin.wld\n\n"
            "Any unsaved changes to that file have been lost.");
}

// A map file gone is a change from outside: the name goes in an edit that marks the mesh
// modified and asks for the textures again, and the history goes with it, as it does when a
// mesh changes outside.
TEST(OutsideChanges, LiveUpdatesDropAMissingMapButLeaveANameOutsideTheRepository) {
  EditorFixture f;
  f.ui.openResults.push_back({f.host("ships/boat.asm")});
  ASSERT_TRUE(openDocument(f.editor, f.none));
  f.model.settings.view.liveUpdates = true;
  f.model.status.modulesReloaded = false;
  f.model.selection.currentModule = 0;
  testing::arranged(f.model).module[0].maps[lightfile] = "..\\elsewhere\\light.png";
  f.write("textures/gone.png", "pixels");
  f.ui.openResults.push_back({f.host("textures/gone.png")});
  ASSERT_EQ(issueCommand(f.editor, cmd::assignBaseMap), CommandOutcome::done);
  ASSERT_EQ(f.model.document().module[0].maps[textfile], "textures\\gone.png");
  ASSERT_TRUE(f.editor.history.canUndo());
  f.model.status.module[0].modified = false;
  f.model.status.documentModified = false;
  f.model.status.texturesLoaded = true;

  checkOutsideChanges(f.editor);
  EXPECT_EQ(f.model.document().module[0].maps[textfile], "textures\\gone.png") << "still there";
  std::filesystem::remove(f.host("textures/gone.png"));
  checkOutsideChanges(f.editor);
  EXPECT_EQ(f.model.document().module[0].maps[textfile], "");
  EXPECT_EQ(f.model.document().module[0].maps[lightfile], "..\\elsewhere\\light.png");
  EXPECT_TRUE(f.model.status.module[0].modified);
  EXPECT_TRUE(f.model.status.documentModified);
  EXPECT_FALSE(f.model.status.texturesLoaded);
  EXPECT_EQ(f.editor.history.size(), 0u);
  EXPECT_TRUE(f.ui.boxes.empty());
}

TEST(OutsideChanges, DocumentChangedElsewhereIsReadAgainAndABusyEditorWaits) {
  EditorFixture f;
  f.ui.openResults.push_back({f.host("ships/boat.asm")});
  ASSERT_TRUE(openDocument(f.editor, f.none));
  testing::arranged(f.model).module[0].instances.pop_back();
  f.model.status.documentModified = true;
  f.touch("ships/boat.asm", f.read("ships/boat.asm"));

  f.editor.window.busy = true;
  checkOutsideChanges(f.editor);
  EXPECT_EQ(f.model.document().module[0].instances.size(), 1u);
  f.editor.window.busy = false;

  focusChanged(f.editor, true);  // gaining the focus checks too
  EXPECT_TRUE(f.editor.window.hasFocus);
  EXPECT_EQ(f.model.document().module[0].instances.size(), 2u);
  ASSERT_EQ(f.ui.boxes.size(), 1u);
  EXPECT_EQ(f.ui.boxes[0].text,
            "The following file has been modified outside of TESSARIM...\n\nships\\boat.asm\n\n"
            "Any changes you just made have been lost.");
}

TEST(OutsideChanges, WindowColourMapIsReadAgainWhenItChangesOrAppears) {
  EditorFixture f;
  f.editor.user.windowColormap = "maps\\windows.png";
  const auto check = [&] {
    f.model.status.texturesLoaded = true;
    checkOutsideChanges(f.editor);
    return f.model.status.texturesLoaded;
  };
  EXPECT_TRUE(check()) << "missing before and still missing: no reload every tick";

  f.write("maps/windows.png", "first");
  EXPECT_FALSE(check()) << "a map that appears is read";
  EXPECT_EQ(f.editor.user.windowColormapTime, 0);

  f.editor.user.windowColormapTime = *fileModificationTime(f.host("maps/windows.png"));
  EXPECT_TRUE(check()) << "unchanged since the pass read it";
  f.touch("maps/windows.png", "second");
  EXPECT_FALSE(check());

  f.editor.user.windowColormapTime = *fileModificationTime(f.host("maps/windows.png"));
  std::filesystem::remove(f.host("maps/windows.png"));
  EXPECT_FALSE(check()) << "a map that vanished is dropped";
}

TEST(TimerTick, TracksCountsWholeSecondsAndSmacksCountsActiveTicks) {
  EditorFixture f;
  f.editor.window.hasFocus = true;
  f.clock.now = 1000;
  f.editor.lastTickMilliseconds = 1000;
  f.editor.tracks = 7;
  f.clock.now = 3500;
  timerTick(f.editor);
  EXPECT_EQ(f.store.readNumber(mainKey, "Tracks"), 9u);
  EXPECT_FALSE(f.store.readNumber(mainKey, "Smacks"));  // no command, nothing written

  f.clock.now = 4100;  // the half second carried makes this a whole one
  f.editor.commandActivity = true;
  timerTick(f.editor);
  EXPECT_EQ(f.store.readNumber(mainKey, "Tracks"), 10u);
  EXPECT_EQ(f.store.readNumber(mainKey, "Smacks"), 1u);
  EXPECT_FALSE(f.editor.commandActivity);
}

TEST(WindowClosing, CancelKeepsTheWindowAndExitOnlyAsks) {
  EditorFixture f;
  f.ui.openResults.push_back({f.host("ships/boat.asm")});
  ASSERT_TRUE(openDocument(f.editor, f.none));
  f.model.status.documentModified = true;
  EXPECT_TRUE(exitProgram(f.editor, f.none));
  EXPECT_TRUE(f.editor.closeRequested);
  EXPECT_TRUE(f.ui.boxes.empty());  // Exit only asks the window to close
  f.ui.answers.push_back(MessageAnswer::cancel);
  EXPECT_FALSE(windowClosing(f.editor));
  EXPECT_TRUE(f.model.status.documentModified);
  f.ui.answers.push_back(MessageAnswer::no);
  EXPECT_TRUE(windowClosing(f.editor));
}

}  // namespace
}  // namespace tessarim

/*
 * Drives writeAssembly and writeWld against a temporary repository where two meshes and the
 * assembly placing them are all modified, while the files on disk still hold their old text. Each
 * test queues the answers the UI will give, then checks the boxes shown, the bytes on disk, the
 * modified flags and the session's written and failed lists. Together they show that a set is
 * written whole or not at all, that files read short need the user's consent, and that a refusing
 * session writes nothing.
 */
#include "formats/document_saving.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "formats/assembly.hpp"
#include "formats/wld.hpp"
#include "support/arranged.hpp"
#include "support/documents.hpp"
#include "support/temp_repo.hpp"

namespace tessarim {
namespace {

namespace fs = std::filesystem;
using testing::TempRepo;

// Two meshes and the assembly placing them, all modified, with the files as they were before.
struct SavedAssembly : TempRepo {
  // The old text is written first so that untouched() has something to compare against after a
  // save that should fail.
  SavedAssembly() {
    write("meshes/hull.wld", "old hull");
    write("meshes/mast.wld", "old mast");
    write("ships/boat.asm", "old boat");
    testing::arranged(model).kind = DocumentKind::asmfile;
    testing::arranged(model).documentPath = "ships\\boat.asm";
    for (const char* name : {"meshes\\hull.wld", "meshes\\mast.wld"}) {
      // The status flag is set at the current count before the next line's post-increment, so
      // status entry 0 pairs with hull and entry 1 with mast.
      model.status.module[testing::arranged(model).wldfiles].modified = true;
      Module& m = testing::arranged(model).module[testing::arranged(model).wldfiles++];
      m.filename = name;
      m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
      m.instances.emplace_back();
    }
    model.status.documentModified = true;
  }
  // Counting files as well as reading them means an extra file left in either folder also makes
  // this false.
  bool untouched() const {
    return read("meshes/hull.wld") == "old hull" && read("meshes/mast.wld") == "old mast" &&
           read("ships/boat.asm") == "old boat" && testing::filesIn(root / "meshes").size() == 2 &&
           testing::filesIn(root / "ships").size() == 1;
  }
};

TEST(DocumentSaving, AMemberThatCannotBeWrittenLeavesEveryFileAsItWas) {
  SavedAssembly repo;
  // Only mast is made read-only, yet the checks below show that hull and the assembly are left as
  // they were too.
  fs::permissions(repo.root / "meshes/mast.wld", fs::perms::owner_read);
  // Cancel on the permission box ends the save instead of retrying.
  repo.ui.answers = {MessageAnswer::cancel};
  EXPECT_FALSE(writeAssembly(repo.session, true, false));
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  EXPECT_EQ(repo.ui.boxes[0].text, "Permission denied error when saving the following file...\n\n" +
                                       (repo.root / "meshes/mast.wld").string());
  EXPECT_TRUE(repo.untouched());
  EXPECT_TRUE(repo.model.status.documentModified);
  EXPECT_TRUE(repo.model.status.module[0].modified);  // nothing of the set was saved
  // The failed list holds the whole set in save order: meshes by index, then the document.
  EXPECT_EQ(repo.session.writes.failed,
            (std::vector<std::string>{"meshes\\hull.wld", "meshes\\mast.wld", "ships\\boat.asm"}));
  EXPECT_TRUE(repo.session.writes.written.empty());
}

TEST(DocumentSaving, RetryWritesTheWholeSet) {
  SavedAssembly repo;
  testing::MendingUi ui;
  // A session of its own over the fixture's model and storage, so the mending UI answers instead
  // of the fixture's.
  Session session{repo.model, repo.repository, ui, repo.store, repo.clock};
  fs::permissions(repo.root / "meshes/mast.wld", fs::perms::owner_read);
  // The mend hook gives write permission back; with one retry answer and one box shown, the second
  // attempt is the one that succeeds.
  ui.mend = [&] {
    fs::permissions(repo.root / "meshes/mast.wld", fs::perms::owner_read | fs::perms::owner_write);
  };
  ui.answers = {MessageAnswer::retry};
  ASSERT_TRUE(writeAssembly(session, true, false));
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(repo.read("meshes/mast.wld"), formatWld(repo.model.document().module[1]));
  EXPECT_EQ(repo.read("meshes/hull.wld"), formatWld(repo.model.document().module[0]));
  EXPECT_EQ(repo.read("ships/boat.asm"), formatAssembly(repo.model, false).bytes);
  EXPECT_FALSE(repo.model.status.documentModified);
  EXPECT_FALSE(repo.model.status.module[1].modified);
  EXPECT_EQ(session.writes.written,
            (std::vector<std::string>{"meshes\\hull.wld", "meshes\\mast.wld", "ships\\boat.asm"}));
}

TEST(DocumentSaving, AFileThatEndedEarlyIsWrittenOnlyWhenTheUserSaysSo) {
  SavedAssembly repo;
  noteReadShort(repo.model, "meshes\\mast.wld", "ends early: 3 of 6 polygons");
  repo.model.status.module[0].modified = false;  // only the short mesh and the document change
  const std::string question =
      "These files ended early when they were read:\n\nmeshes\\mast.wld: ends early: 3 of 6 "
      "polygons\n\nSaving writes only what was read of them. Save anyway?";

  repo.ui.answers = {MessageAnswer::no};
  EXPECT_FALSE(writeAssembly(repo.session, true, false));
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  EXPECT_EQ(repo.ui.boxes[0].text, question);
  EXPECT_EQ(repo.ui.boxes[0].caption, "Content will be lost!");
  EXPECT_TRUE(repo.untouched());

  // A mesh not written loses nothing: the question names only what the save writes.
  repo.model.status.module[1].modified = false;
  // With mast no longer modified, only the document is written, so no question is asked and mast
  // keeps its old text.
  repo.ui.boxes.clear();
  ASSERT_TRUE(writeAssembly(repo.session, true, false));
  EXPECT_TRUE(repo.ui.boxes.empty());
  EXPECT_EQ(repo.read("meshes/mast.wld"), "old mast");

  repo.model.status.module[1].modified = true;
  repo.ui.answers = {MessageAnswer::yes};
  // Saving the mesh on its own asks the same question; yes writes it and clears its readShort
  // entry.
  ASSERT_TRUE(writeWld(repo.session, 1));
  EXPECT_EQ(repo.ui.boxes.at(0).text, question);
  EXPECT_EQ(repo.read("meshes/mast.wld"), formatWld(repo.model.document().module[1]));
  EXPECT_TRUE(repo.model.status.readShort.empty());  // the file holds what the mesh holds now
}

TEST(DocumentSaving, ASessionNobodyCanAskNeverWritesADocumentThatLostContent) {
  // Both kinds of lost content, an entry dropped on load and a file read short, are refused the
  // same way.
  for (const bool droppedEntry : {true, false}) {
    SavedAssembly repo;
    repo.session.lostContent = LostContent::refuse;
    if (droppedEntry)
      repo.model.status.droppedOnLoad = {"meshes\\lost.wld (1 instance)"};
    else
      noteReadShort(repo.model, "meshes\\hull.wld", "ends early: 0 of 1 lights");
    // Yes answers are queued, but the boxes offer only OK, so the refusal cannot be answered away.
    repo.ui.answers = {MessageAnswer::yes, MessageAnswer::yes};
    EXPECT_FALSE(writeAssembly(repo.session, true, false));
    EXPECT_FALSE(writeWld(repo.session, 1));  // a mesh of it on its own too
    ASSERT_EQ(repo.ui.boxes.size(), 2u);
    EXPECT_EQ(repo.ui.boxes[0].caption, "File not saved!");
    EXPECT_EQ(repo.ui.boxes[0].buttons, MessageButtons::ok);
    EXPECT_EQ(repo.ui.boxes[0].text,
              std::string{"Loading lost content of \"ships\\boat.asm\":\n\n"} +
                  (droppedEntry ? "meshes\\lost.wld (1 instance)"
                                : "meshes\\hull.wld: ends early: 0 of 1 lights") +
                  "\n\nNothing was written: a batch run never saves a document without what "
                  "loading lost.");
    EXPECT_TRUE(repo.untouched());
    // Four failures: the three files of the assembly save plus the mesh of the lone writeWld call.
    EXPECT_EQ(repo.session.writes.failed.size(), 4u);
  }
}

}  // namespace
}  // namespace tessarim

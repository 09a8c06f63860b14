/*
 * Tests the Export WLD and Export ASM commands through issueCommand, run against the fixture's
 * boat.asm assembly that the DocumentExport constructor opens. Export WLD merges the selected
 * instances into one mesh, writes it and replaces the document with it. Export ASM writes the
 * selected instances or the browsed group to a new assembly and leaves the open document
 * unchanged. readBack parses that assembly with its own model and UI. Save-dialog results and
 * message answers are queued on the scripted UI before each command and used in the order the
 * command asks for them.
 */
#include "commands/document_export_commands.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "commands/command_numbers.hpp"
#include "commands/dispatch.hpp"
#include "editor/status_text.hpp"
#include "equipment/motion.hpp"
#include "formats/assembly.hpp"
#include "formats/wld.hpp"
#include "support/arranged.hpp"
#include "support/editor_fixture.hpp"
#include "support/reading.hpp"

namespace tessarim {
namespace {

// The fixture's assembly open as the editor leaves it after a frame: hull.wld placed at the
// origin and at (3, 0, 0), fin.wld (the same triangle 5 units along x) at the origin, all of
// class 1, without maps.
struct DocumentExport : ::testing::Test, testing::EditorFixture {
  // Opens the assembly with the Open command and runs one motion step with an identity matrix, so
  // poses exist as after a frame. Boxes shown while opening are cleared so each test counts only
  // its own.
  DocumentExport() {
    ui.openResults.push_back({host("ships/boat.asm")});
    EXPECT_EQ(issueCommand(editor, cmd::open), CommandOutcome::done);
    motionStep(model, editor.frame.poses, 0, 0, identityMatrix());
    ui.boxes.clear();
  }

  // Clears the current module and instance so the list given here is the selection the commands
  // act on; each entry is a module index and an instance index.
  void select(std::vector<InstanceRef> list) {
    model.selection.currentModule = -2;
    model.selection.currentInstance = -1;
    model.selection.selectedInstances = std::move(list);
  }

  // Serialises the document as an assembly, so comparing the bytes before and after shows whether
  // a command changed it.
  std::string documentBytes() { return formatAssembly(model, false).bytes; }
};

struct ExportWld : DocumentExport {};

// Builds a triangle on three consecutive vertices starting at first. The unused fourth index is 0,
// and the white colour and -1 texel angles are what the merged mesh is expected to hold.
Polygon triangle(std::uint32_t first) {
  Polygon p;
  p.sides = 3;
  p.vertexIndex = {first, first + 1, first + 2, 0};
  p.colour = {1, 1, 1, 1};
  p.texelAngle = p.texelAngle2 = -1;
  return p;
}

TEST_F(ExportWld, TheMergedMeshIsWrittenAndBecomesTheDocument) {
  // Selects hull's second instance, placed at (3, 0, 0), and fin's only instance, at the origin.
  select({{0, 1}, {1, 0}});
  ui.saveResults.push_back(host("meshes/merged.wld"));
  ASSERT_EQ(issueCommand(editor, cmd::exportWld), CommandOutcome::done);

  // The hull at 3 and the fin (5 along) less their average location 1.5, rounded to 2.
  Module expected;
  // Hull placed at 3 spans x 3 to 4 and fin spans 5 to 6; subtracting 2 gives 1, 2, (1,1) and 3,
  // 4, (3,1). Fin's triangle indexes start after hull's three vertices.
  expected.vertices = {{1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {3, 0, 0}, {4, 0, 0}, {3, 1, 0}};
  expected.polygons = {triangle(0), triangle(3)};
  // Both source modules share scale class 1, so the merged mesh keeps it.
  expected.canvasWidth = expected.canvasHeight = 2048;
  expected.canvasWidth2 = expected.canvasHeight2 = 2048;
  expected.scaleClass = 1;
  EXPECT_EQ(read("meshes/merged.wld"), formatWld(expected));
  ASSERT_EQ(ui.saveCalls.size(), 1u);
  EXPECT_EQ(ui.saveCalls[0].filter.description, "Mesh files (*.wld)");
  EXPECT_EQ(ui.saveCalls[0].filter.pattern, "*.WLD");
  // No warning appears, because neither module has maps and both share a class.
  EXPECT_TRUE(ui.boxes.empty());

  // A single mesh now, saved, named by the chosen file.
  const Document& d = model.document();
  // The written mesh replaces the assembly as one saved module with one instance, selected as
  // current. The polygon selection is reset and geometryDirty is set.
  EXPECT_EQ(d.kind, DocumentKind::wldfile);
  EXPECT_EQ(d.wldfiles, 1);
  EXPECT_EQ(d.documentPath, "meshes\\merged.wld");
  EXPECT_EQ(d.module[0].filename, "meshes\\merged.wld");
  EXPECT_FALSE(model.status.module[0].modified);
  EXPECT_EQ(d.module[0].vertices.size(), 6u);
  EXPECT_EQ(d.module[0].polygons.size(), 2u);
  EXPECT_EQ(d.module[0].instances.size(), 1u);
  // Slot 1, where fin was, is now empty.
  EXPECT_TRUE(d.module[1].filename.empty());
  EXPECT_FALSE(model.status.documentModified);
  EXPECT_EQ(model.selection.currentModule, 0);
  EXPECT_EQ(model.selection.currentInstance, 0);
  EXPECT_EQ(model.selection.currentPolygon, -1);
  EXPECT_TRUE(model.selection.selectedInstances.empty());
  EXPECT_TRUE(model.status.geometryDirty);
  EXPECT_EQ(windowTitleFor(model), "Tessarim - meshes\\merged.wld");
}

TEST_F(ExportWld, VariedMapsAndMixedClassesAreWarnedOfInOrder) {
  // Different colour maps and detail textures on the two modules, plus a different class on fin,
  // trigger all three warnings.
  testing::arranged(model).module[0].maps[textfile] = "maps\\hull.png";
  testing::arranged(model).module[1].maps[textfile] = "maps\\fin.png";
  testing::arranged(model).module[0].maps[detailfile] = "maps\\d1.png";
  testing::arranged(model).module[1].maps[detailfile] = "maps\\d2.png";
  testing::arranged(model).module[1].scaleClass = 3;
  select({{0, 0}, {1, 0}});
  // No save result is queued, so the file dialog cancels after the warnings have been shown.
  ASSERT_EQ(issueCommand(editor, cmd::exportWld), CommandOutcome::refused);  // dialog cancelled

  // The warnings come in this order: colour map, detail texture, then scale class.
  const char* texts[] = {
      "We have two or more variations of the color map!",
      "We have two or more variations of the detail texture!",
      "We have to unassigned/legacy scale for the export because modules are of mixed scales!"};
  ASSERT_EQ(ui.boxes.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ui.boxes[i].text, texts[i]);
    EXPECT_EQ(ui.boxes[i].caption, "Export warning!");
    EXPECT_EQ(ui.boxes[i].icon, MessageIcon::warning);
    EXPECT_EQ(ui.boxes[i].buttons, MessageButtons::ok);
  }
}

TEST_F(ExportWld, CancellingLeavesTheDocumentWithTheCurrentInstanceSelected) {
  // With no selection list, fin's current instance becomes the selection, and it stays selected
  // after the dialog is cancelled.
  model.selection.currentModule = 1;
  model.selection.currentInstance = 0;
  const std::string before = documentBytes();
  EXPECT_EQ(issueCommand(editor, cmd::exportWld), CommandOutcome::refused);

  // Cancelling leaves the assembly byte for byte as it was.
  EXPECT_EQ(documentBytes(), before);
  EXPECT_TRUE(isAssembly(model.document()));
  EXPECT_EQ(model.document().documentPath, "ships\\boat.asm");
  ASSERT_EQ(model.selection.selectedInstances.size(), 1u);
  EXPECT_EQ(model.selection.selectedInstances[0].module, 1);
  EXPECT_EQ(model.selection.selectedInstances[0].instance, 0);
}

// The assembly has unsaved edits: they are offered for saving before it is replaced, and
// cancelling keeps it as it is.
TEST_F(ExportWld, UnsavedEditsAreOfferedForSavingFirst) {
  // An unsaved edit moves hull's second instance to x = 4, which a later save must write.
  testing::arranged(model).module[0].instances[1].location = {4, 0, 0};
  model.status.documentModified = true;
  select({{0, 1}, {1, 0}});
  ui.saveResults.push_back(host("meshes/merged.wld"));
  // The cancel answer stops the command at the save prompt, so nothing is written and the assembly
  // stays open and modified.
  ui.answers.push_back(MessageAnswer::cancel);
  EXPECT_EQ(issueCommand(editor, cmd::exportWld), CommandOutcome::refused);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Save changes to ships\\boat.asm?");
  EXPECT_EQ(ui.boxes[0].buttons, MessageButtons::yesNoCancel);
  EXPECT_TRUE(isAssembly(model.document()));
  EXPECT_TRUE(model.status.documentModified);
  EXPECT_FALSE(std::filesystem::exists(root / "meshes/merged.wld"));

  // Yes saves the assembly, then the export goes on.
  ui.saveResults.push_back(host("meshes/merged.wld"));
  ui.answers.push_back(MessageAnswer::yes);
  EXPECT_EQ(issueCommand(editor, cmd::exportWld), CommandOutcome::done);
  // The moved location appears in the assembly text, which shows that the save used the edited
  // document.
  EXPECT_NE(read("ships/boat.asm").find("4.000000 ,0.000000 ,0.000000 ,"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(root / "meshes/merged.wld"));
  EXPECT_EQ(model.document().kind, DocumentKind::wldfile);
}

TEST_F(ExportWld, AFailedWriteIsShownAndTheMergedMeshStaysOpenUnsaved) {
  select({{0, 1}, {1, 0}});
  // The missing folder makes the write fail. Retry repeats the write once and cancel gives up, so
  // the failure box is shown twice and the second one is checked.
  ui.saveResults.push_back(host("missing/merged.wld"));
  ui.answers = {MessageAnswer::retry, MessageAnswer::cancel};
  EXPECT_EQ(issueCommand(editor, cmd::exportWld), CommandOutcome::done);

  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text,
            "No such file or directory error when saving the following file...\n\n" +
                host("missing/merged.wld"));
  EXPECT_EQ(ui.boxes[1].caption, "File not saved!");
  EXPECT_EQ(ui.boxes[1].buttons, MessageButtons::retryCancel);
  // The merged mesh still replaces the document but stays modified because its write failed; the
  // command still reports done.
  EXPECT_EQ(model.document().kind, DocumentKind::wldfile);
  EXPECT_EQ(model.document().documentPath, "missing\\merged.wld");
  EXPECT_EQ(model.document().module[0].polygons.size(), 2u);
  EXPECT_TRUE(model.status.module[0].modified);
}

// The merged mesh is a record of its own until it replaces the document: a full module table
// is merged like any other.
TEST_F(ExportWld, AFullModuleTableMerges) {
  // Fills every slot after the two loaded modules with copies of hull and fin under new names, so
  // the table is full before merging.
  Document& d = testing::arranged(model);
  for (int m = d.wldfiles; m < maxModules; ++m) {
    d.module[m] = d.module[m % 2];
    d.module[m].filename = "meshes\\copy" + std::to_string(m) + ".wld";
  }
  d.wldfiles = maxModules;
  // Merges hull's first instance with a fin copy in the last slot; this must work with no free
  // module slot.
  select({{0, 0}, {maxModules - 1, 0}});
  ui.saveResults.push_back(host("meshes/merged.wld"));
  ASSERT_EQ(issueCommand(editor, cmd::exportWld), CommandOutcome::done);
  EXPECT_TRUE(ui.boxes.empty());
  // d refers to the live document, which now holds only the merged mesh.
  EXPECT_EQ(d.wldfiles, 1);
  EXPECT_EQ(d.module[0].polygons.size(), 2u);
  EXPECT_FALSE(model.status.module[0].modified);
}

struct ExportAsm : DocumentExport {
  // The assembly at relative, read as the editor reads one.
  std::unique_ptr<Model> readBack(const std::string& relative) {
    // The read uses its own model and readingUi, so its messages land in readingUi.boxes and the
    // editor's model is not touched.
    auto back = std::make_unique<Model>();
    testing::arranged(*back).kind = DocumentKind::asmfile;
    testing::arranged(*back).documentPath = relative;
    Session s{*back, repository, readingUi, store, clock};
    EXPECT_TRUE(testing::readAssemblyInPlace(s));
    return back;
  }

  // Reads an instance of the open document, used to compare guids with the written copies.
  const Instance& instance(int m, int i) { return model.document().module[m].instances[i]; }

  testing::ScriptedUi readingUi;
};

TEST_F(ExportAsm, TheMultiSelectedInstancesAreWrittenAndTheDocumentIsUntouched) {
  // Selects fin's instance first, then hull's second one; the written modules follow that order,
  // so fin comes before hull.
  select({{1, 0}, {0, 1}});
  const std::string before = documentBytes();
  const Selection selection = model.selection;
  ui.saveResults.push_back(host("ships/part.asm"));
  ASSERT_EQ(issueCommand(editor, cmd::exportAsm), CommandOutcome::done);
  EXPECT_EQ(ui.saveCalls.at(0).filter.description, "Assembler files (*.asm)");
  EXPECT_EQ(ui.saveCalls.at(0).filter.pattern, "*.ASM");

  auto back = readBack("ships\\part.asm");
  const Document& d = back->document();
  ASSERT_EQ(d.wldfiles, 2);
  EXPECT_EQ(d.module[0].filename, "meshes\\fin.wld");
  EXPECT_EQ(d.module[1].filename, "meshes\\hull.wld");
  ASSERT_EQ(d.module[0].instances.size(), 1u);
  ASSERT_EQ(d.module[1].instances.size(), 1u);
  EXPECT_EQ(d.module[0].instances[0].guid, instance(1, 0).guid);
  EXPECT_EQ(d.module[1].instances[0].guid, instance(0, 1).guid);
  // Locations are written as placed, so hull's second instance keeps (3, 0, 0).
  EXPECT_EQ(d.module[1].instances[0].location, (std::array<float, 3>{3, 0, 0}));
  // The written assembly holds no lights.
  EXPECT_EQ(d.lightCount, 0);
  EXPECT_TRUE(readingUi.boxes.empty());

  // The open document's bytes, path, modified flag, selection order and title are all as they were
  // before the export.
  EXPECT_EQ(documentBytes(), before);
  EXPECT_EQ(model.document().documentPath, "ships\\boat.asm");
  EXPECT_FALSE(model.status.documentModified);
  ASSERT_EQ(model.selection.selectedInstances.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(model.selection.selectedInstances[i].module, selection.selectedInstances[i].module);
    EXPECT_EQ(model.selection.selectedInstances[i].instance,
              selection.selectedInstances[i].instance);
  }
  EXPECT_EQ(windowTitleFor(model), "Tessarim - ships\\boat.asm");
}

TEST_F(ExportAsm, TheBrowsedGroupIsWrittenWhateverIsSelected) {
  // Group 5 holds hull's first instance and fin's instance. The selection names different
  // instances, and the browsed group decides what is written.
  testing::arranged(model).module[0].instances[0].group = 5;
  testing::arranged(model).module[0].instances[1].group = 7;
  testing::arranged(model).module[1].instances[0].group = 5;
  select({{0, 1}, {1, 0}});
  model.selection.currentGroup = 5;
  ui.saveResults.push_back(host("ships/group.asm"));
  ASSERT_EQ(issueCommand(editor, cmd::exportAsm), CommandOutcome::done);

  auto back = readBack("ships\\group.asm");
  const Document& d = back->document();
  ASSERT_EQ(d.wldfiles, 2);
  EXPECT_EQ(d.module[0].filename, "meshes\\hull.wld");
  ASSERT_EQ(d.module[0].instances.size(), 1u);
  EXPECT_EQ(d.module[0].instances[0].guid, instance(0, 0).guid);
  EXPECT_EQ(d.module[1].filename, "meshes\\fin.wld");
  ASSERT_EQ(d.module[1].instances.size(), 1u);
  EXPECT_EQ(d.module[1].instances[0].guid, instance(1, 0).guid);
  EXPECT_EQ(model.selection.currentGroup, 5);
}

TEST_F(ExportAsm, CancellingWritesNothingAndAFailedWriteIsReported) {
  select({{0, 0}, {1, 0}});
  // With no save result queued, the dialog cancels and nothing is written.
  EXPECT_EQ(issueCommand(editor, cmd::exportAsm), CommandOutcome::refused);

  ui.saveResults.push_back(host("missing/part.asm"));
  ui.answers = {MessageAnswer::retry, MessageAnswer::cancel};
  const std::string before = documentBytes();
  EXPECT_EQ(issueCommand(editor, cmd::exportAsm), CommandOutcome::done);
  // Retry then cancel gives two identical failure boxes, each naming the relative path in quotes.
  ASSERT_EQ(ui.boxes.size(), 2u);
  for (const auto& box : ui.boxes) {
    EXPECT_EQ(box.text,
              "No such file or directory error when saving the following file...\n\n"
              "\"missing\\part.asm\"");
    EXPECT_EQ(box.caption, "File not saved!");
    EXPECT_EQ(box.icon, MessageIcon::warning);
    EXPECT_EQ(box.buttons, MessageButtons::retryCancel);
  }
  // The failed write does not create the missing folder, and the document stays unmodified.
  EXPECT_FALSE(std::filesystem::exists(root / "missing"));
  EXPECT_EQ(documentBytes(), before);
  EXPECT_FALSE(model.status.documentModified);
}

}  // namespace
}  // namespace tessarim

/*
 * Checks how an assembly document is turned into text and saved. formatAssembly renders the model
 * as CRLF-terminated text, either for the whole document or for the selected instances only.
 * writeAssembly saves it through a session to the document path, together with a component file
 * named after it. Each test builds a TempRepo and fills its model through testing::arranged. It
 * then compares exact bytes, which files exist, the model's modified flag and the boxes the
 * scripted UI recorded. The round-trip test runs in a fixed order: write, read back in place,
 * write again, then overwrite the file to show that an unmodified document is left alone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "formats/assembly.hpp"
#include "support/arranged.hpp"
#include "support/documents.hpp"
#include "support/reading.hpp"
#include "support/temp_repo.hpp"

namespace tessarim {
namespace {

using testing::TempRepo;

void addPlacedModule(Model& model, const std::string& name, std::vector<Instance> instances) {
  // wldfiles counts the used module slots, so the post-increment picks slot wldfiles and grows the
  // count by one. Two calls fill slots 0 and 1 in that order, which the selection test relies on.
  Module& m = testing::arranged(model).module[testing::arranged(model).wldfiles++];
  m.filename = name;
  m.instances = std::move(instances);
}

// Each value is distinct so it can be found in the written line. The floats are halves and
// quarters, so they print exactly with six decimals, e.g. 0.25f as 0.250000.
Instance sampleInstance() {
  Instance t;
  t.guid = Guid{0x0123ABCD, 0x1A2B, 0x3C4D, {0x5E, 0x6F, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};
  t.location = {1.5f, -2, 3};
  t.orientation = {0.25f, 0, -0.5f};
  t.group = 12;
  t.colourKey = -1;
  t.volume = 2;
  t.extendRate = 0.5f;
  t.retractRate = 0.25f;
  t.endLocation = {1.5f, -2, 4};
  t.hingeAxis = {0, 0, 1};
  t.hingeOffset = {0, 0.5f, 0};
  t.hingeAngle = 1;
  t.type = 33;
  return t;
}

// The expected text fixes the current layout. It holds the ASM header and version 2.510000, the
// module count, and per module the filename, instance count and one line per instance. Then come
// the light count and lights, with the light's third value in lowercase hex and its fourth as
// unsigned 4294967295. It ends with weight, scheme file, model ID and the interior flag as 1.
TEST(WriteAssembly, WritesTheCurrentVersionByteForByte) {
  TempRepo repo;
  Model& model = repo.model;
  testing::arranged(model).kind = DocumentKind::asmfile;
  addPlacedModule(model, "meshes\\hull.wld", {sampleInstance()});
  testing::arranged(model).lightCount = 1;
  testing::arranged(model).lights[0] =
      Light{{1, 2, 3}, {0, 0, 1}, 0xff00ff00u, 4294967295u, 2.5f, 1, 12};
  testing::arranged(model).emptyWeight = 1500.5f;
  testing::arranged(model).schemeFile = "schemes\\red.pal";
  testing::arranged(model).modelId = -3;
  testing::arranged(model).interiorFlag = true;
  // The false argument asks for the whole document; the selection test passes true.
  EXPECT_EQ(formatAssembly(model, false).bytes,
            "ASM\r\n2.510000 ,\r\n1 ,\r\nmeshes\\hull.wld\r\n 1 ,\r\n"
            "0123ABCD-1A2B-3C4D-5E6F-0A1B2C3D4E5F ,1.500000 ,-2.000000 ,3.000000 ,0.250000 "
            ",0.000000 ,-0.500000 ,"
            "12 ,-1 ,2.000000 ,0.500000 ,0.250000 ,1.500000 ,-2.000000 ,4.000000 ,0.000000 "
            ",0.000000 ,1.000000 ,"
            "0.000000 ,0.500000 ,0.000000 ,1.000000 ,33 ,\r\n"
            " 1 ,\r\n1.000000 ,2.000000 ,3.000000 ,0.000000 ,0.000000 ,1.000000 ,ff00ff00 "
            ",4294967295 ,2.500000 ,"
            "1.000000 ,12 ,\r\n"
            " 1500.500000 ,\r\nschemes\\red.pal\r\n -3 , 1 ,\r\n");
}

TEST(WriteAssembly, SelectionOnlyWritesOneEntryPerSelectedInstanceAndNoLights) {
  TempRepo repo;
  Model& model = repo.model;
  Instance a = sampleInstance(), b = sampleInstance();
  b.location = {9, 9, 9};
  addPlacedModule(model, "hull.wld", {a, b});
  addPlacedModule(model, "deck.wld", {a});
  testing::arranged(model).lightCount = 1;
  // Entries are {module, instance} pairs, and modules are written in the order the selection names
  // them. {1, 0} puts deck.wld first, and {0, 1} is hull.wld's second instance, the one moved to
  // 9, 9, 9.
  model.selection.selectedInstances = {{1, 0}, {0, 1}};
  // Everything before the first GUID is the header plus the first module's name and its
  // single-instance count.
  std::string bytes = formatAssembly(model, true).bytes;
  EXPECT_EQ(bytes.substr(0, bytes.find("0123")),
            "ASM\r\n2.510000 ,\r\n2 ,\r\ndeck.wld\r\n 1 ,\r\n");
  EXPECT_NE(bytes.find("hull.wld\r\n 1 ,\r\n0123ABCD-1A2B-3C4D-5E6F-0A1B2C3D4E5F ,9.000000 ,"),
            std::string::npos);
  // With a selection, the tail has a zero light count although lightCount is 1. It then has a zero
  // weight, unused in place of a scheme file, and zeros for model ID and flag.
  EXPECT_NE(bytes.find("\r\n 0 ,\r\n 0.000000 ,\r\nunused\r\n 0 , 0 ,\r\n"), std::string::npos);
}

TEST(WriteAssembly, RoundTripIsByteIdenticalAndAnUnchangedDocumentIsNotRewritten) {
  TempRepo repo;
  // The mesh named by the assembly is put on disk so the later read in place can find it.
  repo.write("meshes/hull.wld", testing::triangleWld());
  Model& model = repo.model;
  testing::arranged(model).kind = DocumentKind::asmfile;
  testing::arranged(model).documentPath = "ships\\a.asm";
  // The ships folder is made first so the save has a folder to write a.asm into.
  std::filesystem::create_directories(repo.root / "ships");
  addPlacedModule(model, "meshes\\hull.wld", {sampleInstance()});
  model.status.documentModified = true;
  ASSERT_TRUE(writeAssembly(repo.session, true, false));
  const std::string first = repo.read("ships/a.asm");
  // A successful save clears documentModified and records a nonzero documentTime.
  EXPECT_FALSE(model.status.documentModified);
  EXPECT_NE(model.status.documentTime, 0);
  EXPECT_FALSE(std::filesystem::exists(repo.root / "ships/a.cmp"));  // no components: no file

  // Reading back leaves the document unmodified, so the flag is set by hand before the second
  // save.
  ASSERT_TRUE(testing::readAssemblyInPlace(repo.session));
  EXPECT_FALSE(model.status.documentModified);
  model.status.documentModified = true;
  ASSERT_TRUE(writeAssembly(repo.session, true, false));
  EXPECT_EQ(repo.read("ships/a.asm"), first);

  // The file is changed behind the model's back. documentModified is false now, so the save
  // returns true without writing, and the sentinel text survives.
  repo.write("ships/a.asm", "sentinel");
  ASSERT_TRUE(writeAssembly(repo.session, true, false));  // nothing modified
  EXPECT_EQ(repo.read("ships/a.asm"), "sentinel");
}

TEST(WriteAssembly, AComponentFileThatCouldNotBeWrittenKeepsTheDocumentModified) {
  TempRepo repo;
  Model& model = repo.model;
  testing::arranged(model).kind = DocumentKind::asmfile;
  testing::arranged(model).documentPath = "a.asm";
  addPlacedModule(model, "hull.wld", {sampleInstance()});
  testing::arranged(model).components.push_back(
      Component{sampleInstance().guid, {}, "Pump", {}, 0, {}, 0});
  // Writing a file inside a.cmp makes a.cmp a folder, so the component file cannot be written
  // there.
  repo.write("a.cmp/blocker", "a folder where the component file should go");
  model.status.documentModified = true;
  // Cancel is the only scripted answer, so the failed save ends with false and the flag stays set.
  repo.ui.answers = {MessageAnswer::cancel};
  EXPECT_FALSE(writeAssembly(repo.session, false, false));
  EXPECT_TRUE(model.status.documentModified);
  EXPECT_EQ(repo.ui.boxes.at(0).caption, "File not saved!");
}

TEST(WriteAssembly, MissingPathIsReported) {
  TempRepo repo;
  repo.model.status.documentModified = true;
  // With no documentPath, the save fails with exactly one box whose text ends in an empty quoted
  // path.
  EXPECT_FALSE(writeAssembly(repo.session, false, false));
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  EXPECT_EQ(repo.ui.boxes[0].text, "No file was specified for saving\n\n\"\"");
  EXPECT_EQ(repo.ui.boxes[0].caption, "File not saved!");
}

}  // namespace
}  // namespace tessarim

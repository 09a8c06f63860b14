#include "formats/mesh_references.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tessarim {
namespace {

const RepositoryFolder repository = makeRepositoryFolder("/studio/repo/");

// An assembly as the editor writes it (CR LF), with a colour scheme beside the meshes and an
// absolute name inside the repository.
const std::string assembly =
    "ASM\r\n2.510000 ,\r\n2 ,\r\nMeshes\\Crate.wld\r\n 1 ,\r\n"
    "0123ABCD-1A2B-3C4D-5E6F-0A1B2C3D4E50 ,0.000000 ,0.000000 ,0.000000 ,0.000000 ,0.000000 "
    ",0.000000 ,700 ,-1 ,0.000000 ,1.000000 ,1.000000 ,0.000000 ,0.000000 ,0.000000 ,0.000000 "
    ",0.000000 ,0.000000 ,0.000000 ,0.000000 ,0.000000 ,0.000000 ,0 ,\r\n"
    "\\studio\\repo\\meshes\\props\\sign.wld\r\n 1 ,\r\n"
    "0123ABCD-1A2B-3C4D-5E6F-0A1B2C3D4E59 ,0.000000 ,-3.000000 ,0.000000 ,0.000000 ,0.000000 "
    ",0.000000 ,701 ,-1 ,0.000000 ,0.500000 ,0.500000 ,0.000000 ,-3.000000 ,2.000000 ,1.000000 "
    ",0.000000 ,0.000000 ,0.000000 ,0.000000 ,0.000000 ,1.570796 ,30 ,\r\n"
    " 0 ,\r\n 0.000000 ,\r\nmeshes\\colours.pal\r\n 0 , 0 ,\r\n";

const std::string city =
    "CTY\n2.510000 ,\n1 ,\nmeshes\\tower.wld\n 1 ,\n"
    "-204.800000 ,102.400000 ,0.000000 ,0.000000 ,0.000000 ,0.000000 ,0 ,1 ,\n 0 ,\nRTS\n";

// A file from before 2.0: four numbers after the version, names without their extension.
const std::string versionOne = "ASM 1.500000 , 0 , 0 , 0 , 0 ,\n1 ,\nmeshes\\old\n 0 ,\n";

struct NamesCase {
  std::string text;
  std::vector<std::string> names;
};

TEST(MeshNameLines, EachEntryAsTheReaderTakesItAndNothingElse) {
  for (const NamesCase& c : {
           NamesCase{assembly, {"Meshes\\Crate.wld", "meshes\\props\\sign.wld"}},
           NamesCase{city, {"meshes\\tower.wld"}}, NamesCase{versionOne, {"meshes\\old.WLD"}},
           NamesCase{"2.51 \nmeshes\\crate.wld\n", {}},       // a mesh, not a document
           NamesCase{"ASM\n2.51 ,\n1 ,\nmeshes\\cut", {}},    // the name line has no end
           NamesCase{"ASM\n2.51 ,\n1 ,\nmeshes\\cut\n", {}},  // nor its instance count
       }) {
    std::vector<std::string> names;
    for (const MeshNameLine& line : meshNameLines(c.text, repository)) {
      names.push_back(line.name);
      // The line as it stands in the text, its line end left out.
      const std::string written = c.text.substr(line.offset, line.length);
      EXPECT_EQ(written.find_first_of("\r\n"), std::string::npos) << written;
    }
    EXPECT_EQ(names, c.names) << c.text;
  }
}

struct RenameCase {
  std::string text;
  std::vector<PathChange> changes;
  bool named;            // some entry names a changed path
  std::string expected;  // empty: nothing changes
};

TEST(RenameMeshEntries, OnlyTheNamesTheChangesCoverAreRewritten) {
  const std::string hulls = [] {
    std::string s = assembly;
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"Meshes\\Crate.wld", "hulls\\Crate.wld"},
          {"\\studio\\repo\\meshes\\props\\sign.wld", "hulls\\props\\sign.wld"}})
      s.replace(s.find(from), from.size(), to);
    return s;
  }();
  for (const RenameCase& c : {
           // A folder takes every name below it, whatever its letter case; the colour scheme is
           // no mesh entry and stays.
           RenameCase{assembly, {{"meshes", "hulls", true}}, true, hulls},
           RenameCase{city,
                      {{"MESHES\\TOWER.WLD", "towns\\tower.wld", false}},
                      true,
                      "CTY\n2.510000 ,\n1 ,\ntowns\\tower.wld\n 1 ,\n"
                      "-204.800000 ,102.400000 ,0.000000 ,0.000000 ,0.000000 ,0.000000 ,0 ,1 ,\n"
                      " 0 ,\nRTS\n"},
           RenameCase{versionOne,
                      {{"meshes\\old.wld", "meshes\\new.wld", false}},
                      true,
                      "ASM 1.500000 , 0 , 0 , 0 , 0 ,\n1 ,\nmeshes\\new\n 0 ,\n"},
           // The old file adds ".WLD" itself: another extension cannot be written there.
           RenameCase{versionOne, {{"meshes\\old.wld", "meshes\\new.obj", false}}, true, ""},
           RenameCase{city, {{"meshes\\tower.wld", "", false}}, true, ""},  // a deletion
           RenameCase{city, {{"meshes\\tow", "x", true}}, false, ""},       // a name's start only
           // A name longer than a name line holds would be read back as two fields.
           RenameCase{city, {{"meshes\\tower.wld", std::string(260, 'x'), false}}, true, ""},
       }) {
    const auto renamed = renameMeshEntries(c.text, repository, c.changes);
    EXPECT_EQ(renamed.value_or(""), c.expected) << c.text;
    EXPECT_EQ(namesChangedPath(c.text, repository, c.changes), c.named) << c.text;
  }
}

}  // namespace
}  // namespace tessarim

/*
 * Checks reading and writing of city documents, the CTY form of the assembly format. After modules
 * and instances, a city file holds an RTS section with a flag and model ID, a 26 by 26 ground grid
 * of turn and piece pairs, 255 building names and street-node records. Reading appends that ground
 * grid as an extra module with no filename. Helpers build current-version text from pieces, and
 * OpenedCity (on disk) or MemoryCity (in memory) reads it as c.cty through readAssemblyInPlace.
 * The cut tests feed every prefix of a file and require either an ends-early note with a File cut
 * short! box, or the same bytes when the result is reformatted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "formats/assembly.hpp"
#include "support/arranged.hpp"
#include "support/documents.hpp"
#include "support/memory_repo.hpp"
#include "support/reading.hpp"
#include "support/temp_repo.hpp"

namespace tessarim {
namespace {

using testing::TempRepo;

// Builds n lines, each of n copies of cell. For example, grid(26, "1 ,5 ,") gives the 676 turn and
// piece pairs of a current ground grid.
std::string grid(int n, const std::string& cell) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) text += cell;
    text += "\n";
  }
  return text;
}

std::string names(const std::vector<std::string>& first) {
  std::string text = "255 ,\n";
  // Always writes 255 lines after the count, filling past the given names with Unused. The
  // lowercase unused in the middle reads back as an empty name, as does UNUSED in the old-version
  // test.
  for (int i = 0; i < 255; ++i)
    text += (i < static_cast<int>(first.size()) ? first[i] : "Unused") + "\n";
  return text;
}

// The first group gives three street nodes as x, y, neighbour count and data. The first node has
// two neighbours and data 7, which the every-section test checks. The groups of one and two lines
// after it are further counted node records reached by the cut tests.
constexpr const char* nodes =
    "3 ,\n0.250000, 0.500000, 1, 7 \n0.750000, 0.500000, 0, 0 \n0.500000, 0.250000, 2, 0 \n"
    "1 ,\n0.250000, 0.500000 \n2 ,\n0.750000, 0.500000, 6, 0 \n0.500000, 0.250000, 5, 0 \n";

struct OpenedCity {
  TempRepo repo;
  bool ok = false;
  // The text names meshes\hull.wld, so a triangle mesh is written there first. ok records whether
  // the read succeeded, so refused files can still be checked through the repo's boxes.
  explicit OpenedCity(const std::string& text) {
    repo.write("meshes/hull.wld", testing::triangleWld());
    repo.write("c.cty", text);
    testing::arranged(repo.model).kind = DocumentKind::ctyfile;
    testing::arranged(repo.model).documentPath = "c.cty";
    ok = testing::readAssemblyInPlace(repo.session);
  }
};

// Builds a version 2.51 city. It has one module naming hull.wld, the caller's instance lines under
// a count that must match them, and a zero light count. Then come RTS with flag 1 and model ID
// -16, a uniform grid, three building names and the street nodes.
std::string currentCity(const std::string& instances, int count) {
  return "CTY\n2.510000 ,\n1 ,\nmeshes\\hull.wld\n " + std::to_string(count) + " ,\n" + instances +
         " 0 ,\nRTS\n 1 ,-16 ,\n" + grid(26, "1 ,5 ,") + names({"Town hall", "unused", "Depot"}) +
         nodes;
}

// The instance line's last two integers become type 3 and group 2. The reader also sets extendRate
// to 1, which the line does not carry.
TEST(ReadCity, CurrentVersionReadsEverySection) {
  OpenedCity city{currentCity("0.0 ,0.0 ,0.0 ,0.0 ,0.0 ,0.0 ,3 ,2 ,\n", 1)};
  ASSERT_TRUE(city.ok);
  const Model& model = city.repo.model;
  ASSERT_EQ(model.document().wldfiles, 2);  // the ground grid is appended
  const Module& grid = model.document().module[1];
  EXPECT_EQ(grid.filename, "");
  EXPECT_EQ(grid.scaleClass, 2);
  EXPECT_EQ(grid.instances.size(), 1u);
  EXPECT_EQ(grid.polygons.size(), 26u * 26u);
  EXPECT_TRUE(model.document().rtsEnabled);
  EXPECT_EQ(model.document().modelId, -16);
  // Index 27 is row 1, column 1 of the 26-wide grid, away from the first cell.
  EXPECT_EQ(model.document().rtspsGrid[27].turn, 1);
  EXPECT_EQ(model.document().rtspsGrid[27].piece, 5);
  EXPECT_EQ(model.document().buildingNames[0], "Town hall");
  EXPECT_EQ(model.document().buildingNames[1], "");
  EXPECT_EQ(model.document().buildingNames[2], "Depot");
  ASSERT_EQ(model.document().streetNodes.nodes.size(), 3u);
  EXPECT_EQ(model.document().streetNodes.nodes[0].neighbourCount, 2);
  EXPECT_EQ(model.document().streetNodes.nodes[0].data, 7);
  // Instances in the file belong to the named module in slot 0; slot 1 is the appended grid.
  const Instance& t = model.document().module[0].instances.at(0);
  EXPECT_TRUE(t.guid.isNull());  // city instances have no GUIDs
  EXPECT_EQ(t.type, 3);
  EXPECT_EQ(t.group, 2);
  EXPECT_EQ(t.extendRate, 1);
  EXPECT_FALSE(model.status.documentModified);
  EXPECT_TRUE(city.repo.ui.boxes.empty());
  EXPECT_TRUE(contentLostOnLoad(model).empty());
}

TEST(ReadCity, InstancesSnapToWholeDegreesAndTenths) {
  struct Case {
    const char* line;
    float degrees;
    std::array<float, 3> location;
    bool modified;
  } cases[] = {
      {"0.0 ,0.0 ,3.0 ,0.0 ,0.0 ,0.795870 ,0 ,0 ,\n", 46, {0, 0, 3}, true},
      {"0.0 ,0.0 ,0.0 ,0.0 ,0.0 ,-0.794125 ,0 ,0 ,\n", -46, {0, 0, 0}, true},
      {"1.04 ,-0.96 ,0.0 ,0.0 ,0.0 ,0.0 ,0 ,0 ,\n", 0, {1.0f, -1.0f, 0}, true},
      {"0.0 ,0.0 ,2.5 ,0.0 ,0.0 ,0.0 ,0 ,0 ,\n", 0, {0, 0, 2.5f}, true},  // z stays but is flagged
      {"0.0 ,0.0 ,3.0 ,0.0 ,0.0 ,0.0 ,0 ,0 ,\n", 0, {0, 0, 3}, false},
  };
  for (const Case& c : cases) {
    OpenedCity city{currentCity(c.line, 1)};
    ASSERT_TRUE(city.ok);
    const Instance& t = city.repo.model.document().module[0].instances.at(0);
    // Orientation is held in radians; 57.29578 is degrees per radian.
    EXPECT_NEAR(t.orientation[2] * 57.29578f, c.degrees, 1e-4) << c.line;
    EXPECT_EQ(t.location, c.location) << c.line;
    EXPECT_EQ(city.repo.model.status.documentModified, c.modified) << c.line;
  }
}

TEST(ReadCity, OlderSectionsAndTheirMessages) {
  // 2.31: no model ID in the file, and a grid of 278 x 278 cells with two extra numbers each.
  std::string old =
      "CTY\n2.310000 ,\n1 ,\nmeshes\\hull.wld\n 1 ,\n0.0 ,0.0 ,0.0 ,0.0 ,0.0 ,0.0 ,0 ,0 ,ab ,cd "
      ",\n 0 ,\nRTS\n"
      "0 ,\n" +
      grid(278, "2 ,30 ,9 ,9 ,") + "3 ,\nAlpha\nUNUSED\nGamma\n";
  // Besides the larger grid, the instance line carries the two extra fields ab and cd, and the
  // names section has only three lines.
  OpenedCity city{old};
  ASSERT_TRUE(city.ok);
  const Model& model = city.repo.model;
  ASSERT_FALSE(city.repo.ui.boxes.empty());
  EXPECT_EQ(city.repo.ui.boxes[1].text, "This CTY doesn't have a model ID set!");
  EXPECT_EQ(city.repo.ui.boxes[1].caption, "Skew Matrix Calculation");
  // The old grid ends up in the 676 cells of the current one. Its last cell, 25 * 26 + 25 = 675,
  // keeps turn 2, and piece 30 reads as 0.
  EXPECT_EQ(model.document().rtspsGrid[25 * 26 + 25].turn, 2);
  EXPECT_EQ(model.document().rtspsGrid[25 * 26 + 25].piece, 0);  // a retired piece
  // UNUSED in capitals reads as an empty name, just as the current file's lowercase unused does.
  EXPECT_EQ(model.document().buildingNames[1], "");
  EXPECT_EQ(model.document().buildingNames[2], "Gamma");
  EXPECT_EQ(model.document().wldfiles, 2);
}

// A version below 2 gets the upgrade notice and then a second box, the read returns false, and no
// module is loaded.
TEST(ReadCity, OlderThanTwoIsRefused) {
  OpenedCity city{"CTY\n1.900000 ,\n"};
  EXPECT_FALSE(city.ok);
  ASSERT_EQ(city.repo.ui.boxes.size(), 2u);
  EXPECT_EQ(city.repo.ui.boxes[0].text,
            "This file was last saved using CALVORAN v1.90...\n\nThe file will automatically be "
            "updated to v2.51 at this time...");
  EXPECT_EQ(city.repo.ui.boxes[1].text, "Unsupported 2452");
  EXPECT_EQ(city.repo.model.document().wldfiles, 0);
}

TEST(ReadCity, WithoutItsSectionStillGetsItsGroundGrid) {
  const std::string lights =
      "CTY\n2.510000 ,\n1 ,\nmeshes\\hull.wld\n 1 ,\n0.0 ,0.0 ,0.0 ,0.0 ,0.0 ,0.0 ,0 ,0 ,\n 0 ,\n";
  // Ending where the section begins, the file was cut; another word says it has none.
  for (const std::string& text : {lights, lights + "NONE\n"}) {
    OpenedCity city{text};
    ASSERT_TRUE(city.ok);
    ASSERT_EQ(city.repo.model.document().wldfiles, 2);
    EXPECT_EQ(city.repo.model.document().module[0].filename, "meshes\\hull.wld");
    EXPECT_EQ(city.repo.model.document().module[1].polygons.size(), 676u);
    // Only the text that stops where the section begins is noted as lost content. The NONE word
    // reads without a note, and both still get the 676-polygon grid module.
    EXPECT_EQ(contentLostOnLoad(city.repo.model),
              text == lights ? std::vector<std::string>{"c.cty: ends early: before its RTS section"}
                             : std::vector<std::string>{});
  }
}

// Reads texts as the city "c.cty" of a repository in memory holding hull.wld.
struct MemoryCity : testing::MemoryRepo {
  // The city text names meshes\hull.wld, so the mesh is stored under that name once for all reads.
  MemoryCity() { put("meshes\\hull.wld", testing::triangleWld()); }
  bool read(std::string_view text) {
    put("c.cty", text);
    // Only the boxes are cleared between reads, so each check of boxes sees the current read
    // alone.
    repo.ui.boxes.clear();
    testing::arranged(repo.model).kind = DocumentKind::ctyfile;
    testing::arranged(repo.model).documentPath = "c.cty";
    return testing::readAssemblyInPlace(session);
  }
};

// Whatever the cut, the file is reported and noted as ending early, or it reads as the whole
// file.
TEST(ReadCity, EveryCutOfAFileIsReportedOrReadsWhole) {
  MemoryCity c;
  const std::string whole = currentCity("0.0 ,0.0 ,0.0 ,0.0 ,0.0 ,0.0 ,3 ,2 ,\n", 1);
  ASSERT_TRUE(c.read(whole));
  ASSERT_TRUE(c.repo.ui.boxes.empty());
  // Each prefix is compared with this reformatted whole rather than with the LF input text,
  // because the writer ends lines with CRLF.
  const std::string expected = formatAssembly(c.repo.model, false).bytes;
  for (std::size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    // One MemoryCity serves every prefix; each call replaces c.cty and resets kind and path before
    // reading.
    if (!c.read(std::string_view{whole}.substr(0, n))) {
      // Cut before the version's first digit, it is version 0: older than a city can be.
      ASSERT_LE(n, 4u);
      continue;
    }
    // A note means the cut lost content. Its detail starts with ends early: and the last box shown
    // carries the cut-short caption.
    if (const ShortFile* note = c.note("c.cty")) {
      ASSERT_EQ(note->detail.rfind("ends early: ", 0), 0u) << note->detail;
      ASSERT_EQ(c.repo.ui.boxes.back().caption, "File cut short!");
    } else {
      // Without a note, the prefix must hold everything that gets written: the model formats to
      // the whole file's bytes and no box was shown.
      ASSERT_EQ(formatAssembly(c.repo.model, false).bytes, expected);
      ASSERT_TRUE(c.repo.ui.boxes.empty()) << c.repo.ui.boxes[0].text;
    }
  }
}

TEST(ReadCity, ACutSaysWhichRecordsItLost) {
  const std::string whole = currentCity("0.0 ,0.0 ,0.0 ,0.0 ,0.0 ,0.0 ,3 ,2 ,\n", 1);
  // Cuts the file at the first occurrence of text plus more characters. For example, upTo("RTS",
  // 2) keeps RT and stops inside the section word.
  auto upTo = [&](std::string_view text, std::size_t more) {
    return whole.substr(0, whole.find(text) + more);
  };
  // The RTS line RTS\n 1 ,-16 ,\n is 14 characters, so grid is the offset of the first cell.
  const std::size_t grid = whole.find("RTS\n 1 ,-16 ,\n") + 14;
  // Each case is a prefix, the note detail it must produce, and how many street nodes survive. In
  // the grid case, a cell 1 ,5 , is 6 characters and a row is 26 cells plus a newline. So grid +
  // 27 * 6 + 1 ends after 27 whole cells, and + 3 stops inside the 28th, after its turn.
  const struct {
    std::string text;
    const char* detail;
    std::size_t nodes;
  } cases[] = {
      {upTo("RTS", 2), "ends early: before its RTS section", 0},
      {whole.substr(0, grid + 27 * 6 + 1 + 3), "ends early: 27 of 676 ground-grid cells", 0},
      {upTo("Depot", 2), "ends early: 2 of 255 building names", 0},
      {upTo("0.500000, 0.250000, 2", 10), "ends early: 2 of 3 street nodes", 2},
      {upTo("0.500000, 0.250000, 5", 10), "ends early: 0 of 1 linked street nodes", 3},
  };
  // A fresh MemoryCity per case keeps each note and node count to that cut alone.
  for (const auto& t : cases) {
    SCOPED_TRACE(t.detail);
    MemoryCity c;
    ASSERT_TRUE(c.read(t.text));
    ASSERT_NE(c.note("c.cty"), nullptr);
    EXPECT_EQ(c.note("c.cty")->detail, t.detail);
    EXPECT_EQ(c.repo.model.document().streetNodes.nodes.size(), t.nodes);
    EXPECT_FALSE(c.shown("Neighbour doesn't exist"));  // a link cut short is not looked for
  }
}

// The file places the city's instances relative to its ground grid; the open document stays where
// it is, and the file reads back to the same bytes.
TEST(WriteCity, SavingWritesTheCityFromItsGroundGridAndRoundTrips) {
  OpenedCity city{currentCity(
      "10.0 ,20.0 ,0.0 ,0.0 ,0.0 ,0.0 ,3 ,2 ,\n12.0 ,21.0 ,1.0 ,0.0 ,0.0 ,0.0 ,0 ,4 ,\n", 2)};
  ASSERT_TRUE(city.ok);
  Model& model = city.repo.model;
  // Moving the ground grid's instance to (10, 5) makes saved positions relative to it. 10, 20 is
  // written as 0, 15 and 12, 21 as 2, 16, while the open model keeps 10, 20.
  testing::arranged(model).module[1].instances[0].location = {10, 5, 0};
  model.status.documentModified = true;
  ASSERT_TRUE(writeAssembly(city.repo.session, true, false));
  EXPECT_EQ(model.document().module[0].instances[0].location, (std::array<float, 3>{10, 20, 0}));
  EXPECT_EQ(model.document().module[1].instances[0].location, (std::array<float, 3>{10, 5, 0}));
  EXPECT_FALSE(model.status.documentModified);
  const std::string first = city.repo.read("c.cty");
  EXPECT_EQ(first.substr(0, first.find("RTS")),
            "CTY\r\n2.510000 ,\r\n1 ,\r\nmeshes\\hull.wld\r\n 2 ,\r\n"
            "0.000000 ,15.000000 ,0.000000 ,0.000000 ,0.000000 ,0.000000 ,3 ,2 ,\r\n"
            "2.000000 ,16.000000 ,1.000000 ,0.000000 ,0.000000 ,0.000000 ,0 ,4 ,\r\n 0 ,\r\n");
  // The grid follows the RTS line as turn and piece pairs, 1 ,5 , per cell.
  EXPECT_NE(first.find("RTS\r\n 1 ,-16 ,\r\n1 ,5 ,1 ,5 ,"), std::string::npos);
  // Empty name slots are written as Unused, including the one read from lowercase unused.
  EXPECT_NE(first.find("\r\nTown hall\r\nUnused\r\nDepot\r\nUnused\r\n"), std::string::npos);
  model.status.documentModified = true;
  // A second save of the same model must not subtract the grid position again.
  ASSERT_TRUE(writeAssembly(city.repo.session, true, false));
  EXPECT_EQ(city.repo.read("c.cty"), first) << "saved again, the city is not moved twice";

  // Reading the saved file and saving again gives the same bytes, street nodes included.
  ASSERT_TRUE(testing::readAssemblyInPlace(city.repo.session));
  EXPECT_EQ(model.document().streetNodes.nodes.size(), 3u);
  model.status.documentModified = true;
  ASSERT_TRUE(writeAssembly(city.repo.session, true, false));
  EXPECT_EQ(city.repo.read("c.cty"), first);
}

}  // namespace
}  // namespace tessarim

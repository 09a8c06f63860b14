/*
 * Checks how WLD mesh text becomes a Module. parseWld turns a string into a Module, with optional
 * WldParseNotes and message boxes, while loadWldModule and readWldInPlace first fetch the text
 * through a repository session. Fixture files of each older version must upgrade in memory to the
 * current one. Short hand-written strings pin the order of records in the current layout: version,
 * vertex count and vertices, polygon count, a header line, polygons, map names, then component
 * type and fields. A truncated text must either read as the whole file or carry an "ends early"
 * note and a "File cut short!" box, and every box lands in repo.ui.boxes for the asserts.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "editor/editor.hpp"
#include "editor/lifecycle.hpp"
#include "formats/file_io.hpp"
#include "formats/text_writer.hpp"
#include "formats/wld.hpp"
#include "support/arranged.hpp"
#include "support/memory_repo.hpp"
#include "support/reading.hpp"
#include "support/temp_repo.hpp"

namespace tessarim {
namespace {

using testing::TempRepo;

// Returns the whole fixture as raw bytes. Binary mode keeps line ends as stored, and a file that
// cannot be opened leaves the stream failed, so the result is empty.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string{TESSARIM_FIXTURES} + "/wld/" + name, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

// One row of the version table: the fixture to parse, whether the city option is passed, and what
// the upgraded Module must hold afterwards.
struct VersionCase {
  const char* file;
  bool city;
  // Expected canvasWidth, canvasHeight, canvasWidth2 and canvasHeight2, in that order, matching
  // the array built in the test.
  std::array<std::int32_t, 4> canvas;
  std::int16_t sortKey;
  std::uint8_t baseHidden;
  std::int16_t scaleClass;
  std::uint8_t newScaleFamily;
  std::array<float, 4> colour;
  // Expected first corner of the second texel set. The rows for v226 and older expect {0, 0}.
  Texel secondSetCorner0;
  // The table expects -1 for texelAngle from v220 down, and for texelAngle2 from v226 down.
  float texelAngle, texelAngle2;
  std::uint8_t smooth;
  std::array<const char*, 9> maps;  // slot order
  std::int32_t componentType;
};

// Each channel is a byte divided by 255 with alpha 1, since colours read from a file come back
// opaque.
constexpr std::array<float, 4> rgb336699{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1};

// Runs the same checks once for every VersionCase row given to INSTANTIATE_TEST_SUITE_P.
class WldVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(WldVersions, OlderVersionsUpgradeInMemory) {
  const VersionCase& t = GetParam();
  TempRepo repo;
  Module m;
  WldParseNotes notes;
  // A non-empty preset makes the check below prove that parseWld wrote an empty string, rather
  // than leaving the field untouched.
  notes.endsEarly = "unset";
  // The third option is the city flag. The two v220 rows show that the same file can read
  // differently with it.
  ASSERT_EQ(parseWld(fixture(t.file), m, repo.session.reads(), repo.repository,
                     {false, false, t.city}, &notes),
            WldParseResult::ok);
  // Upgrading is silent here: parseWld raises no box for an older version, unlike the interactive
  // open tested further down.
  EXPECT_TRUE(repo.ui.boxes.empty());
  EXPECT_EQ(notes.endsEarly, "");  // every version's file is whole
  EXPECT_FALSE(notes.mended);
  // Every row ends at wldVersion, whatever version the fixture was saved in.
  EXPECT_EQ(m.version, wldVersion);
  EXPECT_EQ((std::array{m.canvasWidth, m.canvasHeight, m.canvasWidth2, m.canvasHeight2}), t.canvas);
  EXPECT_EQ(m.sortKey, t.sortKey);
  EXPECT_EQ(m.baseHidden, t.baseHidden);
  EXPECT_EQ(m.scaleClass, t.scaleClass);
  EXPECT_EQ(m.newScaleFamily, t.newScaleFamily);
  // All fixtures hold one triangle on three vertices. ASSERT stops the row before the polygon
  // checks could index into an empty list.
  ASSERT_EQ(m.vertices.size(), 3u);
  ASSERT_EQ(m.polygons.size(), 1u);
  const Polygon& p = m.polygons[0];
  EXPECT_EQ(p.sides, 3);
  EXPECT_EQ(p.vertexIndex[2], 2);
  EXPECT_EQ(p.colour, t.colour);
  EXPECT_EQ(p.texels2[0].u, t.secondSetCorner0.u);
  EXPECT_EQ(p.texels2[0].v, t.secondSetCorner0.v);
  EXPECT_EQ(p.texelAngle, t.texelAngle);
  EXPECT_EQ(p.texelAngle2, t.texelAngle2);
  EXPECT_EQ(p.smooth, t.smooth);
  // Compares all mapSlotCount slots and tags each failure with its slot number.
  for (int slot = 0; slot < mapSlotCount; ++slot)
    EXPECT_EQ(m.maps[slot], t.maps[slot]) << "slot " << slot;
  EXPECT_EQ(m.componentType, t.componentType);
}

// Expected colour for the v150 and v000 rows.
constexpr std::array<float, 4> black{0, 0, 0, 1};
// Nine empty names, one per map slot, for rows that expect every slot empty. The macro is used
// inside braces.
#define NO_MAPS "", "", "", "", "", "", "", "", ""

// Rows run newest to oldest. v220 appears twice: with the city option its scaleClass becomes 2
// instead of 0. Only v232 expects a component type (6) and newScaleFamily 1. v223 and v000 are the
// rows expecting baseHidden 0.
INSTANTIATE_TEST_SUITE_P(
    Table, WldVersions,
    ::testing::Values(VersionCase{"v232.wld",
                                  false,
                                  {1024, 512, 256, 128},
                                  7,
                                  1,
                                  9,
                                  1,
                                  rgb336699,
                                  {0.7f, 0.8f},
                                  0.25f,
                                  0.5f,
                                  1,
                                  {"textures\\hull-base.png", "textures\\hull-overlay.png", "", "",
                                   "", "", "", "textures\\hull-detail.png", ""},
                                  6},
                      VersionCase{"v230.wld",
                                  false,
                                  {1024, 512, 256, 128},
                                  7,
                                  1,
                                  9,
                                  0,
                                  rgb336699,
                                  {0.7f, 0.8f},
                                  0.25f,
                                  0.5f,
                                  0,
                                  {"a.png", "c.png", "b.png", "d.png", "e.png", "f.png", "g.png",
                                   "h.png", ""},
                                  0},
                      VersionCase{"v226.wld",
                                  false,
                                  {1024, 512, 2048, 2048},
                                  7,
                                  1,
                                  9,
                                  0,
                                  rgb336699,
                                  {0, 0},
                                  0.25f,
                                  -1,
                                  1,
                                  {"base.png", "overlay.png", "light.png", "height.png", "vis.png",
                                   "refl.png", "grime.png", "", ""},
                                  0},
                      VersionCase{"v223.wld",
                                  false,
                                  {1024, 512, 2048, 2048},
                                  7,
                                  0,
                                  9,
                                  0,
                                  rgb336699,
                                  {0, 0},
                                  0.25f,
                                  -1,
                                  0,
                                  {"base.png", "", "light.png", "", "", "", "", "", ""},
                                  0},
                      VersionCase{"v220.wld",
                                  false,
                                  {1024, 512, 2048, 2048},
                                  7,
                                  1,
                                  0,
                                  0,
                                  rgb336699,
                                  {0, 0},
                                  -1,
                                  -1,
                                  0,
                                  {"base.png", "", "light.png", "", "", "", "", "", ""},
                                  0},
                      VersionCase{"v220.wld",
                                  true,
                                  {1024, 512, 2048, 2048},
                                  7,
                                  1,
                                  2,
                                  0,
                                  rgb336699,
                                  {0, 0},
                                  -1,
                                  -1,
                                  0,
                                  {"base.png", "", "light.png", "", "", "", "", "", ""},
                                  0},
                      VersionCase{"v215.wld",
                                  false,
                                  {2048, 2048, 2048, 2048},
                                  7,
                                  1,
                                  0,
                                  0,
                                  rgb336699,
                                  {0, 0},
                                  -1,
                                  -1,
                                  1,
                                  {"base.png", "", "", "", "", "", "", "", ""},
                                  0},
                      VersionCase{"v150.wld",
                                  false,
                                  {2048, 2048, 2048, 2048},
                                  7,
                                  1,
                                  0,
                                  0,
                                  black,
                                  {0, 0},
                                  -1,
                                  -1,
                                  1,
                                  {NO_MAPS},
                                  0},
                      VersionCase{"v000.wld",
                                  false,
                                  {2048, 2048, 2048, 2048},
                                  0,
                                  0,
                                  0,
                                  0,
                                  black,
                                  {0, 0},
                                  -1,
                                  -1,
                                  0,
                                  {NO_MAPS},
                                  0}));

// The v232 fixture is a component module: its component fields fill ComponentSpec, and a model the
// file leaves empty reads as an empty string.
TEST(WldReader, ReadsTheComponentSpecOfAComponentModule) {
  TempRepo repo;
  Module m;
  // Default options, so the component is read rather than skipped.
  parseWld(fixture("v232.wld"), m, repo.session.reads(), repo.repository, {});
  const ComponentSpec& c = m.component;
  EXPECT_EQ(c.kind, 3);
  EXPECT_EQ(c.serviceLife, 100);
  EXPECT_EQ(c.cycleHit, 2.5f);
  EXPECT_EQ(c.hitPointsPhysical, 40);
  EXPECT_EQ(c.hitPointsEnergy, 50);
  EXPECT_EQ(c.cost, 999.99f);
  EXPECT_EQ(c.maxCapacity, 12);
  EXPECT_EQ(c.make, "Acme");
  EXPECT_EQ(c.model, "");
  EXPECT_EQ(c.descriptor, "Main bus relay");
}

// With the first option set, the v232 fixture, whose component type is 6, stops with
// componentSkipped, while the v230 fixture, type 0, still parses as ok.
TEST(WldReader, SkippingComponentModulesStopsAtTheSystem) {
  TempRepo repo;
  Module m;
  EXPECT_EQ(
      parseWld(fixture("v232.wld"), m, repo.session.reads(), repo.repository, {true, false, false}),
      WldParseResult::componentSkipped);
  EXPECT_EQ(
      parseWld(fixture("v230.wld"), m, repo.session.reads(), repo.repository, {true, false, false}),
      WldParseResult::ok);
}

// Version 2.28 has its own component layout: the type (2) is followed by eleven numbers, kind
// first. The eighth, ninth and tenth land in pickup, minTemperature and maxTemperature, the
// eleventh in maxCapacity, and dropout and loadDraw, which this layout lacks, stay 0.
TEST(WldReader, ComponentLineOfVersion228HasElevenNumbers) {
  TempRepo repo;
  Module m;
  std::string text =
      "2.28 \n0 ,\n0 ,\nunused\nunused\nunused\nunused\nunused\nunused\nunused\n"
      "2 ,\n1 ,10.0 ,2.0 ,3 ,4 ,5.0 ,6.0 ,7.0 ,8.0 ,9.0 ,10.5 ,\nMake\nModel\nunused\n";
  parseWld(text, m, repo.session.reads(), repo.repository, {});
  EXPECT_EQ(m.componentType, 2);
  EXPECT_EQ(m.component.pickup, 7);
  EXPECT_EQ(m.component.dropout, 0);
  EXPECT_EQ(m.component.loadDraw, 0);
  EXPECT_EQ(m.component.minTemperature, 8);
  EXPECT_EQ(m.component.maxTemperature, 9);
  EXPECT_EQ(m.component.maxCapacity, 10.5f);
  EXPECT_EQ(m.component.model, "Model");
}

// In file order the eighth name is the detail map and the ninth the control map, as the writer
// lays them out. Here the detail line is unused, so ctl.png is removed, notes.mended is set and
// one Heads-up box explains it.
TEST(WldReader, DetailControlWithoutDetailIsDroppedWithANotice) {
  TempRepo repo;
  Module m;
  std::string text =
      "2.32 \n0 ,\n0 ,\n 1 ,1 ,1 ,1 ,0 ,0 ,1 ,0 ,\n"
      "unused\nunused\nunused\nunused\nunused\nunused\nunused\nunused\nctl.png\n0 ,\n";
  WldParseNotes notes;
  parseWld(text, m, repo.session.reads(), repo.repository, {}, &notes);
  EXPECT_EQ(m.maps[controlfile], "");
  EXPECT_TRUE(notes.mended);
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  EXPECT_EQ(repo.ui.boxes[0].text, "Removed a detail control file with no detail file");
  EXPECT_EQ(repo.ui.boxes[0].caption, "Heads-up!");
}

// A name under the repository folder loses that prefix, and its .dds extension becomes .png.
TEST(WldReader, MapNamesAreMadeRepositoryRelative) {
  TempRepo repo;
  repo.repository = makeRepositoryFolder("C:\\Assets\\");
  Module m;
  // Version 2.17 has a four-number header line, and the texture name follows it.
  parseWld("2.17 \n0 ,\n0 ,\n 1 ,1 ,1 ,1 ,\nC:\\Assets\\tex\\hull.dds\n", m, repo.session.reads(),
           repo.repository, {});
  EXPECT_EQ(m.maps[textfile], "tex\\hull.png");
}

TEST(WldReader, CentreIsTheRoundedMeanOrTheCityRectangle) {
  TempRepo repo;
  std::string text =
      "2.32 \n4 ,\n 2.5 ,-2.5 ,1.2 ,\n 2.5 ,-2.5 ,1.2 ,\n 2.5 ,-2.5 ,1.2 ,\n -9.5 ,7.0 ,3 ,\n0 ,\n";
  Module m;
  WldParseNotes mean, city;
  // Four vertices and no polygons. The centre comes back in the notes, not in the Module.
  parseWld(text, m, repo.session.reads(), repo.repository, {false, false, false}, &mean);
  // Mean (-0.5, -0.125, 1.65): halves round away from zero.
  EXPECT_EQ(mean.centre, (std::array<float, 3>{-1, 0, 2}));
  // Same text with the city option: the centre is the middle of the x and y extents. (-9.5 + 2.5)
  // / 2 = -3.5 rounds to -4, (-2.5 + 7.0) / 2 = 2.25 rounds to 2, and z is 0.
  parseWld(text, m, repo.session.reads(), repo.repository, {false, false, true}, &city);
  // Rectangle from the origin: x -9.5..2.5, y -2.5..7.0.
  EXPECT_EQ(city.centre, (std::array<float, 3>{-4, 2, 0}));
}

TEST(WldReader, InvalidPolygonsAreDroppedAndReported) {
  TempRepo repo;
  Module m;
  // Four polygons on three vertices: a five-sided one, a triangle naming vertex 9, a two-sided
  // one, and a valid triangle 2, 1, 0 with smooth 1. The first three are counted together in one
  // Integrity Check box.
  std::string text =
      "2.32 \n3 ,\n 0 ,0 ,0 ,\n 1 ,0 ,0 ,\n 0 ,1 ,0 ,\n4 ,\n 1 ,1 ,1 ,1 ,0 ,0 ,1 ,0 ,\n"
      " 5 , 0 , 1 , 2 , 0 , 1 , ff000000 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 "
      ",0 ,0 ,0 , 0 ,\n"
      " 3 , 0 , 1 , 9 , ff000000 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 , 0 ,\n"
      " 2 , 0 , 1 , ff000000 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 , 0 ,\n"
      " 3 , 2 , 1 , 0 , ff00ff00 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 , 1 ,\n"
      "unused\nunused\nunused\nunused\nunused\nunused\nunused\nunused\nunused\n0 ,\n";
  WldParseNotes notes;
  parseWld(text, m, repo.session.reads(), repo.repository, {}, &notes);
  ASSERT_EQ(m.polygons.size(), 1u);  // the five-sided one was read past, so the last stays in step
  EXPECT_EQ(m.polygons[0].vertexIndex[0], 2);
  EXPECT_EQ(m.polygons[0].smooth, 1);
  // Dropping polygons sets notes.mended, marking that the module no longer matches the file.
  EXPECT_TRUE(notes.mended);
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  EXPECT_EQ(repo.ui.boxes[0].text,
            "Removed 3 polygons that did not have 3 or 4 corners on vertices of the file!");
  EXPECT_EQ(repo.ui.boxes[0].caption, "Integrity Check");
}

TEST(WldReader, HugeCountsInAShortFileDoNotGrowTheModel) {
  TempRepo repo;
  Module m;
  // The vertex count claims two billion, but only one vertex line follows. A capacity under 1000
  // shows that storage was not sized from the count.
  parseWld("2.32 \n2000000000 ,\n 1 ,2 ,3 ,\n", m, repo.session.reads(), repo.repository, {});
  EXPECT_TRUE(m.vertices.empty());  // the one vertex read is unused
  EXPECT_LT(m.vertices.capacity(), 1000u);
  Module p;
  // The same for polygons: the count is huge and the text after the header holds no polygon, so
  // none are kept and nothing large is reserved.
  parseWld("2.32 \n0 ,\n2000000000 ,\n 1 ,1 ,1 ,1 ,0 ,0 ,1 ,0 ,\ngarbage", p, repo.session.reads(),
           repo.repository, {});
  EXPECT_TRUE(p.polygons.empty());
  EXPECT_LT(p.polygons.capacity(), 1000u);
}

// A mesh with a record of every kind: four vertices, six polygons, nine map names and a
// component, each line of it at a place the cuts below can name.
std::string sixPolygonMesh() {
  Module m;
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // Polygon i takes corners i % 4, (i + 1) % 4 and (i + 2) % 4, so polygon 3 uses 3, 0, 1. The
  // fourth index is padding for a triangle, and smooth alternates 0, 1.
  for (int i = 0; i < 6; ++i) {
    Polygon p;
    p.sides = 3;
    p.vertexIndex = {static_cast<std::uint32_t>(i % 4), static_cast<std::uint32_t>((i + 1) % 4),
                     static_cast<std::uint32_t>((i + 2) % 4), 0};
    p.colour = {1, 1, 1, 1};
    p.texelAngle = p.texelAngle2 = -1;
    p.smooth = static_cast<std::uint8_t>(i & 1);
    m.polygons.push_back(p);
  }
  // Slot n is named tex\m<n>.png, so heightfile, slot 3, is tex\m3.png, which the cut test checks.
  for (int slot = 0; slot < mapSlotCount; ++slot) m.maps[slot] = formatText("tex\\m%i.png", slot);
  m.componentType = 2;
  m.component.kind = 1;
  m.component.maxCapacity = 12.5f;
  m.component.make = "Acme";
  m.component.model = "Mk 2";
  m.component.descriptor = "Bilge pump";
  return formatWld(m);
}

// The first `lines` lines of text and `more` bytes of the next.
std::string cut(const std::string& text, int lines, std::size_t more = 0) {
  // Each pass moves at just past the next '\n', so cut(text, 2, 3) on "a\nb\ncdef" keeps
  // "a\nb\ncde". The caller must not ask for more lines than the text has line ends.
  std::size_t at = 0;
  for (int i = 0; i < lines; ++i) at = text.find('\n', at) + 1;
  return text.substr(0, at + more);
}

// A module read from memory, so that a file can be cut at every byte cheaply.
struct MemoryMesh : testing::MemoryRepo {
  // The key under which load stores the text and which the module's filename names, so note()
  // finds the same entry.
  const std::string name = "meshes\\hull.wld";

  // Stores the text, starts from an empty Module named after it and runs the full load. The
  // repository's note for the name outlives each call, which lets a later whole read be seen to
  // clear it.
  WldLoad load(std::string_view text, Module& m) {
    put(name, text);
    m = Module{};
    m.filename = name;
    ModuleStatus status;
    return loadWldModule(session, m, status, {});
  }
  // The short-file note kept for this name, or null when none is held.
  const ShortFile* note() const { return MemoryRepo::note(name); }
};

// Whatever the cut, the file is reported and noted as ending early, or it reads as the whole
// file; the checks every reading needs still hold.
TEST(ReadWld, EveryCutOfAFileIsReportedOrReadsWhole) {
  // Runs over the v232 fixture and the generated six-polygon mesh; both must load whole with no
  // box first.
  for (const std::string& whole : {fixture("v232.wld"), sixPolygonMesh()}) {
    MemoryMesh r;
    Module wholeModule;
    ASSERT_EQ(r.load(whole, wholeModule), WldLoad::ok);
    ASSERT_TRUE(r.repo.ui.boxes.empty());
    // The whole file passed through formatWld. An unnoted cut must format to exactly this, which
    // compares the fixture through the writer rather than byte for byte.
    const std::string expected = formatWld(wholeModule);
    // Every prefix, from empty up to one byte short of the whole text.
    for (std::size_t n = 0; n < whole.size(); ++n) {
      SCOPED_TRACE(n);
      r.repo.ui.boxes.clear();
      Module m;
      const WldLoad load = r.load(std::string_view{whole}.substr(0, n), m);
      // Whatever the cut, every corner of a kept polygon must name a vertex that was kept.
      for (const Polygon& p : m.polygons) {
        for (int c = 0; c < p.sides; ++c) ASSERT_LT(p.vertexIndex[c], m.vertices.size());
      }
      if (n == 0) {  // nothing of the version: not a mesh
        ASSERT_EQ(load, WldLoad::refused);
        continue;
      }
      ASSERT_EQ(load, WldLoad::ok);
      // rfind at position 0 checks that the detail starts with "ends early: ". The last box
      // repeats that detail with the module's name.
      if (const ShortFile* note = r.note()) {
        ASSERT_EQ(note->detail.rfind("ends early: ", 0), 0u) << note->detail;
        ASSERT_FALSE(r.repo.ui.boxes.empty());
        EXPECT_EQ(r.repo.ui.boxes.back().caption, "File cut short!");
        EXPECT_EQ(r.repo.ui.boxes.back().text,
                  "This file " + note->detail +
                      "...\n\nmeshes\\hull.wld\n\nOnly what it holds was read.");
      } else {
        // No note: the cut must read to the same module as the whole text, with no box raised.
        ASSERT_EQ(formatWld(m), expected);
        ASSERT_TRUE(r.repo.ui.boxes.empty()) << r.repo.ui.boxes[0].text;
      }
    }
    // Read again whole, the file's note goes.
    Module m;
    ASSERT_EQ(r.load(whole, m), WldLoad::ok);
    EXPECT_EQ(r.note(), nullptr);
  }
}

TEST(ReadWld, ACutSaysWhichRecordsItLost) {
  const std::string mesh = sixPolygonMesh();
  struct Case {
    std::string text;
    const char* detail;
    // How many vertices and polygons the model keeps. Vertices read before any polygon are dropped
    // as unused, hence 0 for the first two cuts.
    std::size_t vertices, polygons;
  } cases[] = {
      {cut(mesh, 3, 5), "ends early: 1 of 4 vertices", 0, 0},
      {cut(mesh, 7), "ends early: before its polygons", 0, 0},
      {cut(mesh, 11), "ends early: 3 of 6 polygons", 4, 3},
      {cut(mesh, 11, 20), "ends early: 3 of 6 polygons", 4, 3},  // a polygon cut is not kept
      {cut(mesh, 14), "ends early: 0 of 9 map names", 4, 6},
      {cut(mesh, 18, 3), "ends early: 4 of 9 map names", 4, 6},
      {cut(mesh, 24, 10), "ends early: in its component fields", 4, 6},
      {cut(mesh, 27, 4), "ends early: in its component fields", 4, 6},
      // A count no file of its size can hold.
      {"2.32 \n2000000000 ,\n 1 ,2 ,3 ,\n", "ends early: 1 of 2000000000 vertices", 0, 0},
  };
  // Each cut must still load as ok, with a note whose detail names what was lost.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail);
    MemoryMesh r;
    Module m;
    ASSERT_EQ(r.load(c.text, m), WldLoad::ok);
    ASSERT_NE(r.note(), nullptr);
    EXPECT_EQ(r.note()->detail, c.detail);
    EXPECT_EQ(m.vertices.size(), c.vertices);
    EXPECT_EQ(m.polygons.size(), c.polygons);
  }
  // A name the file ends inside is no name: the names before it stay.
  MemoryMesh r;
  Module m;
  // Three bytes into the fifth name; the four names before it stay.
  r.load(cut(mesh, 18, 3), m);
  EXPECT_EQ(m.maps[heightfile], "tex\\m3.png");  // the fourth name of the file
  EXPECT_EQ(m.maps[visibilityfile], "");
  // Four bytes into the descriptor, after the model line has ended.
  r.load(cut(mesh, 27, 4), m);
  EXPECT_EQ(m.component.model, "Mk 2");
  EXPECT_EQ(m.component.descriptor, "");
}

TEST(WldReader, ALastLineEndIsNeededOnlyAfterAName) {
  // The comma closes a number, so nothing can be missing after it; a name may go on past a cut.
  const std::string mesh = sixPolygonMesh();
  // Oldest layout: the polygon line is sides, corner indices and colour. This text stops right
  // after that colour's comma with no line end, yet nothing is noted missing.
  const std::string closedByComma =
      "0.00 \n3 ,\n 0 ,0 ,0 ,\n 1 ,0 ,0 ,\n 0 ,1 ,0 ,\n1 ,\n 3 , 0 , 1 , 2 , 12345 ,";
  const std::string name = mesh.substr(0, mesh.size() - 2);  // the descriptor, without "\r\n"
  // One notes object serves both parses. The preset lets the first check prove that parseWld
  // cleared it, and the last check that the second parse rewrote it.
  WldParseNotes notes;
  notes.endsEarly = "unset";
  TempRepo repo;
  Module m;
  EXPECT_EQ(parseWld(closedByComma, m, repo.session.reads(), repo.repository, {}, &notes),
            WldParseResult::ok);
  EXPECT_EQ(notes.endsEarly, "");
  EXPECT_EQ(m.polygons.size(), 1u);
  EXPECT_EQ(parseWld(name, m, repo.session.reads(), repo.repository, {}, &notes),
            WldParseResult::ok);
  EXPECT_EQ(notes.endsEarly, "ends early: in its component fields");
}

TEST(WldReader, ShortLinesLeaveDefaults) {
  TempRepo repo;
  Module m;
  // The header stops after the canvas: the rest keep their defaults, the polygons still read.
  parseWld(
      "2.32 \n3 ,\n 0 ,0 ,0 ,\n 1 ,0 ,0 ,\n 0 ,1 ,0 ,\n1 ,\n 640 ,480 ;\n 3 , 0 , 1 , 2 , ff000000 "
      ",\n",
      m, repo.session.reads(), repo.repository, {});
  // The two numbers before the ';' are read.
  EXPECT_EQ(m.canvasWidth, 640);
  EXPECT_EQ(m.canvasHeight, 480);
  // The third canvas value is never read, so the Module default stays; the older rows of the
  // version table expect the same 2048.
  EXPECT_EQ(m.canvasWidth2, 2048);
  EXPECT_EQ(m.scaleClass, 1);        // the default before the header
  EXPECT_EQ(m.polygons.size(), 0u);  // the ';' stops every later number: no polygon has corners
}

TEST(WldReader, AFileThatDoesNotBeginWithAVersionIsNotAMesh) {
  TempRepo repo;
  // The version written in UTF-16 with a byte-order mark. The length 8 keeps its embedded zero
  // bytes, which would otherwise end the literal at the first one.
  const std::string utf16 = std::string{"\xFF\xFE"} + std::string("2\0.\0003\0002\0", 8);
  // An input and the full text of the box it must raise.
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"", "This file does not appear to be a valid WLD file...\n\nmeshes\\x.wld"},
      {utf16, "This file does not appear to be a valid WLD file...\n\nmeshes\\x.wld"},
      {"CTY\n2.510000 ,\n", "This file does not appear to be a valid WLD file...\n\nmeshes\\x.wld"},
      {"nan \n3 ,\n", "This file does not appear to be a valid WLD file...\n\nmeshes\\x.wld"},
      // Numbers no float holds are no versions either.
      {"1e308 \n3 ,\n", "This file does not appear to be a valid WLD file...\n\nmeshes\\x.wld"},
      {"-inf \n3 ,\n", "This file does not appear to be a valid WLD file...\n\nmeshes\\x.wld"},
      {std::string(100000, '\0'),
       "This file cannot be read: it holds a run of 256 zero bytes on line 1, which no file of "
       "this kind "
       "holds...\n\nmeshes\\x.wld"},
  };
  // Each case gets a fresh box list and the same filename, so every message ends with
  // meshes\x.wld. Each must return notWld with exactly one Incompatible file! box.
  for (const Case& c : cases) {
    repo.ui.boxes.clear();
    Module m;
    m.filename = "meshes\\x.wld";
    EXPECT_EQ(parseWld(c.text, m, repo.session.reads(), repo.repository, {}),
              WldParseResult::notWld);
    ASSERT_EQ(repo.ui.boxes.size(), 1u);
    EXPECT_EQ(repo.ui.boxes[0].text, c.message);
    EXPECT_EQ(repo.ui.boxes[0].caption, "Incompatible file!");
  }
  // A version of 0 or below is the oldest layout, still a mesh.
  Module oldest;
  // No vertices and no polygons are enough for the oldest layout to parse as ok.
  EXPECT_EQ(parseWld("0.00 \n0 ,\n0 ,\n", oldest, repo.session.reads(), repo.repository, {}),
            WldParseResult::ok);
}

TEST(WldReader, MapNamesLeadingOutOfTheRepositoryAreKeptButNotFollowed) {
  TempRepo repo;
  Module m;
  m.filename = "meshes\\hull.wld";
  // The header's eight numbers come before nine names. The first name climbs out of the repository
  // with ..\, the second stays inside it, and the third is an absolute path with forward slashes.
  const std::string text =
      "2.32 \n0 ,\n0 ,\n 2048 ,2048 ,2048 ,2048 ,0 ,0 ,1 ,0 ,\n"
      "..\\..\\etc\\base.dds\nmaps\\light.dds\n/etc/overlay.dds\nunused\nunused\nunused\n"
      "unused\nunused\nunused\n0 ,\n";
  WldParseNotes notes;
  ASSERT_EQ(parseWld(text, m, repo.session.reads(), repo.repository, {}, &notes),
            WldParseResult::ok);
  // Kept as written, except for the .png extension.
  EXPECT_EQ(m.maps[textfile], "..\\..\\etc\\base.png");
  // The forward slashes become backslashes.
  EXPECT_EQ(m.maps[overlayfile], "\\etc\\overlay.png");
  EXPECT_FALSE(notes.mended);  // nothing to save: the names stay as the file has them
  // One box, listing only the two names that leave the folder.
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  EXPECT_EQ(repo.ui.boxes[0].caption, "Heads-up!");
  EXPECT_EQ(
      repo.ui.boxes[0].text,
      "meshes\\hull.wld names map files outside the repository folder:\n\n..\\..\\etc\\base.png\n"
      "\\etc\\overlay.png\nThey are kept in the file but not read.");
}

TEST(ReadWld, AFileLargerThanTheReadWindowReadsAsAWhole) {
  // Many windows' worth of polygons, so the file is read in pieces.
  Module big;
  // 300 vertices. Polygon i uses a = i % 297, so its highest corner, a + 3, is at most 299, the
  // last vertex.
  for (int i = 0; i < 300; ++i)
    big.vertices.push_back({static_cast<float>(i), static_cast<float>(i % 7), 0.5f});
  Polygon p;
  p.sides = 4;
  p.colour = {0.2f, 0.4f, 0.6f, 1};
  // The first corner's texels use all six printed decimals, so a byte lost or doubled at a window
  // boundary would show in the rewritten text.
  p.texels = {Texel{0.123456f, 0.654321f}, Texel{1, 0}, Texel{1, 1}, Texel{0, 1}};
  p.texelAngle = p.texelAngle2 = -1;
  for (int i = 0; i < 120000; ++i) {
    const auto a = static_cast<std::uint16_t>(i % 297);
    p.vertexIndex = {a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 2),
                     static_cast<std::uint16_t>(a + 3)};
    p.smooth = static_cast<std::uint8_t>(i & 1);
    big.polygons.push_back(p);
  }
  big.maps[textfile] = "tex\\big.png";
  const std::string text = formatWld(big);
  // More than two windows long, so the read crosses at least two window boundaries.
  ASSERT_GT(text.size(), 2 * FileWindow::windowSize);

  TempRepo repo;
  repo.write("big.wld", text);
  // Names module 0, so readWldInPlace(session, 0, ...) reads big.wld from the repository.
  testing::arranged(repo.model).module[0].filename = "big.wld";
  ASSERT_TRUE(testing::readWldInPlace(repo.session, 0, {}));
  EXPECT_EQ(repo.model.document().module[0].polygons.size(), 120000u);
  // Nothing lost or doubled where a window ends: written again, it is the file it was read from.
  EXPECT_EQ(formatWld(repo.model.document().module[0]), text);
  EXPECT_EQ(repo.model.document().module[0].maps[textfile], "tex\\big.png");
}

TEST(ReadWld, AMeshPastSixteenBitIndicesKeepsEveryCornerThroughSaveAndLoad) {
  // 265 x 265 = 70,225 vertices: corners past 65,535 once wrapped onto low vertices, and the
  // integrity pass then removed the vertices nothing named any more.
  constexpr std::uint32_t side = 265;
  Module big;
  for (std::uint32_t j = 0; j < side; ++j) {
    for (std::uint32_t i = 0; i < side; ++i)
      big.vertices.push_back({static_cast<float>(i), static_cast<float>(j), 0});
  }
  Polygon p;
  p.sides = 4;
  p.colour = {1, 1, 1, 1};
  p.texelAngle = p.texelAngle2 = -1;
  for (std::uint32_t j = 0; j + 1 < side; ++j) {
    for (std::uint32_t i = 0; i + 1 < side; ++i) {
      // Cell (i, j) has corners m + side + 1, m + 1, m, m + side. For the last cell, i = j = 263,
      // m = 69,958, and the first corner is 70,224, the last vertex.
      const std::uint32_t m = j * side + i;
      p.vertexIndex = {m + side + 1, m + 1, m, m + side};
      big.polygons.push_back(p);
    }
  }
  big.version = 2.32f;
  const std::string text = formatWld(big);

  TempRepo repo;
  repo.write("grid.wld", text);
  Module& m = testing::arranged(repo.model).module[0];
  m.filename = "grid.wld";
  ASSERT_TRUE(testing::readWldInPlace(repo.session, 0, {}));
  // No box is raised: the integrity pass found nothing to drop.
  EXPECT_TRUE(repo.ui.boxes.empty()) << repo.ui.boxes[0].text;
  ASSERT_EQ(m.vertices.size(), big.vertices.size());
  ASSERT_EQ(m.polygons.size(), big.polygons.size());
  EXPECT_EQ(m.polygons.back().vertexIndex, big.polygons.back().vertexIndex);
  EXPECT_EQ(m.polygons.back().vertexIndex[0], side * side - 1);

  // writeWld writes only a module flagged as modified.
  repo.model.status.module[0].modified = true;
  ASSERT_TRUE(writeWld(repo.session, 0));
  // The saved bytes equal the text first read, so indices past 65,535 are printed in full.
  EXPECT_EQ(repo.read("grid.wld"), text);
  ASSERT_TRUE(testing::readWldInPlace(repo.session, 0, {}));
  for (std::size_t i = 0; i < big.polygons.size(); ++i) {
    ASSERT_EQ(m.polygons[i].vertexIndex, big.polygons[i].vertexIndex) << "polygon " << i;
  }
  for (std::size_t i = 0; i < big.vertices.size(); ++i) {
    // Only x and y are compared; every z was built as 0.
    ASSERT_EQ(std::tuple(m.vertices[i].x, m.vertices[i].y),
              std::tuple(big.vertices[i].x, big.vertices[i].y))
        << "vertex " << i;
  }
}

TEST(ReadWld, MissingNameAndMissingFileAreReported) {
  TempRepo repo;
  // Module 0 has no filename yet, so the read fails with a warning quoting the empty name.
  EXPECT_FALSE(testing::readWldInPlace(repo.session, 0, {}));
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  EXPECT_EQ(repo.ui.boxes[0].text, "No file was specified for loading\n\n\"\"");
  EXPECT_EQ(repo.ui.boxes[0].caption, "File not loaded!");
  EXPECT_EQ(repo.ui.boxes[0].icon, MessageIcon::warning);

  // A name with no file behind it. The message gives the full path under the repository root, and
  // the module's filename is cleared.
  testing::arranged(repo.model).module[0].filename = "meshes\\absent.wld";
  EXPECT_FALSE(testing::readWldInPlace(repo.session, 0, {}));
  EXPECT_EQ(repo.ui.boxes[1].text, "Could not find the WLD file or the file is in use...\n\n" +
                                       (repo.root / "meshes/absent.wld").string());
  EXPECT_EQ(repo.model.document().module[0].filename, "");
}

TEST(ReadWld, InteractiveOpenAnnouncesAnOlderVersionAndJoinsTheRecentList) {
  TempRepo repo;
  Editor editor{repo.session};
  // On disk the file is Hull.wld, while the open asks for hull.wld.
  repo.write("meshes/Hull.wld", fixture("v230.wld"));
  // The user's open; names from the studio may differ in case.
  ASSERT_TRUE(testing::readSingleMeshInPlace(editor, "meshes\\hull.wld"));
  // An upgraded module is flagged as modified, which is what makes writeWld save it.
  EXPECT_TRUE(repo.model.status.module[0].modified);
  EXPECT_NE(repo.model.status.module[0].fileTime, 0);
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  EXPECT_EQ(repo.ui.boxes[0].text,
            "This file was last saved using TESSARIM v2.30...\n\nThe file will automatically be "
            "updated to "
            "v2.32 at this time...");
  EXPECT_EQ(repo.ui.boxes[0].caption, "Older file version found!");
  EXPECT_EQ(repo.ui.boxes[0].icon, MessageIcon::warning);
  // The recent list keeps the name as it was asked for, and the same name is stored under
  // MRU\WLD0.
  ASSERT_EQ(editor.recent.wld.entries.size(), 1u);
  EXPECT_EQ(editor.recent.wld.entries[0].name, "meshes\\hull.wld");
  EXPECT_EQ(repo.store.readString(recentKey, "MRU\\WLD0"), "meshes\\hull.wld");
}

TEST(ReadWld, NewerVersionIsRefusedWithoutEndingTheProgram) {
  TempRepo repo;
  // 2.33 is newer than the v2.32 this reader upgrades to.
  repo.write("new.wld", "2.33 \n3 ,\n 0 ,0 ,0 ,\n");
  testing::arranged(repo.model).module[0].filename = "new.wld";
  // Refusal is a false return plus an error box. The test going on past it shows that the program
  // keeps running.
  EXPECT_FALSE(testing::readWldInPlace(repo.session, 0, {}));
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  EXPECT_EQ(repo.ui.boxes[0].text,
            "This file was last saved using TESSARIM v2.33...\n\nYou must download a TESSARIM "
            "v2.33 or higher...");
  EXPECT_EQ(repo.ui.boxes[0].caption, "Newer file version found!");
  EXPECT_EQ(repo.ui.boxes[0].icon, MessageIcon::error);
  // Nothing of the refused file reaches the module.
  EXPECT_TRUE(repo.model.document().module[0].vertices.empty());
}

}  // namespace
}  // namespace tessarim

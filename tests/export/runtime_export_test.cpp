/*
 * Drives exportRuntimeSet end to end. Each test lays out a Model in a TempRepo through
 * testing::arranged and exports into a fresh SceneGeometry. It then checks the ExportResult, the
 * message boxes gathered in repo.ui.boxes, and the bytes of the written files, read at fixed
 * offsets with at<T> and nameAt. The .daw is a 32-bit corner count followed by 68-byte corner
 * records. The .dix is a float radius, a 16-bit module count, then per module a 260-byte name, a
 * float radius, nine 260-byte map names, a 16-bit instance count and 78-byte instance records. The
 * refusal and link cases require a stopped export to leave every file and folder entry as it found
 * it.
 */
#include "export/runtime_export.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "export/normal_map.hpp"
#include "export/runtime_bytes.hpp"
#include "images/png_image.hpp"
#include "support/arranged.hpp"
#include "support/temp_repo.hpp"

namespace tessarim {
namespace {

using testing::at;
using testing::face;
using testing::nameAt;

// Expected positions are raw coordinates times this factor, so the 1000-unit corner below becomes
// 0.34822 km.
constexpr float k1 = 0.00034822f;  // kilometres per unit of scale class 1
constexpr float k8 = 0.0003048f;   // scale class 8

// Corner 1 gets distinct texels in both sets, (1, 0) and (0.75, 0.125), so the .daw test can tell
// which set fills which slot; the fourth entries stay empty because the face has three corners.
Polygon paintedTriangle() {
  Polygon p = face({0, 1, 2});
  p.colour = {1, 0.5f, 0.25f, 0.75f};
  p.texels = {{{0, 0}, {1, 0}, {0, 1}, {}}};
  p.texels2 = {{{0.5f, 0.25f}, {0.75f, 0.125f}, {}, {}}};
  return p;
}

Module& addModule(Model& model, std::string filename, int scaleClass, std::vector<Vertex> vertices,
                  std::vector<Polygon> polygons, int instances = 1) {
  // Takes the slot at the current wldfiles count and bumps the count, so modules are indexed in
  // the order they are added.
  Module& m = testing::arranged(model).module[testing::arranged(model).wldfiles++];
  m.filename = std::move(filename);
  m.scaleClass = static_cast<std::int16_t>(scaleClass);
  // Modules start in the new scale family; the legacy cases below clear this flag on module 0.
  m.newScaleFamily = 1;
  m.vertices = std::move(vertices);
  m.polygons = std::move(polygons);
  m.instances.resize(static_cast<std::size_t>(instances));
  return m;
}

// An assembly of a textured quad placed twice and a triangle whose base map is hidden.
void makeAssembly(Model& model) {
  testing::arranged(model).kind = DocumentKind::asmfile;
  testing::arranged(model).documentPath = "boat.asm";
  // Each placed copy of the quad adds two triangles, so the hull gives four of the five reported
  // primitives and 12 of the 15 .daw corners.
  Module& hull = addModule(model, "hull.wld", 1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                           {face({0, 1, 2, 3})}, 2);
  hull.maps[textfile] = "hull.png";
  hull.maps[overlayfile] = "o.png";
  hull.maps[controlfile] = "c.png";
  Instance& first = hull.instances[0];
  first.location = {100, 200, 300};
  first.orientation = {0.1f, 0.2f, 0.3f};
  // The .dix stores this relative to the location: 110 − 100 = 10 units, read back as 10 * k1.
  first.endLocation = {110, 200, 300};
  first.type = 7;
  first.extendRate = 0.5f;
  first.hingeAxis = {0, 0, 1};
  first.hingeOffset = {10, 0, 0};
  first.hingeAngle = 1.25f;
  hull.instances[1].colourKey = 3;
  // Key 3 picks this scheme colour, and the .dix writes its three low bytes lowest first: 11 22
  // 33.
  testing::arranged(model).schemeColours[3] = 0x00332211;
  Module& fin =
      addModule(model, "fin.wld", 8, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {face({0, 1, 2})});
  fin.maps[textfile] = "fin.png";
  // Hiding the base map empties fin's base-map name in the .dix, although fin.png stays in the
  // model.
  fin.baseHidden = 1;
  testing::arranged(model).lightCount = 1;
}

TEST(CurrentExport, DawRecordHoldsTheVertexInKilometresWithItsColourAsRgba) {
  testing::TempRepo repo;
  Model& model = repo.model;
  testing::arranged(model).documentPath = "tri.wld";
  addModule(model, "tri.wld", 1, {{0, 0, 0}, {1000, 0, 0}, {0, 2000, 0}}, {paintedTriangle()});
  SceneGeometry scene;

  const ExportResult r = exportRuntimeSet(repo.session, scene);
  ASSERT_TRUE(r.written);
  EXPECT_FALSE(r.legacy);
  EXPECT_EQ(r.files, std::vector<std::string>{"tri.daw"});
  EXPECT_TRUE(repo.ui.boxes.empty());  // a single mesh ends without a report
  EXPECT_TRUE(model.status.geometryDirty);

  const std::string daw = repo.read("tri.daw");
  // A 4-byte count plus three 68-byte corner records gives 208 bytes.
  ASSERT_EQ(daw.size(), 4u + 3 * 68);
  EXPECT_EQ(at<std::uint32_t>(daw, 0), 3u);
  // Corner 1, (1000, 0, 0), is the only corner with a nonzero x, so its record at byte 72 checks
  // the kilometre scaling.
  const std::size_t v1 = 4 + 68;  // corner 1
  EXPECT_FLOAT_EQ(at<float>(daw, v1), 1000 * k1);
  EXPECT_EQ(at<float>(daw, v1 + 4), 0.0f);
  EXPECT_EQ(at<float>(daw, v1 + 8), 0.0f);
  EXPECT_EQ(std::tuple(at<float>(daw, v1 + 12), at<float>(daw, v1 + 16)), std::tuple(0.0f, 0.0f));
  EXPECT_FLOAT_EQ(at<float>(daw, v1 + 20), -1);
  // Each channel is multiplied by 255 and rounded to nearest: 0.5 → 127.5 → 0x80, 0.25 → 63.75 →
  // 0x40, 0.75 → 191.25 → 0xBF.
  EXPECT_EQ(daw.substr(v1 + 24, 4), "\xFF\x80\x40\xBF");  // R G B A
  // Offsets 28 and 36 hold corner 1's entries from texels and texels2, in that order.
  EXPECT_EQ(std::tuple(at<float>(daw, v1 + 28), at<float>(daw, v1 + 32)), std::tuple(1.0f, 0.0f));
  EXPECT_EQ(std::tuple(at<float>(daw, v1 + 36), at<float>(daw, v1 + 40)),
            std::tuple(0.75f, 0.125f));
  // The two three-float groups at 44 and 56 close the record: 12 + 12 + 4 + 8 + 8 + 12 + 12 = 68
  // bytes.
  EXPECT_EQ(std::tuple(at<float>(daw, v1 + 44), at<float>(daw, v1 + 48), at<float>(daw, v1 + 52)),
            std::tuple(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(std::tuple(at<float>(daw, v1 + 56), at<float>(daw, v1 + 60), at<float>(daw, v1 + 64)),
            std::tuple(0.0f, 1.0f, 0.0f));
}

TEST(CurrentExport, DixListsModulesAndInstancesWithTheirDawRanges) {
  testing::TempRepo repo;
  Model& model = repo.model;
  makeAssembly(model);
  SceneGeometry scene;

  const ExportResult r = exportRuntimeSet(repo.session, scene);
  ASSERT_TRUE(r.written);
  EXPECT_EQ(r.files, (std::vector<std::string>{"boat.daw", "boat.dix"}));
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  // Components counts placed instances (2 hull + 1 fin), and Primitives counts triangles (4 + 1).
  EXPECT_EQ(repo.ui.boxes[0].text,
            "Saved to \"boat.dix\" "
            "with...\n\nComponents:\t3\nPrimitives:\t\t5\nLights:\t\t1\n\nErrors:\n");
  EXPECT_EQ(repo.ui.boxes[0].caption, "Complete!");

  const std::string daw = repo.read("boat.daw");
  // Five triangles times three corners.
  EXPECT_EQ(at<std::uint32_t>(daw, 0), 15u);
  EXPECT_EQ(daw.size(), 4u + 15 * 68);

  const std::string dix = repo.read("boat.dix");
  // 6-byte header + hull record (260 + 4 + 9·260 + 2 + 2·78 = 2762) + fin record (2606 + 78) =
  // 5452.
  ASSERT_EQ(dix.size(), 5452u);
  EXPECT_EQ(at<float>(dix, 0), model.status.encompassingRadius);
  EXPECT_GT(model.status.encompassingRadius, 0.0f);
  EXPECT_EQ(at<std::uint16_t>(dix, 4), 2);
  // Module records begin right after the float radius and the 16-bit count.
  EXPECT_EQ(nameAt(dix, 6), "hull.wld");
  EXPECT_EQ(at<float>(dix, 266), model.status.module[0].boundingRadius);
  EXPECT_EQ(nameAt(dix, 270), "hull.png");
  EXPECT_EQ(nameAt(dix, 530), "o.png");
  EXPECT_EQ(nameAt(dix, 2350), "c.png");
  // Name fields keep their fixed 260 bytes, padded with zeros after the name.
  EXPECT_EQ(dix.substr(2350 + 5, 255), std::string(255, '\0'));
  // Hull's instance count follows its nine map names: 270 + 9·260 = 2610.
  EXPECT_EQ(at<std::uint16_t>(dix, 2610), 2);

  // The first instance, in field order.
  EXPECT_EQ(at<std::uint32_t>(dix, 2612), 0u);
  // Each instance record opens with its first .daw corner (uint32) and its triangle count
  // (uint16); the hull has two triangles.
  EXPECT_EQ(at<std::uint16_t>(dix, 2616), 2);
  EXPECT_FLOAT_EQ(at<float>(dix, 2618), 100 * k1);
  EXPECT_FLOAT_EQ(at<float>(dix, 2626), 300 * k1);
  // Orientation is copied unscaled; its z sits at record offset 26.
  EXPECT_EQ(at<float>(dix, 2638), 0.3f);
  EXPECT_FLOAT_EQ(at<float>(dix, 2642), 10 * k1);
  EXPECT_EQ(dix.substr(2654, 3), "\xFF\xFF\xFF");  // no colour key
  EXPECT_EQ(at<std::uint8_t>(dix, 2657), 7);
  EXPECT_EQ(at<float>(dix, 2658), 0.5f);
  // The hinge axis is unscaled, while the hinge offset after it is scaled like a position.
  EXPECT_EQ(at<float>(dix, 2670), 1.0f);
  EXPECT_FLOAT_EQ(at<float>(dix, 2674), 10 * k1);
  EXPECT_EQ(at<float>(dix, 2686), 1.25f);
  // The second: its triangles follow the first's; the key's scheme colour, lowest byte first.
  EXPECT_EQ(at<std::uint32_t>(dix, 2690), 6u);
  // The second record starts 78 bytes after the first, and its colour key sits at record offset
  // 42.
  EXPECT_EQ(dix.substr(2732, 3), "\x11\x22\x33");

  // The fin: its hidden base map leaves the name empty.
  EXPECT_EQ(nameAt(dix, 2768), "fin.wld");
  EXPECT_EQ(nameAt(dix, 3032), "");
  EXPECT_EQ(at<std::uint16_t>(dix, 5372), 1);
  // Fin's first corner is 12, after the hull's two instances of six corners each.
  EXPECT_EQ(at<std::uint32_t>(dix, 5374), 12u);
  EXPECT_EQ(at<std::uint16_t>(dix, 5378), 1);
}

TEST(CurrentExport, CityDixLeavesOutTheTerrain) {
  testing::TempRepo repo;
  Model& model = repo.model;
  testing::arranged(model).kind = DocumentKind::ctyfile;
  testing::arranged(model).documentPath = "town.cty";
  addModule(model, "house.wld", 1, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {face({0, 1, 2})});
  // The module with no filename is the terrain of the test's name: its corners reach the .daw, but
  // it gets no .dix record.
  addModule(model, "", 2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {face({0, 1, 2})}).newScaleFamily = 0;
  SceneGeometry scene;

  ASSERT_TRUE(exportRuntimeSet(repo.session, scene).written);
  EXPECT_EQ(at<std::uint32_t>(repo.read("town.daw"), 0), 6u);  // the terrain is drawn, so exported
  const std::string dix = repo.read("town.dix");
  EXPECT_EQ(at<std::uint16_t>(dix, 4), 1);
  // Header, one module record with no instances (260 + 4 + 9·260 + 2 = 2606), then the house's
  // single instance.
  EXPECT_EQ(dix.size(), 6u + 2606 + 78);
}

TEST(CurrentExport, NormalMapIsSavedBesideEachHeightMap) {
  testing::TempRepo repo;
  Model& model = repo.model;
  makeAssembly(model);
  testing::arranged(model).module[0].maps[heightfile] = "maps\\h.png";
  // This file is never written, so its normal map fails and is listed under Errors while the rest
  // of the set is still saved.
  testing::arranged(model).module[1].maps[heightfile] = "maps\\missing.png";
  const RgbaImage height{3, 2, {0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255,
                                9, 9, 9, 255, 60,  60,  60,  255, 200, 200, 200, 255}};
  repo.write("maps/h.png", encodePng(height).value());
  SceneGeometry scene;

  const ExportResult r = exportRuntimeSet(repo.session, scene);
  ASSERT_TRUE(r.written);
  // Each normal map is named after its height map with .map appended, keeping the stored
  // backslash.
  EXPECT_EQ(r.files, (std::vector<std::string>{"boat.daw", "maps\\h.png.map", "boat.dix"}));
  const std::optional<RgbaImage> map = decodePng(repo.read("maps/h.png.map"));
  ASSERT_TRUE(map);
  EXPECT_EQ(std::tuple(map->width, map->height), std::tuple(3, 2));
  // The saved map must match computeNormalMap on the same 3×2 pixels exactly.
  EXPECT_EQ(map->pixels, computeNormalMap(height).pixels);
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  EXPECT_EQ(
      repo.ui.boxes[0].text,
      "Saved to \"boat.dix\" with...\n\nComponents:\t3\nPrimitives:\t\t5\nLights:\t\t1\n\nErrors:\n"
      "Normal map not written for \"maps\\missing.png\": No such file or directory\n");
}

TEST(CurrentExport, SceneBeyondTheOldVertexLimitExportsWhole) {
  testing::TempRepo repo;
  Model& model = repo.model;
  testing::arranged(model).documentPath = "grid.wld";
  // 66248 triangles give 198744 corners, past the 65535 that the 16-bit counts in the refusal
  // cases can hold; the current format still writes all of them.
  testing::fillGrid(addModule(model, "grid.wld", 1, {}, {}), 183);
  SceneGeometry scene;

  const ExportResult r = exportRuntimeSet(repo.session, scene);
  ASSERT_TRUE(r.written);
  EXPECT_EQ(r.triangles, 66248);
  const std::string daw = repo.read("grid.daw");
  EXPECT_EQ(at<std::uint32_t>(daw, 0), 198744u);
  EXPECT_EQ(daw.size(), 4u + 198744u * 68);
}

TEST(RuntimeExport, RefusedSetsLeaveEveryFileAsItWas) {
  struct Case {
    const char* name;
    std::function<void(Model&, testing::TempRepo&)> change;
    std::string text;
    std::string caption;
  } cases[] = {
      {"unassigned scale", [](Model& m, auto&) { testing::arranged(m).module[1].scaleClass = 0; },
       "Scale failed 1", "Scale failed"},
      {"legacy unassigned scale",
       [](Model& m, auto&) {
         // Clearing module 0's flag sends the export down the legacy path, and the scale check
         // must still catch module 1.
         testing::arranged(m).module[0].newScaleFamily = 0;
         testing::arranged(m).module[1].scaleClass = 0;
       },
       "Scale failed 1", "Scale failed"},
      {"16-bit instance triangle count",
       [](Model& m, auto&) {
         testing::arranged(m).module[1].filename = "grid.wld";
         testing::arranged(m).module[1].vertices.clear();
         testing::arranged(m).module[1].polygons.clear();
         // One grid instance of 66248 triangles overflows the 16-bit per-instance triangle count.
         testing::fillGrid(testing::arranged(m).module[1], 183);
       },
       "The export was stopped: the triangle count of an instance of \"grid.wld\" is 66248, more "
       "than the 65535 the "
       "file format can hold.\n\nNo file was written.",
       "Export stopped"},
      {"16-bit legacy vertex count",
       [](Model& m, auto&) {
         testing::arranged(m).module[0].newScaleFamily = 0;
         testing::arranged(m).module[1].vertices.clear();
         testing::arranged(m).module[1].polygons.clear();
         testing::fillGrid(testing::arranged(m).module[1], 183);
       },
       "The export was stopped: the vertex count of the DAW file is 198750, more than the 65535 "
       "the file format can "
       "hold.\n\nNo file was written.",
       "Export stopped"},
      {"name longer than its field",
       [](Model& m, auto&) {
         // 260 characters is one past the 259-character limit of the 260-byte name fields.
         testing::arranged(m).module[1].maps[grimefile] = std::string(260, 'g');
       },
       "The export was stopped: the name \"" + std::string(260, 'g') +
           "\" is longer than the 259 characters a name field holds.\n\nNo file was written.",
       "Export stopped"},
      {"document name past the path limit",
       [](Model& m, auto&) { testing::arranged(m).documentPath = std::string(300, 'd') + ".asm"; },
       "File name too long error while saving the following file...\n\n" + std::string(300, 'd') +
           ".daw",
       "Error!"},
      {"folder in the way",
       [](Model&, testing::TempRepo& repo) {
         // The old boat.dix must be removed before a directory can take its name.
         std::filesystem::remove(repo.root / "boat.dix");
         // The system's Is a directory error arrives only when boat.dix is written, yet boat.daw
         // must still read old daw afterwards.
         std::filesystem::create_directory(repo.root / "boat.dix");
       },
       "Is a directory error while saving the following file...\n\nboat.dix", "Error!"},
  };
  for (const Case& c : cases) {
    testing::TempRepo repo;
    makeAssembly(repo.model);
    repo.write("boat.daw", "old daw");
    repo.write("boat.dix", "old dix");
    // The change runs after the old files exist, so a case can replace them.
    c.change(repo.model, repo);
    // The snapshot is taken after the change, so only the export's effect is compared.
    const auto before = testing::folderNames(repo.root);
    SceneGeometry scene;

    EXPECT_FALSE(exportRuntimeSet(repo.session, scene).written) << c.name;
    ASSERT_FALSE(repo.ui.boxes.empty()) << c.name;
    EXPECT_EQ(repo.ui.boxes.back().text, c.text) << c.name;
    EXPECT_EQ(repo.ui.boxes.back().caption, c.caption) << c.name;
    EXPECT_EQ(repo.read("boat.daw"), "old daw") << c.name;
    // Only names are compared here, since boat.dix may be a folder; no leftover temporary entry
    // may appear either.
    EXPECT_EQ(testing::folderNames(repo.root), before) << c.name;
  }
}

// The set goes where its names say, beside the document: never through a link that leads out of
// the repository folder, or, for a document opened from outside it, out of the document's folder.
// A link that stays is written through.
TEST(RuntimeExport, NoFileOfTheSetIsWrittenThroughALinkLeadingOut) {
  struct Case {
    const char* name;
    bool legacy;
    const char* folder;  // the document's folder below the scratch folder; "repo" is the repository
    const char* target;  // where its boat.dix links to, below the scratch folder
    std::string error;   // the save error's reason; empty: the set is written through the link
  } cases[] = {
      {"link out of the repository", false, "repo", "outside/boat.dix",
       "Link leading out of the repository folder"},
      {"legacy link out of the repository", true, "repo", "outside/boat.dix",
       "Link leading out of the repository folder"},
      {"document outside, link out of its folder", false, "outside", "other/boat.dix",
       "Link leading out of the file's folder"},
      {"link inside the repository", false, "repo", "repo/kept/boat.dix", ""},
      {"legacy link inside the repository", true, "repo", "repo/kept/boat.dix", ""},
      {"document outside, link within its folder", false, "outside", "outside/kept.dix", ""},
  };
  for (const Case& c : cases) {
    testing::TempRepo scratch;
    // The repository root is scratch/repo; a case whose folder is outside places the document
    // beside the repository.
    scratch.repository = makeRepositoryFolder((scratch.root / "repo").string());
    makeAssembly(scratch.model);
    if (c.legacy) testing::arranged(scratch.model).module[0].newScaleFamily = 0;
    const std::filesystem::path folder = scratch.root / c.folder;
    std::string dixName = "boat.dix";
    // Outside the repository, the document gets an absolute stored-form path, and the error quotes
    // the .dix in that same form; inside it, makeAssembly's relative boat.asm stays.
    if (std::string{c.folder} != "repo") {
      testing::arranged(scratch.model).documentPath = toStoredForm((folder / "boat.asm").string());
      dixName = toStoredForm((folder / "boat.dix").string());
    }
    scratch.write(std::string{c.folder} + "/boat.daw", "old daw");
    scratch.write(c.target, "twelve bytes");
    // The link sits where the export writes boat.dix, and its target's twelve bytes show whether
    // anything was written through it.
    std::filesystem::create_symlink(scratch.root / c.target, folder / "boat.dix");
    const auto before = testing::entriesBelow(scratch.root);
    SceneGeometry scene;

    const bool written = exportRuntimeSet(scratch.session, scene).written;
    ASSERT_FALSE(scratch.ui.boxes.empty()) << c.name;
    if (c.error.empty()) {
      EXPECT_TRUE(written) << c.name;
      // A write through an allowed link must keep the link and replace the target's content.
      EXPECT_TRUE(std::filesystem::is_symlink(folder / "boat.dix")) << c.name;
      EXPECT_EQ(scratch.ui.boxes.back().caption, "Complete!") << c.name;
      EXPECT_NE(scratch.read(c.target), "twelve bytes") << c.name;
      EXPECT_NE(scratch.read(std::string{c.folder} + "/boat.daw"), "old daw") << c.name;
      continue;
    }
    EXPECT_FALSE(written) << c.name;
    EXPECT_EQ(scratch.ui.boxes.back().text,
              c.error + " error while saving the following file...\n\n" + dixName)
        << c.name;
    EXPECT_EQ(scratch.ui.boxes.back().caption, "Error!") << c.name;
    // A refused link stops the .daw as well: no entry below the scratch folder changes.
    EXPECT_EQ(testing::entriesBelow(scratch.root), before) << c.name;
  }
}

}  // namespace
}  // namespace tessarim

/*
 * Checks the WLD writer. formatWld must print the 2.32 layout byte for byte with CRLF line ends,
 * and its text must parse back through parseWld to the same values at the precision printed.
 * writeWld saves only a module whose status is modified, then clears the flag and sets its file
 * time. A failed save raises a Retry/Cancel error box; on Cancel, the old file, the modified flag
 * and the folder contents stay as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "formats/wld.hpp"
#include "support/arranged.hpp"
#include "support/temp_repo.hpp"

namespace tessarim {
namespace {

using testing::TempRepo;

// Values chosen to stress the printer: a negative coordinate, values that round at four decimals,
// colour channels outside 0 to 1 with alpha 0.5, a second texel set and a texelAngle2. The model
// is left empty.
Module sampleModule() {
  Module m;
  m.vertices = {{0, 0, 0}, {-1.23456f, 2.5f, 100}, {0.00004f, -0.00006f, 3}};
  Polygon p;
  p.sides = 3;
  p.vertexIndex = {0, 1, 2, 0};
  p.colour = {0.2f, 1.5f, -1, 0.5f};
  p.texels = {Texel{0.1f, 0.2f}, Texel{0.3f, 0.4f}, Texel{0.5f, 0.6f}};
  p.texels2 = {Texel{1, 2}, Texel{3, 4}, Texel{5, 6}};
  p.texelAngle = -1;
  p.texelAngle2 = 0.25f;
  p.smooth = 1;
  m.polygons = {p};
  m.canvasWidth = 1024;
  m.canvasHeight = 512;
  m.canvasWidth2 = 2048;
  m.canvasHeight2 = 2048;
  m.sortKey = -3;
  m.baseHidden = 1;
  m.scaleClass = 9;
  m.newScaleFamily = 1;
  m.maps[textfile] = "tex\\hull-base.png";
  m.maps[overlayfile] = "tex\\hull-overlay.png";
  m.maps[controlfile] = "tex\\hull-control.png";
  m.maps[detailfile] = "tex\\hull-detail.png";
  m.componentType = 4;
  m.component.kind = 2;
  m.component.serviceLife = 1.5f;
  m.component.hitPointsPhysical = 100;
  m.component.maxCapacity = 12.25f;
  m.component.make = "Acme";
  m.component.descriptor = "Fuel pump";
  return m;
}

// Coordinates print signed with four decimals, so -0.00006 becomes -0.0001. The colour 8033ff00 is
// alpha, red, green, blue as bytes: 0.5 gives 80, 0.2 gives 33, 1.5 clamps to ff and -1 to 00.
// Empty slots and the empty model print as unused, and the control map follows the detail map.
TEST(WldWriter, WritesTheCurrentVersionByteForByte) {
  EXPECT_EQ(
      formatWld(sampleModule()),
      "2.32 \r\n"
      "3 ,\r\n"
      " +0.0000 ,+0.0000 ,+0.0000 ,\r\n"
      " -1.2346 ,+2.5000 ,+100.0000 ,\r\n"
      " +0.0000 ,-0.0001 ,+3.0000 ,\r\n"
      "1 ,\r\n"
      " 1024 ,512 ,2048 ,2048 ,-3 ,1 ,9 ,1 ,\r\n"
      " 3 , 0 , 1 , 2 , 8033ff00 ,0.100000 ,0.200000 ,0.300000 ,0.400000 ,0.500000 ,0.600000 ,"
      "1.000000 ,2.000000 ,3.000000 ,4.000000 ,5.000000 ,6.000000 ,-1.000000 ,0.250000 , 1 ,\r\n"
      "tex\\hull-base.png\r\n"
      "unused\r\n"
      "tex\\hull-overlay.png\r\n"
      "unused\r\nunused\r\nunused\r\nunused\r\n"
      "tex\\hull-detail.png\r\n"
      "tex\\hull-control.png\r\n"
      "4 ,\r\n"
      "2 ,1.500000 ,0.000000 ,100 ,0 ,0.000000 ,0.000000 ,0.000000 ,0.000000 ,0.000000 ,0.000000 ,"
      "0.000000 ,0.000000 ,12.250000 ,\r\n"
      "Acme\r\nunused\r\nFuel pump\r\n");
}

TEST(WldWriter, WriteThenReadGivesTheSameModule) {
  TempRepo repo;
  Module original = sampleModule();
  Module m;
  ASSERT_EQ(parseWld(formatWld(original), m, repo.session.reads(), repo.repository, {}),
            WldParseResult::ok);
  EXPECT_TRUE(repo.ui.boxes.empty());
  EXPECT_EQ(m.maps, original.maps);
  // The value comes back at the four decimals it was printed with, not as -1.23456.
  EXPECT_EQ(m.vertices[1].x, -1.2346f);  // four decimals
  EXPECT_EQ(m.vertices[2].y, -0.0001f);
  EXPECT_EQ(m.polygons[0].colour,
            (std::array<float, 4>{0x33 / 255.0f, 1, 0, 1}));  // 8 bits, opaque
  EXPECT_EQ(m.polygons[0].texels[2].v, 0.6f);
  EXPECT_EQ(m.polygons[0].texels2[1].u, 3);
  EXPECT_EQ(m.polygons[0].texelAngle, -1);
  EXPECT_EQ(m.polygons[0].texelAngle2, 0.25f);
  EXPECT_EQ(m.sortKey, -3);
  EXPECT_EQ(m.scaleClass, 9);
  EXPECT_EQ(m.newScaleFamily, 1);
  EXPECT_EQ(m.component.maxCapacity, 12.25f);
  EXPECT_EQ(m.component.descriptor, "Fuel pump");
  EXPECT_EQ(formatWld(m),
            formatWld(original).replace(formatWld(original).find("8033ff00"), 8, "ff33ff00"));
}

TEST(WldWriter, WhatSurvivedOneLoadSurvivesTheNext) {
  // 0.03125 prints as 0.0312 (ties go to even): the integrity pass must judge distances as
  // printed, or two vertices that survived this load would merge on the next.
  TempRepo repo;
  std::ifstream in(std::string{TESSARIM_FIXTURES} + "/wld/fuzz-half-step-vertex.wld",
                   std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  Module first, second;
  ASSERT_EQ(parseWld(text, first, repo.session.reads(), repo.repository, {}), WldParseResult::ok);
  ASSERT_EQ(parseWld(formatWld(first), second, repo.session.reads(), repo.repository, {}),
            WldParseResult::ok);
  // Both vertices of the fixture survive the first load, and the second load, judging the values
  // as printed, keeps both.
  EXPECT_EQ(first.vertices.size(), 2u);
  EXPECT_EQ(second.vertices.size(), first.vertices.size());
  EXPECT_EQ(formatWld(second), formatWld(first));
}

TEST(WriteWld, WritesOnlyModifiedModulesAndClearsTheFlag) {
  TempRepo repo;
  Module& m = testing::arranged(repo.model).module[0];
  m = sampleModule();
  m.filename = "out\\hull.wld";
  std::filesystem::create_directories(repo.root / "out");
  // Not flagged as modified, so writeWld succeeds without creating the file.
  EXPECT_TRUE(writeWld(repo.session, 0));
  EXPECT_FALSE(std::filesystem::exists(repo.root / "out/hull.wld"));

  repo.model.status.module[0].modified = true;
  // Once flagged, it writes formatWld's text, clears the flag and records a file time, with no
  // box.
  EXPECT_TRUE(writeWld(repo.session, 0));
  EXPECT_EQ(repo.read("out/hull.wld"), formatWld(m));
  EXPECT_FALSE(repo.model.status.module[0].modified);
  EXPECT_NE(repo.model.status.module[0].fileTime, 0);
  EXPECT_TRUE(repo.ui.boxes.empty());
}

TEST(WriteWld, FailureOffersRetryAndCancelKeepsWhatWasThereAndTheFlag) {
  TempRepo repo;
  // A folder where the file should go: the new text is written beside it, but cannot replace it.
  repo.write("out/hull.wld/keep", "previous contents");
  Module& m = testing::arranged(repo.model).module[0];
  m = sampleModule();
  m.filename = "out\\hull.wld";
  repo.model.status.module[0].modified = true;
  // Retry is answered first, then Cancel. Two boxes show that the retry ran the save again.
  repo.ui.answers = {MessageAnswer::retry, MessageAnswer::cancel};
  EXPECT_FALSE(writeWld(repo.session, 0));
  ASSERT_EQ(repo.ui.boxes.size(), 2u);
  EXPECT_EQ(repo.ui.boxes[0].caption, "File not saved!");
  EXPECT_EQ(repo.ui.boxes[0].icon, MessageIcon::error);
  EXPECT_EQ(repo.ui.boxes[0].buttons, MessageButtons::retryCancel);
  EXPECT_EQ(repo.ui.boxes[0].text, std::generic_category().message(EISDIR) +
                                       " error when saving the following file...\n\n" +
                                       (repo.root / "out/hull.wld").string());
  EXPECT_TRUE(repo.model.status.module[0].modified);
  EXPECT_EQ(repo.read("out/hull.wld/keep"), "previous contents");
  // Only the hull.wld folder remains in out, so the save left no temporary file beside it.
  for (auto& entry : std::filesystem::directory_iterator(repo.root / "out")) {
    EXPECT_EQ(entry.path().filename(), "hull.wld") << "temporary file left behind";
  }
}

TEST(WriteWld, ReadOnlyTargetIsAFailedSaveNotAReplacedFile) {
  TempRepo repo;
  const auto path = repo.write("out/hull.wld", "previous contents");
  // Read-only for everyone: the save must fail rather than replace the file.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  Module& m = testing::arranged(repo.model).module[0];
  m = sampleModule();
  m.filename = "out\\hull.wld";
  repo.model.status.module[0].modified = true;
  repo.ui.answers = {MessageAnswer::cancel};
  EXPECT_FALSE(writeWld(repo.session, 0));
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  EXPECT_EQ(repo.ui.boxes[0].buttons, MessageButtons::retryCancel);
  EXPECT_EQ(repo.ui.boxes[0].text, std::generic_category().message(EACCES) +
                                       " error when saving the following file...\n\n" +
                                       path.string());
  EXPECT_TRUE(repo.model.status.module[0].modified);
  EXPECT_EQ(repo.read("out/hull.wld"), "previous contents");
  // The permissions are left exactly as they were set.
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                std::filesystem::perms::others_read);
  // A single entry in out means no temporary file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(repo.root / "out"), {}), 1)
      << "temporary left";
}

}  // namespace
}  // namespace tessarim

/*
 * Drives the texture pass. prepareTextures reads map, scene, ground-piece and volume images
 * through an ImageDecoder, then returns records or forwards them to a TextureTarget.
 * applyTextureUploads replays those records into the device, and applyCanvasFits turns the sizes
 * queued in frame.canvasFits into one undoable edit. FakeStore serves images by file-name suffix
 * and logs every record it receives in order, while PngFiles reads real files. Cases check which
 * files are read, released and reloaded across renames, outside saves, missing files, release
 * requests and MIP changes, and which message boxes appear.
 */
#include "editor/texture_pass.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <tuple>
#include <variant>

#include "commands/command_numbers.hpp"
#include "commands/dispatch.hpp"
#include "editor/editor.hpp"
#include "editor/lifecycle.hpp"
#include "formats/wld.hpp"
#include "images/png_image.hpp"
#include "support/arranged.hpp"
#include "support/temp_repo.hpp"

namespace tessarim {
namespace {

// Images by file name for the pass, and the device the paint replays its records into: what it
// was given, in order.
struct FakeStore : ImageDecoder, TextureTarget {
  // Each key is matched against the end of the host path, so "ok.png" serves any path ending that
  // way.
  std::map<std::string, std::pair<int, int>> sizes;    // file name (host path's tail) -> size
  std::vector<std::pair<int, int>> uploads, releases;  // module, slot
  std::vector<bool> mipChains;                         // of the map uploads
  int decodes = 0;
  // Every call counts, found or not, so decodes measures the files tried. A found image has every
  // byte, alpha included, set to 128.
  std::optional<RgbaImage> decode(const std::string& hostPath) override {
    ++decodes;
    for (const auto& [name, size] : sizes) {
      if (hostPath.size() >= name.size() &&
          hostPath.compare(hostPath.size() - name.size(), name.size(), name) == 0) {
        return RgbaImage{
            size.first, size.second,
            std::vector<std::uint8_t>(static_cast<std::size_t>(size.first * size.second * 4), 128)};
      }
    }
    // An unlisted name reads as an unreadable file.
    return std::nullopt;
  }
  std::vector<std::string> volumeReads;
  bool volumeReadable = false;
  // Logs every path asked for. volumeReadable decides whether a 2 × 2 × 2 volume comes back:
  // 2·2·2·4 = 32 bytes.
  std::optional<RgbaVolume> decodeVolume(const std::string& hostPath) override {
    volumeReads.push_back(hostPath);
    if (!volumeReadable) return std::nullopt;
    return RgbaVolume{2, 2, 2, std::vector<std::uint8_t>(32, 7)};
  }
  void apply(const MapUpload& r) override {
    uploads.push_back({r.module, r.slot});
    mipChains.push_back(r.mipChain);
    decodesAtUpload.push_back(decodes);
  }
  std::vector<int> decodesAtUpload;  // files read by the time each map reached the device
  void apply(const MapRelease& r) override { releases.push_back({r.module, r.slot}); }
  void apply(const SceneUpload& r) override {
    sceneUploads.push_back(r.which);
    sceneSizes.push_back({r.image.width, r.image.height});
  }
  std::vector<std::pair<int, int>> sceneSizes;
  void apply(const SceneRelease& r) override { sceneReleases.push_back(r.which); }
  void apply(const PieceUpload& r) override {
    pieceUploads.push_back({r.piece, r.light});
    // Logs the first pixel's alpha byte. Since served images carry 128 there, a 255 can only have
    // been set by the pass.
    pieceAlpha.push_back(r.image.pixels.empty() ? 0 : r.image.pixels[3]);
  }
  void apply(const PiecesRelease&) override { ++pieceReleases; }
  void apply(const VolumeUpload& r) override { volumeDepths.push_back(r.volume.depth); }
  std::vector<SceneTexture> sceneUploads, sceneReleases;
  std::vector<std::pair<int, bool>> pieceUploads;
  std::vector<int> pieceAlpha;
  int pieceReleases = 0;
  std::vector<int> volumeDepths;
};

// Reads PNG files with the core's reader: real files through the decoder seam.
struct PngFiles : ImageDecoder {
  int decodes = 0;
  std::optional<RgbaImage> decode(const std::string& hostPath) override {
    ++decodes;
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return std::nullopt;
    // A file that cannot be opened reads as missing; otherwise its bytes go to decodePng.
    return decodePng(std::string{std::istreambuf_iterator<char>(in), {}});
  }
  // No volumes are served.
  std::optional<RgbaVolume> decodeVolume(const std::string&) override { return std::nullopt; }
};

std::string fixture(const std::string& name) {
  // PNG fixtures live in the png folder under TESSARIM_FIXTURES.
  std::ifstream in(std::string{TESSARIM_FIXTURES} + "/png/" + name, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

// Moves a file's modification time on, as an outside program saving it would.
void touchLater(const std::filesystem::path& path) {
  // Pushes the time five seconds later, so it no longer equals the time the pass stored.
  std::filesystem::last_write_time(
      path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
}

FileTime timeOf(const std::filesystem::path& path) {
  // Returns the raw tick count of the file clock, the form that mapTimes and windowColormapTime
  // are compared against below.
  return static_cast<FileTime>(std::filesystem::last_write_time(path).time_since_epoch().count());
}

struct TexturePass : ::testing::Test {
  TexturePass() {
    Model& m = repo.model;
    testing::arranged(m).kind = DocumentKind::asmfile;
    testing::arranged(m).wldfiles = 1;
    Module& module = testing::arranged(m).module[0];
    module.filename = "meshes\\hull.wld";
    module.canvasWidth = module.canvasHeight = 1024;
    module.canvasWidth2 = module.canvasHeight2 = 1024;
    Polygon p;
    p.sides = 3;
    // Texel (0.5, 0.5) on canvas 0 and texel2 (1, 1) on canvas 1 make each canvas's rescaling easy
    // to see.
    p.texels = {Texel{0.5f, 0.5f}, Texel{1, 1}, Texel{0, 0}};
    p.texels2 = {Texel{1, 1}, Texel{0.5f, 0}, Texel{0, 0}};
    module.polygons = {p};
  }
  // The window's texture step: the pass outside the paint, whose records the next paint gives
  // the device.
  void pass() { applyTextureUploads(prepareTextures(editor, names, store), store); }
  // A pass asked for (as a map command or a resize asks), and the edit the window runs after it.
  void load() {
    // Clearing texturesLoaded is how a pass is requested.
    repo.model.status.texturesLoaded = false;
    pass();
    applyCanvasFits(editor);
  }
  Module& module() { return testing::arranged(repo.model).module[0]; }
  ModuleStatus& status() { return repo.model.status.module[0]; }

  testing::TempRepo repo;
  // repo must stay declared before editor: members initialise in declaration order, and the
  // Session refers to repo's parts.
  Editor editor{Session{repo.model, repo.repository, repo.ui, repo.store, repo.clock}};
  TextureNames names;
  FakeStore store;
};

TEST_F(TexturePass, MissingMapsAreListedOnceAndKeepTheirNames) {
  module().maps[textfile] = "textures\\gone.png";
  module().maps[lightfile] = "textures\\lost.png";
  store.sizes["ok.png"] = {1024, 1024};
  module().maps[reflectfile] = "ok.png";
  // modulesReloaded marks a freshly read document, and the pass clears it.
  repo.model.status.modulesReloaded = true;
  load();
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  EXPECT_EQ(repo.ui.boxes[0].caption, "Texture map notification!");
  EXPECT_EQ(repo.ui.boxes[0].text,
            "Could not find 2 texel map(s) or file(s) are in use...\n\n"
            "textures\\gone.png (meshes\\hull.wld)\ntextures\\lost.png (meshes\\hull.wld)\n");
  EXPECT_EQ(module().maps[textfile], "textures\\gone.png");
  EXPECT_FALSE(status().modified);
  EXPECT_TRUE(repo.model.status.texturesLoaded);
  EXPECT_FALSE(repo.model.status.modulesReloaded);
  // mapsLoaded is a bit mask of the slots held; only the reflect map loaded.
  EXPECT_EQ(editor.frame.mapsLoaded[0], 1 << reflectfile);

  // Not tried or announced again until the module names another file.
  const int decodes = store.decodes;
  load();
  // Any retry would raise decodes, since misses are counted too.
  EXPECT_EQ(store.decodes, decodes);
  EXPECT_EQ(repo.ui.boxes.size(), 1u);
  store.sizes["found.png"] = {1024, 1024};
  module().maps[textfile] = "found.png";
  load();
  EXPECT_TRUE(hasMap(editor.frame, 0, textfile));
  EXPECT_EQ(repo.ui.boxes.size(), 1u);
}

TEST_F(TexturePass, AMapNameLeadingOutOfTheRepositoryIsNotFollowed) {
  store.sizes["outside.png"] = {1024, 1024};
  module().maps[textfile] = "..\\outside.png";
  repo.model.status.modulesReloaded = true;
  load();
  load();
  // FakeStore would serve outside.png by suffix, so zero decodes shows the path was never read.
  EXPECT_EQ(store.decodes, 0);
  EXPECT_FALSE(hasMap(editor.frame, 0, textfile));
  EXPECT_TRUE(repo.ui.boxes.empty());  // the reader said so when the mesh was read
  EXPECT_EQ(module().maps[textfile], "..\\outside.png");
}

TEST_F(TexturePass, TheBaseMapSetsCanvasZeroAndScalesItsTexels) {
  store.sizes["base.png"] = {2048, 512};
  module().maps[textfile] = "base.png";
  load();
  EXPECT_EQ(module().canvasWidth, 2048);
  EXPECT_EQ(module().canvasHeight, 512);
  EXPECT_FLOAT_EQ(module().polygons[0].texels[0].u, 0.25f);  // x 1024 / 2048
  EXPECT_FLOAT_EQ(module().polygons[0].texels[0].v, 1.0f);   // x 1024 / 512
  // Fitting the canvas rescales texels, so the module counts as modified and its geometry is
  // marked for rebuilding.
  EXPECT_TRUE(status().modified);
  EXPECT_TRUE(repo.model.status.geometryDirty);
  EXPECT_TRUE(repo.ui.boxes.empty());

  // In developer mode the canvas follows the map but the texels stay.
  repo.model.settings.sudoSu = true;
  store.sizes["wide.png"] = {4096, 512};
  module().maps[textfile] = "wide.png";
  load();
  EXPECT_EQ(module().canvasWidth, 4096);
  // u stays 0.25 rather than 0.25 × 2048 / 4096 = 0.125.
  EXPECT_FLOAT_EQ(module().polygons[0].texels[0].u, 0.25f);
}

// The pass edits nothing: the canvases take the maps' sizes in one edit afterwards, which Undo
// Edit takes back to the bytes of before.
TEST_F(TexturePass, TheCanvasSizesAreAnEditAfterThePassThatUndoEditTakesBack) {
  store.sizes["base.png"] = {2048, 512};
  store.sizes["overlay.png"] = {2048, 1024};
  module().maps[textfile] = "base.png";
  module().maps[overlayfile] = "overlay.png";
  const std::string before = formatWld(module());
  repo.model.status.texturesLoaded = false;
  pass();
  // The pass on its own leaves the module's bytes as they were.
  EXPECT_EQ(formatWld(module()), before);
  EXPECT_FALSE(status().modified);
  EXPECT_TRUE(hasMap(editor.frame, 0, textfile));
  // One fit is queued per map that sets a canvas: here the base map and the overlay.
  ASSERT_EQ(editor.frame.canvasFits.size(), 2u);

  applyCanvasFits(editor);
  EXPECT_TRUE(editor.frame.canvasFits.empty());
  EXPECT_EQ(std::tuple(module().canvasWidth, module().canvasHeight), std::tuple(2048, 512));
  EXPECT_EQ(std::tuple(module().canvasWidth2, module().canvasHeight2), std::tuple(2048, 1024));
  EXPECT_FLOAT_EQ(module().polygons[0].texels[0].u, 0.25f);
  // Canvas 1's texels scale about the middle, as in the overlay case below.
  EXPECT_FLOAT_EQ(module().polygons[0].texels2[0].u, 0.75f);
  EXPECT_TRUE(status().modified);
  EXPECT_TRUE(repo.ui.boxes.empty());
  ASSERT_EQ(editor.history.size(), 1u);
  EXPECT_EQ(editor.history.step(0).name, "Fit Canvas");
  const std::string after = formatWld(module());

  // Undo restores the bytes from before the pass; Redo restores the fitted ones.
  ASSERT_EQ(issueCommand(editor, cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(formatWld(module()), before);
  ASSERT_EQ(issueCommand(editor, cmd::redoEdit), CommandOutcome::done);
  EXPECT_EQ(formatWld(module()), after);
}

// What the pass found waits for a drag's edit to end, and is dropped for a canvas changed since.
TEST_F(TexturePass, ACanvasFitWaitsForADragAndYieldsToACanvasChangedSince) {
  store.sizes["base.png"] = {2048, 512};
  module().maps[textfile] = "base.png";
  repo.model.status.texturesLoaded = false;
  pass();
  editor.gesture = std::make_unique<Edit>(repo.model, editor.history, "Move Texels");
  // While a gesture is open, the fit stays queued and the canvas keeps 1024.
  applyCanvasFits(editor);
  EXPECT_EQ(editor.frame.canvasFits.size(), 1u);
  EXPECT_EQ(module().canvasWidth, 1024);
  editor.gesture.reset();

  module().canvasWidth = 4096;
  // The canvas changed after the pass, so the fit is dropped. No edit is made, and the canvas
  // keeps 4096 × 1024 and the texel 0.5.
  applyCanvasFits(editor);
  EXPECT_TRUE(editor.frame.canvasFits.empty());
  EXPECT_EQ(std::tuple(module().canvasWidth, module().canvasHeight), std::tuple(4096, 1024));
  EXPECT_FLOAT_EQ(module().polygons[0].texels[0].u, 0.5f);
  EXPECT_EQ(editor.history.size(), 0u);
}

TEST_F(TexturePass, TheOverlaySetsCanvasOneAboutTheMiddle) {
  store.sizes["overlay.png"] = {2048, 1024};
  module().maps[overlayfile] = "overlay.png";
  load();
  EXPECT_EQ(module().canvasWidth2, 2048);
  EXPECT_FLOAT_EQ(module().polygons[0].texels2[0].u, 0.75f);  // (1 - 0.5) x 1024 / 2048 + 0.5
  EXPECT_FLOAT_EQ(module().polygons[0].texels2[0].v, 1.0f);   // height unchanged
  // The overlay settles only canvas 1; canvas 0 keeps 1024.
  EXPECT_EQ(module().canvasWidth, 1024);
}

TEST_F(TexturePass, AMapOfAnotherSizeAfterTheBaseIsAMismatchAndIsReleased) {
  store.sizes["base.png"] = {1024, 1024};
  store.sizes["light.png"] = {512, 512};
  module().maps[textfile] = "base.png";
  module().maps[lightfile] = "light.png";
  load();
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  EXPECT_EQ(repo.ui.boxes[0].text,
            "A total of 1 canvas size(s) do not match...\n\nlight.png (meshes\\hull.wld)\n");
  EXPECT_FALSE(hasMap(editor.frame, 0, lightfile));
  EXPECT_EQ(module().canvasWidth, 1024);
}

TEST_F(TexturePass, WithoutABaseMapTheFirstOtherMapSettlesTheCanvas) {
  store.sizes["light.png"] = {512, 256};
  module().maps[lightfile] = "light.png";
  load();
  // With no base map, the light map's 512 × 256 becomes canvas 0.
  EXPECT_EQ(module().canvasWidth, 512);
  EXPECT_EQ(module().canvasHeight, 256);
  EXPECT_TRUE(hasMap(editor.frame, 0, lightfile));
}

TEST_F(TexturePass, AHeightMapBringsItsNormalMapAndARenamedMapReloads) {
  store.sizes["height.png"] = {1024, 1024};
  store.sizes["height2.png"] = {1024, 1024};
  module().maps[heightfile] = "height.png";
  load();
  EXPECT_TRUE(hasMap(editor.frame, 0, heightfile));
  EXPECT_TRUE(hasMap(editor.frame, 0, normalMapSlot));
  // The height map brings a second upload, for normalMapSlot.
  EXPECT_EQ(store.uploads.size(), 2u);
  module().maps[heightfile] = "height2.png";
  load();
  EXPECT_EQ(store.releases,
            (std::vector<std::pair<int, int>>{{0, heightfile}, {0, normalMapSlot}}));
  // A rename releases both slots and uploads both again: 2 + 2 = 4.
  EXPECT_EQ(store.uploads.size(), 4u);
  module().maps[heightfile].clear();
  load();
  // Clearing the name drops the derived normal map as well.
  EXPECT_FALSE(hasMap(editor.frame, 0, normalMapSlot));
}

TEST_F(TexturePass, ACityLeavesItsGroundGridToTheGridOverlay) {
  testing::arranged(repo.model).kind = DocumentKind::ctyfile;
  testing::arranged(repo.model).wldfiles = 2;
  testing::arranged(repo.model).module[1].maps[textfile] = "terrain.png";
  load();
  // Module 1, the city's last module, is the ground grid. terrain.png is neither uploaded nor
  // reported missing, though the store lacks it.
  EXPECT_TRUE(store.uploads.empty());
  for (const auto& box : repo.ui.boxes) EXPECT_NE(box.caption, "Texture map notification!");
}

TEST_F(TexturePass, ALiveUpdateReloadsOnlyTheMapWhoseFileChanged) {
  const auto base = repo.write("base.png", "pixels"), light = repo.write("light.png", "pixels");
  store.sizes["base.png"] = store.sizes["light.png"] = {1024, 1024};
  module().maps[textfile] = "base.png";
  module().maps[lightfile] = "light.png";
  load();
  // mapTimes keeps each map file's time as read at load.
  EXPECT_EQ(status().mapTimes[textfile], timeOf(base));
  ASSERT_EQ(store.uploads.size(), 2u);

  touchLater(base);
  repo.model.settings.view.liveUpdates = true;
  repo.model.status.modulesReloaded = false;
  // Finding a newer file time, checkOutsideChanges requests a pass by clearing texturesLoaded.
  checkOutsideChanges(editor);
  ASSERT_FALSE(repo.model.status.texturesLoaded);
  pass();
  EXPECT_EQ(store.releases, (std::vector<std::pair<int, int>>{{0, textfile}}));
  EXPECT_EQ(store.uploads.back(), (std::pair<int, int>{0, textfile}));
  // Only textfile's slot is released and uploaded again, giving 2 + 1 = 3 uploads; the light map
  // is kept.
  EXPECT_EQ(store.uploads.size(), 3u);
  EXPECT_EQ(status().mapTimes[textfile], timeOf(base));
  EXPECT_EQ(status().mapTimes[lightfile], timeOf(light));
  EXPECT_TRUE(hasMap(editor.frame, 0, textfile));

  // Nothing changed since: the next check leaves the textures alone.
  checkOutsideChanges(editor);
  EXPECT_TRUE(repo.model.status.texturesLoaded);
}

TEST_F(TexturePass, AnUnreadableMapIsTriedAgainWhenItsFileIsSavedAgain) {
  // The file exists, but FakeStore has no size for it, so decoding fails and a box is shown.
  const auto base = repo.write("base.png", "half written");
  module().maps[textfile] = "base.png";
  load();
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  EXPECT_FALSE(hasMap(editor.frame, 0, textfile));

  store.sizes["base.png"] = {1024, 1024};  // readable now
  repo.model.settings.view.liveUpdates = true;
  checkOutsideChanges(editor);
  EXPECT_TRUE(repo.model.status.texturesLoaded);  // not saved again yet
  touchLater(base);
  checkOutsideChanges(editor);
  ASSERT_FALSE(repo.model.status.texturesLoaded);
  pass();
  EXPECT_TRUE(hasMap(editor.frame, 0, textfile));
  // The retry succeeds without a second box.
  EXPECT_EQ(repo.ui.boxes.size(), 1u);
}

TEST_F(TexturePass, TheTerrainImageAndTheWindowColourMapAreLoadedWithTheMaps) {
  const auto window = repo.write("city/windows.png", "pixels");
  store.sizes["terrain.png"] = {512, 256};
  store.sizes["windows.png"] = {1024, 512};
  editor.user.terrain1 = "city\\terrain.png";
  // The window colour map is named by a full host path, while the terrain is named relative to the
  // repository.
  editor.user.windowColormap = window.string();
  load();
  EXPECT_EQ(store.sceneUploads,
            (std::vector<SceneTexture>{SceneTexture::terrain, SceneTexture::windowColormap}));
  EXPECT_EQ(store.sceneSizes[0], std::pair(2048, 2048)) << "the terrain is always 2048 x 2048";
  EXPECT_EQ(store.sceneSizes[1], std::pair(1024, 512));
  // The window map's file time is kept so later outside changes can be noticed.
  EXPECT_EQ(editor.user.windowColormapTime, timeOf(window));
  EXPECT_FLOAT_EQ(editor.frame.windowTexelScale[0], 0.5f);
  EXPECT_FLOAT_EQ(editor.frame.windowTexelScale[1], 0.25f);
  EXPECT_TRUE(repo.ui.boxes.empty());

  // Held textures are not read again; a changed window colour map is.
  load();
  EXPECT_EQ(store.sceneUploads.size(), 2u);
  touchLater(window);
  checkOutsideChanges(editor);
  ASSERT_FALSE(repo.model.status.texturesLoaded);
  pass();
  EXPECT_EQ(store.sceneReleases, (std::vector<SceneTexture>{SceneTexture::windowColormap}));
  EXPECT_EQ(store.sceneUploads.back(), SceneTexture::windowColormap);
  EXPECT_EQ(editor.user.windowColormapTime, timeOf(window));

  // A new terrain image replaces the old one; none releases it.
  store.sizes["terrain2.png"] = {2048, 2048};
  editor.user.terrain1 = "terrain2.png";
  load();
  EXPECT_EQ(store.sceneReleases.back(), SceneTexture::terrain);
  EXPECT_EQ(store.sceneUploads.back(), SceneTexture::terrain);
  editor.user.terrain1.clear();
  load();
  // Releases are window, terrain (replaced) and terrain (cleared), making 3. Uploads are terrain,
  // window, window and terrain2, making 4, so clearing uploads nothing.
  EXPECT_EQ(store.sceneReleases.size(), 3u);
  EXPECT_EQ(store.sceneUploads.size(), 4u);
}

TEST_F(TexturePass, AnUnreadableSceneTextureIsAnnouncedOnceAndLeftOut) {
  editor.user.terrain1 = "gone\\terrain.png";
  editor.user.windowColormap = "gone\\windows.png";
  // A failed read resets this stored time to 0.
  editor.user.windowColormapTime = 1234;  // of a file read before
  load();
  ASSERT_EQ(repo.ui.boxes.size(), 2u);
  EXPECT_EQ(repo.ui.boxes[0].caption, "Texture map notification!");
  EXPECT_EQ(repo.ui.boxes[0].text,
            "Could not find resource...\n\ngone\\terrain.png\n\nFile not loaded!");
  EXPECT_EQ(repo.ui.boxes[1].text,
            "Could not find resource...\n\ngone\\windows.png\n\nFile not loaded!");
  EXPECT_TRUE(store.sceneUploads.empty());
  EXPECT_EQ(editor.user.windowColormapTime, 0);
  // Missing scene textures do not keep the pass from finishing.
  EXPECT_TRUE(repo.model.status.texturesLoaded);
  load();
  // The second pass tries both again but shows no new box.
  EXPECT_EQ(repo.ui.boxes.size(), 2u);
  // Tried again at every pass: a file that appears later is picked up.
  store.sizes["windows.png"] = {2048, 2048};
  load();
  EXPECT_EQ(store.sceneUploads, (std::vector<SceneTexture>{SceneTexture::windowColormap}));
}

TEST_F(TexturePass, ACityLoadsItsGroundPiecesAndReportsEachMissingFileOnce) {
  load();
  EXPECT_TRUE(store.pieceUploads.empty()) << "only cities have ground pieces";

  testing::arranged(repo.model).kind = DocumentKind::ctyfile;
  for (const char* name : {"thumbs/f1a.png", "thumbs/f33_Exit-above.png", "thumbs/f32LIGHT.png"})
    store.sizes[name] = {64, 64};
  // Pieces 0 and 29 are left to the names listed above. Every piece whose light stem is f32LIGHT
  // gets neither image here, so their day images stay missing while f32LIGHT.png itself is served.
  for (int piece = 0; piece < piecesWithImages; ++piece) {
    if (piece == 0 || piece == 29) continue;
    const GroundPieceStems s = groundPieceStems(piece);
    if (!s.light || std::string(s.light) != "f32LIGHT") {
      store.sizes[std::string("thumbs/") + s.day + ".png"] = {64, 64};
      if (s.light) store.sizes[std::string("thumbs/") + s.light + ".png"] = {64, 64};
    }
  }
  load();
  // Piece 29's light image and pieces 63 and 64's day images are missing; 63 and 64 share one
  // light image, which is read for each.
  EXPECT_EQ(store.pieceAlpha.size(), store.pieceUploads.size());
  EXPECT_EQ(std::count(store.pieceUploads.begin(), store.pieceUploads.end(), std::pair(29, false)),
            1);
  EXPECT_EQ(std::count(store.pieceUploads.begin(), store.pieceUploads.end(), std::pair(29, true)),
            0);
  EXPECT_EQ(std::count(store.pieceUploads.begin(), store.pieceUploads.end(), std::pair(63, true)),
            1);
  EXPECT_EQ(std::count(store.pieceUploads.begin(), store.pieceUploads.end(), std::pair(63, false)),
            0);
  for (std::size_t k = 0; k < store.pieceUploads.size(); ++k) {
    if (store.pieceUploads[k].second) {
      EXPECT_EQ(store.pieceAlpha[k], 255) << "light images are RGB";
    }
  }
  // Missing pieces are reported by full path under the repository's groundpieces\RTS\thumbs
  // folder, night before day, with a warning icon.
  const std::string folder = repo.repository.text + "groundpieces\\RTS\\thumbs\\";
  ASSERT_EQ(repo.ui.boxes.size(), 3u);
  EXPECT_EQ(repo.ui.boxes[0].caption, "Could not find RTS Night");
  EXPECT_EQ(repo.ui.boxes[0].text, folder + "f33_Exit-aboveLIGHT.png");
  EXPECT_EQ(repo.ui.boxes[0].icon, MessageIcon::warning);
  EXPECT_EQ(repo.ui.boxes[1].caption, "Could not find RTS Day");
  EXPECT_EQ(repo.ui.boxes[1].text, folder + "f3218.png");
  EXPECT_EQ(repo.ui.boxes[2].text, folder + "f3236.png");

  // A reload (a resize) tries the missing files again without a word; one that appeared loads.
  const std::size_t uploads = store.pieceUploads.size();
  store.sizes["thumbs/f3218.png"] = {64, 64};
  load();
  EXPECT_EQ(repo.ui.boxes.size(), 3u);
  EXPECT_EQ(store.pieceUploads.size(), uploads + 1) << "f3218 only: its light image is held";

  repo.model.settings.view.releaseTextures = true;  // "Release Textures"
  pass();
  // A single PiecesRelease record frees all pieces.
  EXPECT_EQ(store.pieceReleases, 1);
  load();
  EXPECT_EQ(repo.ui.boxes.size(), 3u) << "still reported only once";
}

// The file is read and decoded by the pass, outside the paint; the paint gets records of the
// decoded pixels, each with the mip chain its slot takes.
TEST_F(TexturePass, AMapFileBecomesRecordsOfItsDecodedPixels) {
  const auto file = repo.write("textures/grey.png", fixture("grey-2x1.png"));
  module().maps[textfile] = "textures\\grey.png";
  module().maps[heightfile] = "textures\\grey.png";
  PngFiles files;
  repo.model.status.texturesLoaded = false;
  const TextureUploads uploads = prepareTextures(editor, names, files);
  // textfile and heightfile name the same file, and the height map brings a normal-map record,
  // making three records.
  ASSERT_EQ(uploads.size(), 3u);
  const std::vector<std::uint8_t> pixels{10, 10, 10, 255, 200, 200, 200, 255};
  // Among these records only the base map takes a mip chain.
  const std::tuple<int, bool> expected[] = {
      {textfile, true}, {heightfile, false}, {normalMapSlot, false}};
  for (std::size_t k = 0; k < uploads.size(); ++k) {
    const auto* map = std::get_if<MapUpload>(&uploads[k]);
    ASSERT_NE(map, nullptr) << k;
    EXPECT_EQ(map->module, 0);
    EXPECT_EQ(std::tuple(map->slot, map->mipChain), expected[k]) << k;
    EXPECT_EQ(std::tuple(map->image.width, map->image.height), std::tuple(2, 1)) << k;
    if (map->slot != normalMapSlot) {
      EXPECT_EQ(map->image.pixels, pixels) << k;
    }
  }
  // The file is decoded once for each slot that names it: 2.
  EXPECT_EQ(files.decodes, 2);
  EXPECT_TRUE(hasMap(editor.frame, 0, textfile));
  EXPECT_TRUE(hasMap(editor.frame, 0, normalMapSlot));
  EXPECT_EQ(status().mapTimes[textfile], timeOf(file));
  // The base map's 2 × 1 size queues one canvas fit and shows no box.
  ASSERT_EQ(editor.frame.canvasFits.size(), 1u);
  EXPECT_EQ(std::tuple(editor.frame.canvasFits[0].width, editor.frame.canvasFits[0].height),
            std::tuple(2, 1));
  EXPECT_TRUE(repo.ui.boxes.empty());

  // Nothing changed since: a pass asked for again (as a resize asks) reads and records nothing.
  EXPECT_FALSE(texturesDue(editor, names));
  noteChanges(repo.model, Change::textures);
  ASSERT_TRUE(texturesDue(editor, names));
  EXPECT_TRUE(prepareTextures(editor, names, files).empty());
  EXPECT_EQ(files.decodes, 2);
  EXPECT_FALSE(texturesDue(editor, names));
}

// A pass giving its records straight to the device hands each image over before it reads the
// next file, so it never holds more than one; what arrives is what a queued pass would give.
TEST_F(TexturePass, AForwardedPassGivesEachImageToTheDeviceBeforeReadingTheNext) {
  repo.write("base.png", "pixels");
  repo.write("light.png", "pixels");
  store.sizes["base.png"] = store.sizes["light.png"] = {1024, 1024};
  module().maps[textfile] = "base.png";
  module().maps[lightfile] = "light.png";
  repo.model.status.texturesLoaded = false;
  // Given a target, prepareTextures hands the records over itself and returns a count, 2 here, one
  // per map.
  EXPECT_EQ(prepareTextures(editor, names, store, store), 2u);
  EXPECT_EQ(store.uploads, (std::vector<std::pair<int, int>>{{0, textfile}, {0, lightfile}}));
  // The first map reached the device after one read, before the second file was read.
  EXPECT_EQ(store.decodesAtUpload, (std::vector<int>{1, 2}));
  EXPECT_TRUE(hasMap(editor.frame, 0, lightfile));
  EXPECT_FALSE(texturesDue(editor, names));
  noteChanges(repo.model, Change::textures);
  EXPECT_EQ(prepareTextures(editor, names, store, store), 0u) << "nothing changed, nothing read";
}

// Switching MIP filtering off frees every texture and loads it again with one level; each
// release comes before the upload that replaces it.
TEST_F(TexturePass, MipFilteringOffReleasesEveryTextureAndReloadsItWithOneLevel) {
  store.sizes["base.png"] = {1024, 1024};
  module().maps[textfile] = "base.png";
  load();
  ASSERT_EQ(store.mipChains, std::vector<bool>{true});
  repo.model.settings.view.mipFiltering = false;
  ASSERT_TRUE(texturesDue(editor, names));
  const TextureUploads uploads = prepareTextures(editor, names, store);
  ASSERT_FALSE(uploads.empty());
  EXPECT_TRUE(std::holds_alternative<MapRelease>(uploads.front()));
  EXPECT_TRUE(std::holds_alternative<MapUpload>(uploads.back()));
  applyTextureUploads(uploads, store);
  EXPECT_EQ(store.releases, (std::vector<std::pair<int, int>>{{0, textfile}}));
  // The first upload carried a chain; the reload does not.
  EXPECT_EQ(store.mipChains, (std::vector<bool>{true, false}));
  EXPECT_TRUE(hasMap(editor.frame, 0, textfile));
  EXPECT_FALSE(texturesDue(editor, names));
  // Reloading reads the file again, so decodes reaches 2.
  EXPECT_EQ(store.decodes, 2);
}

// The reentry volume is read once its effect is on; one that cannot be read is not tried again
// until the textures are released, one that is held stays through a release.
TEST_F(TexturePass, TheReentryVolumeIsReadOnceTheEffectIsOn) {
  pass();
  // With the effect off, no volume is read.
  EXPECT_TRUE(store.volumeReads.empty());
  repo.model.settings.view.reentryEffect = true;
  // Turning the effect on makes a pass due.
  ASSERT_TRUE(texturesDue(editor, names));
  pass();
  EXPECT_FALSE(texturesDue(editor, names));
  pass();
  // A later pass does not repeat the failed read.
  ASSERT_EQ(store.volumeReads.size(), 1u);
  // The volume's path is resolved inside the repository.
  EXPECT_EQ(store.volumeReads[0], resolvePath(repo.repository, "Aerospace Vehicles\\Reentry.dds"));
  EXPECT_TRUE(store.volumeDepths.empty());
  EXPECT_TRUE(repo.ui.boxes.empty());

  store.volumeReadable = true;
  repo.model.settings.view.releaseTextures = true;
  pass();
  // The release forgets the failure, so the now readable volume is read and uploaded with depth 2.
  EXPECT_EQ(store.volumeDepths, std::vector<int>{2});
  repo.model.settings.view.releaseTextures = true;
  pass();
  EXPECT_EQ(store.volumeReads.size(), 2u);
  // Reads stay at 2 and uploads at 1 after the second release.
  EXPECT_EQ(store.volumeDepths.size(), 1u);
}

}  // namespace
}  // namespace tessarim

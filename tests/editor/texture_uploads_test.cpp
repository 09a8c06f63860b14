#include "editor/texture_uploads.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/records.hpp"
#include "render/frame_state.hpp"

namespace tessarim {
namespace {

RgbaImage pixel(std::uint8_t value) {
  return RgbaImage{1, 1, {value, value, value, 255}};
}

// Each record as a line, with the first pixel's value for uploads.
std::vector<std::string> lines(const TextureUploads& uploads) {
  struct Describe {
    std::string operator()(const MapUpload& r) const {
      return "map " + std::to_string(r.module) + "/" + std::to_string(r.slot) + " = " +
             std::to_string(r.image.pixels[0]);
    }
    std::string operator()(const MapRelease& r) const {
      return "free map " + std::to_string(r.module) + "/" + std::to_string(r.slot);
    }
    std::string operator()(const SceneUpload& r) const {
      return "scene " + std::to_string(static_cast<int>(r.which)) + " = " +
             std::to_string(r.image.pixels[0]);
    }
    std::string operator()(const SceneRelease&) const { return "free scene"; }
    std::string operator()(const PieceUpload& r) const {
      return "piece " + std::to_string(r.piece) + (r.light ? " light" : " day") + " = " +
             std::to_string(r.image.pixels[0]);
    }
    std::string operator()(const PiecesRelease&) const { return "free pieces"; }
    std::string operator()(const VolumeUpload& r) const {
      return "volume = " + std::to_string(r.volume.pixels[0]);
    }
  };
  std::vector<std::string> out;
  for (const TextureUpload& u : uploads) out.push_back(std::visit(Describe{}, u));
  return out;
}

// Records waiting for a paint keep one image per texture: a newer upload of the same texture
// takes the older one's place at the end, releases and other textures stay in their order.
TEST(TextureUploads, AWaitingUploadGivesWayToANewerOneOfTheSameTexture) {
  TextureUploads pending;
  pending.push_back(MapUpload{0, textfile, true, pixel(1)});
  pending.push_back(MapRelease{0, lightfile});
  pending.push_back(PieceUpload{5, true, true, pixel(1)});
  pending.push_back(VolumeUpload{RgbaVolume{1, 1, 1, {1, 1, 1, 1}}});

  TextureUploads more;
  more.push_back(MapRelease{0, textfile});
  more.push_back(MapUpload{0, textfile, true, pixel(2)});
  more.push_back(MapUpload{1, textfile, true, pixel(3)});
  more.push_back(PieceUpload{5, false, true, pixel(2)});  // the day image: another texture
  more.push_back(VolumeUpload{RgbaVolume{1, 1, 1, {2, 2, 2, 2}}});
  more.push_back(SceneUpload{SceneTexture::windowColormap, true, pixel(4)});
  queueTextureUploads(pending, std::move(more));

  EXPECT_EQ(lines(pending), (std::vector<std::string>{
                                "free map 0/2",
                                "piece 5 light = 1",
                                "free map 0/0",
                                "map 0/0 = 2",
                                "map 1/0 = 3",
                                "piece 5 day = 2",
                                "volume = 2",
                                "scene 1 = 4",
                            }));
}

// Which uploads carry a mip chain: maps and scene textures follow MIP filtering, except the
// height and normal maps, which have one level; light images always have theirs.
TEST(TextureUploads, TheStoreGivesEachKindItsMipChain) {
  struct NoFiles : ImageDecoder {
    std::optional<RgbaImage> decode(const std::string&) override { return std::nullopt; }
    std::optional<RgbaVolume> decodeVolume(const std::string&) override { return std::nullopt; }
  } decoder;
  struct Case {
    bool mipmaps;
    std::vector<bool> chains;  // base map, height map, normal map, scene, day piece, light piece
  } cases[] = {
      {true, {true, false, false, true, true, true}},
      {false, {false, false, false, false, false, true}},
  };
  for (const Case& c : cases) {
    TextureStore store(decoder);
    store.mipmaps = c.mipmaps;
    store.upload(0, textfile, pixel(1));
    store.upload(0, heightfile, pixel(1));
    store.upload(0, normalMapSlot, pixel(1));
    store.uploadScene(SceneTexture::terrain, pixel(1));
    store.uploadPiece(0, false, pixel(1));
    store.uploadPiece(0, true, pixel(1));
    std::vector<bool> chains;
    for (const TextureUpload& u : store.take()) {
      std::visit(
          [&chains](const auto& r) {
            if constexpr (requires { r.mipChain; }) chains.push_back(r.mipChain);
          },
          u);
    }
    EXPECT_EQ(chains, c.chains) << "MIP filtering " << c.mipmaps;
    EXPECT_TRUE(store.take().empty());
  }
}

}  // namespace
}  // namespace tessarim

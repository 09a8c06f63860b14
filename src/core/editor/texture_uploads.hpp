#pragma once

// What the texture pass hands to the renderer. The pass runs in the window's frame: it reads and
// decodes the images and records, in order, which textures the device is to get or free. The
// window gives the records to the device as they are made while it can reach the device outside
// a paint; otherwise the paint replays them with GL calls and nothing else. Either way drawing
// never reads a file.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "images/image_files.hpp"
#include "images/png_image.hpp"

namespace tessarim {

// Textures of the whole scene that the user's settings name, not a module.
enum class SceneTexture { terrain, windowColormap };
inline constexpr int sceneTextureCount = 2;

// A module's map (slot 0..8) or the normal map computed from its height map (normalMapSlot).
struct MapUpload {
  int module = 0, slot = 0;
  bool mipChain = false;  // a full mip chain, or the one level
  RgbaImage image;
};
struct MapRelease {
  int module = 0, slot = 0;
};
struct SceneUpload {
  SceneTexture which = SceneTexture::terrain;
  bool mipChain = false;
  RgbaImage image;
};
struct SceneRelease {
  SceneTexture which = SceneTexture::terrain;
};
// A city ground piece's day or light (night) image.
struct PieceUpload {
  int piece = 0;
  bool light = false;
  bool mipChain = false;
  RgbaImage image;
};
struct PiecesRelease {};
// The windshields' reentry volume, kept until the device goes.
struct VolumeUpload {
  RgbaVolume volume;
};

using TextureUpload = std::variant<MapUpload, MapRelease, SceneUpload, SceneRelease, PieceUpload,
                                   PiecesRelease, VolumeUpload>;
using TextureUploads = std::vector<TextureUpload>;

// The device side: the renderer's textures, or a recording in tests.
class TextureTarget {
 public:
  virtual ~TextureTarget() = default;
  virtual void apply(const MapUpload& record) = 0;
  virtual void apply(const MapRelease& record) = 0;
  virtual void apply(const SceneUpload& record) = 0;
  virtual void apply(const SceneRelease& record) = 0;
  virtual void apply(const PieceUpload& record) = 0;
  virtual void apply(const PiecesRelease& record) = 0;
  virtual void apply(const VolumeUpload& record) = 0;
};

// Gives the target every record, in the order the pass made them (a release before the upload
// that replaces it).
void applyTextureUploads(const TextureUploads& uploads, TextureTarget& target);

// Adds a pass's records to those still waiting for a paint (a window that is not drawn, such as a
// minimised one, keeps them). A waiting upload that a newer one of the same texture replaces is
// dropped, so the waiting pixels stay one image per texture however often a file is saved.
void queueTextureUploads(TextureUploads& pending, TextureUploads more);

// Where the pass reads images. The editor decodes with the image readers it has; tests hand out
// fixed images.
class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  // The image of a map file; nothing when it cannot be read.
  virtual std::optional<RgbaImage> decode(const std::string& hostPath) = 0;
  // A DDS volume file; nothing when it cannot be read.
  virtual std::optional<RgbaVolume> decodeVolume(const std::string& hostPath) = 0;
};

// The pass's side of the textures: reads images through the decoder and records what the device
// is to do with them, each with the mip chain its kind takes.
class TextureStore {
 public:
  explicit TextureStore(ImageDecoder& decoder) : decoder_(decoder) {}

  std::optional<RgbaImage> decode(const std::string& hostPath) { return decoder_.decode(hostPath); }
  std::optional<RgbaVolume> decodeVolume(const std::string& hostPath) {
    return decoder_.decodeVolume(hostPath);
  }
  // slot 0..8 a map slot, normalMapSlot the map computed from the height map.
  void upload(int module, int slot, const RgbaImage& image);
  void release(int module, int slot) { add(MapRelease{module, slot}); }
  void uploadScene(SceneTexture which, const RgbaImage& image) {
    add(SceneUpload{which, mipmaps, image});
  }
  void releaseScene(SceneTexture which) { add(SceneRelease{which}); }
  void uploadPiece(int piece, bool light, const RgbaImage& image);
  void releasePieces() { add(PiecesRelease{}); }
  void uploadVolume(RgbaVolume volume) { add(VolumeUpload{std::move(volume)}); }

  // The records so far, for the renderer's next paint.
  TextureUploads take() { return std::exchange(uploads_, {}); }
  // Each record goes to the target as it is made instead of waiting, so that a pass holds one
  // decoded image at a time: the window does so while the device can be reached outside a paint.
  void forwardTo(TextureTarget* target) { forward_ = target; }
  std::size_t records() const { return records_; }  // made since the store was created

  bool mipmaps = true;  // MIP filtering on: full mip chains where the kind allows

 private:
  void add(TextureUpload record);

  ImageDecoder& decoder_;
  TextureUploads uploads_;
  TextureTarget* forward_ = nullptr;
  std::size_t records_ = 0;
};

}  // namespace tessarim

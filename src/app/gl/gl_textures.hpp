#pragma once

#include <QOpenGLFunctions_3_3_Core>
#include <array>
#include <optional>
#include <string>

#include "editor/texture_uploads.hpp"
#include "images/image_files.hpp"
#include "images/png_image.hpp"
#include "model/model.hpp"

namespace tessarim {

// Decodes a map file: the core's readers for DDS, PFM, TGA and HDR, Qt's for PNG, BMP, DIB, JPG
// and PPM. Nothing when the file cannot be read.
std::optional<RgbaImage> decodeImageFile(const std::string& hostPath);

// Decodes with decodeImageFile and decodeVolumeFile; the editor's texture pass reads through it.
class FileImageDecoder : public ImageDecoder {
 public:
  std::optional<RgbaImage> decode(const std::string& hostPath) override;
  std::optional<RgbaVolume> decodeVolume(const std::string& hostPath) override;
};

// The textures the texture pass put on the current GL context: every module slot's maps, the
// scene's, the ground pieces' and the reentry volume.
class GlTextureStore : public TextureTarget {
 public:
  explicit GlTextureStore(QOpenGLFunctions_3_3_Core& gl) : gl_(gl) {}

  void apply(const MapUpload& record) override;
  void apply(const MapRelease& record) override;
  void apply(const SceneUpload& record) override;
  void apply(const SceneRelease& record) override;
  void apply(const PieceUpload& record) override;
  void apply(const PiecesRelease& record) override;
  void apply(const VolumeUpload& record) override;
  // Every texture it holds (the device goes).
  void releaseAll();

  GLuint texture(int module, int slot) const { return textures_[module][slot]; }
  // 0 while none is held.
  GLuint sceneTexture(SceneTexture which) const { return scene_[static_cast<int>(which)]; }
  // A ground piece's day or light image; 0 while none is held.
  GLuint piece(int index, bool light) const {
    return index >= 0 && index < groundPieceCount ? pieces_[index][light ? 1 : 0] : 0;
  }
  GLuint reentry() const { return reentry_; }  // 0 while none is held

 private:
  void release(GLuint& id);

  QOpenGLFunctions_3_3_Core& gl_;
  std::array<std::array<GLuint, mapSlotCount + 1>, maxModules> textures_{};
  std::array<GLuint, sceneTextureCount> scene_{};
  std::array<std::array<GLuint, 2>, groundPieceCount> pieces_{};  // day, light
  GLuint reentry_ = 0;
};

// A texture from RGBA pixels: linear filtering, repeat, optional mip chain.
GLuint makeTexture(QOpenGLFunctions_3_3_Core& gl, const RgbaImage& image, bool mipmaps);

// A DDS volume file read whole; nothing when it cannot be read.
std::optional<RgbaVolume> decodeVolumeFile(const std::string& hostPath);

// A 3D texture of one level: linear filtering, repeat across the slices' plane, depth clamped.
GLuint makeVolumeTexture(QOpenGLFunctions_3_3_Core& gl, const RgbaVolume& volume);

}  // namespace tessarim

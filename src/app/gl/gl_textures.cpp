/*
 * Loads map images into RGBA pixels and turns them into GL textures. decodeImageFile and
 * decodeVolumeFile read the files, makeTexture and makeVolumeTexture upload the pixels, and
 * FileImageDecoder exposes the two decoders. GlTextureStore keeps the texture ids by module and
 * slot, by scene texture, by ground piece and for the one volume. It applies upload and release
 * records to those ids, and every upload first releases the id it replaces.
 */
#include "gl/gl_textures.hpp"

#include <QImage>
#include <QImageReader>
#include <QString>
#include <cstring>
#include <fstream>
#include <utility>

#include "images/image_files.hpp"

namespace tessarim {
namespace {

// Compares the tail of s to the suffix without regard to case in s, so "Rock.DDS" matches ".dds".
// The suffix itself must be given in lower case.
bool endsWith(const std::string& s, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  }
  return true;
}

// Reads the whole file as binary; an empty file gives an empty string, and a file that cannot be
// opened gives nothing.
std::optional<std::string> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

// How each map slot samples: colour maps as they are, grey maps (L8) as luminance, alpha maps
// (A8) as alpha.
void setSwizzle(QOpenGLFunctions_3_3_Core& gl, int slot) {
  GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
  if (slot == heightfile || slot == reflectfile || slot == grimefile || slot == detailfile) {
    swizzle[0] = swizzle[1] = swizzle[2] = GL_RED;
    swizzle[3] = GL_ONE;
  } else if (slot == visibilityfile || slot == controlfile) {
    swizzle[0] = swizzle[1] = swizzle[2] = GL_ZERO;
    swizzle[3] = GL_ALPHA;
  }
  // Acts on whatever texture is bound to GL_TEXTURE_2D, so it must run straight after makeTexture,
  // which leaves the new texture bound. Grey slots copy red into all three colour channels with
  // alpha 1; the alpha slots give zero colour and keep their alpha.
  gl.glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
}

}  // namespace

// A suffix in the table picks the core's decoder, and the first match wins. If the file cannot be
// read, the result is nothing, with no fallback to Qt. Every other suffix goes to QImageReader.
std::optional<RgbaImage> decodeImageFile(const std::string& hostPath) {
  using Decoder = std::optional<RgbaImage> (*)(std::string_view);
  const std::pair<const char*, Decoder> ownReaders[] = {
      {".dds", decodeDds}, {".pfm", decodePfm}, {".tga", decodeTgaOrHdr}, {".hdr", decodeTgaOrHdr}};
  for (const auto& [suffix, decode] : ownReaders) {
    if (!endsWith(hostPath, suffix)) continue;
    const auto bytes = readBytes(hostPath);
    if (!bytes) return std::nullopt;
    return decode(*bytes);
  }
  QImageReader reader(QString::fromStdString(hostPath));
  // Pixels are kept in the order they are stored in the file; any orientation tag in the file is
  // not applied.
  reader.setAutoTransform(false);
  QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  // After the conversion each pixel is four bytes in R, G, B, A order. The rows are copied one at
  // a time through constScanLine into a tightly packed buffer of width * 4 bytes per row.
  image = image.convertToFormat(QImage::Format_RGBA8888);
  RgbaImage out;
  out.width = image.width();
  out.height = image.height();
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y) {
    std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * out.width * 4,
                image.constScanLine(y), static_cast<std::size_t>(out.width) * 4);
  }
  return out;
}

GLuint makeTexture(QOpenGLFunctions_3_3_Core& gl, const RgbaImage& image, bool mipmaps) {
  GLuint id = 0;
  gl.glGenTextures(1, &id);
  gl.glBindTexture(GL_TEXTURE_2D, id);
  // The pixel rows are tightly packed, so unpacking uses an alignment of 1.
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, image.pixels.data());
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // the default the window's text drawing expects
  if (mipmaps) gl.glGenerateMipmap(GL_TEXTURE_2D);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                     mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // With mipmaps, any number of generated levels can be sampled. Without them, level 0 is the only
  // level, which keeps the texture complete.
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mipmaps ? 1000 : 0);
  return id;
}

std::optional<RgbaVolume> decodeVolumeFile(const std::string& hostPath) {
  const auto bytes = readBytes(hostPath);
  if (!bytes) return std::nullopt;
  return decodeDdsVolume(*bytes);
}

GLuint makeVolumeTexture(QOpenGLFunctions_3_3_Core& gl, const RgbaVolume& volume) {
  GLuint id = 0;
  gl.glGenTextures(1, &id);
  gl.glBindTexture(GL_TEXTURE_3D, id);
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, volume.width, volume.height, volume.depth, 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, volume.pixels.data());
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // The depth is the animation's phase 0..1: no wrap from the last slice back to the first.
  gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, 0);
  gl.glBindTexture(GL_TEXTURE_3D, 0);
  return id;
}

std::optional<RgbaImage> FileImageDecoder::decode(const std::string& hostPath) {
  return decodeImageFile(hostPath);
}

std::optional<RgbaVolume> FileImageDecoder::decodeVolume(const std::string& hostPath) {
  return decodeVolumeFile(hostPath);
}

// Deleting id 0 is skipped, and the id always goes back to 0, so releasing twice is harmless and
// the accessors report 0 afterwards.
void GlTextureStore::release(GLuint& id) {
  if (id != 0) gl_.glDeleteTextures(1, &id);
  id = 0;
}

void GlTextureStore::apply(const MapUpload& record) {
  // Records with a module or slot out of range are dropped without a word. A slot equal to
  // mapSlotCount is accepted, because each module's row has mapSlotCount + 1 entries.
  if (record.module < 0 || record.module >= maxModules || record.slot < 0 ||
      record.slot > mapSlotCount)
    return;
  GLuint& id = textures_[record.module][record.slot];
  release(id);
  id = makeTexture(gl_, record.image, record.mipChain);
  // The extra slot at mapSlotCount keeps the plain RGBA swizzle that makeTexture gave it.
  if (record.slot < mapSlotCount) setSwizzle(gl_, record.slot);
}

void GlTextureStore::apply(const MapRelease& record) {
  if (record.module < 0 || record.module >= maxModules || record.slot < 0 ||
      record.slot > mapSlotCount)
    return;
  release(textures_[record.module][record.slot]);
}

void GlTextureStore::apply(const SceneUpload& record) {
  // A new image replaces whatever texture the same scene slot held.
  GLuint& id = scene_[static_cast<int>(record.which)];
  release(id);
  id = makeTexture(gl_, record.image, record.mipChain);
}

void GlTextureStore::apply(const SceneRelease& record) {
  release(scene_[static_cast<int>(record.which)]);
}

void GlTextureStore::apply(const PieceUpload& record) {
  if (record.piece < 0 || record.piece >= groundPieceCount) return;
  // Each ground piece holds two textures: index 0 for the day image and index 1 for the light
  // image.
  GLuint& id = pieces_[record.piece][record.light ? 1 : 0];
  release(id);
  id = makeTexture(gl_, record.image, record.mipChain);
}

void GlTextureStore::apply(const PiecesRelease&) {
  for (auto& pair : pieces_) {
    for (GLuint& id : pair) release(id);
  }
}

void GlTextureStore::apply(const VolumeUpload& record) {
  // Only one volume is held, so a new upload replaces the previous one.
  release(reentry_);
  reentry_ = makeVolumeTexture(gl_, record.volume);
}

void GlTextureStore::releaseAll() {
  for (auto& moduleTextures : textures_) {
    for (GLuint& id : moduleTextures) release(id);
  }
  for (GLuint& id : scene_) release(id);
  // Reuses the pieces' release so that both of the pieces' entries go back to 0.
  apply(PiecesRelease{});
  release(reentry_);
}

}  // namespace tessarim

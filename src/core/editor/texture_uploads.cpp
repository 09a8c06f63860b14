#include "editor/texture_uploads.hpp"

#include "model/records.hpp"
#include "render/frame_state.hpp"

namespace tessarim {

void applyTextureUploads(const TextureUploads& uploads, TextureTarget& target) {
  for (const TextureUpload& upload : uploads)
    std::visit([&target](const auto& record) { target.apply(record); }, upload);
}

void TextureStore::upload(int module, int slot, const RgbaImage& image) {
  // Height and computed normal maps have one level; the others follow MIP filtering.
  const bool chain = mipmaps && slot != heightfile && slot != normalMapSlot;
  uploads_.push_back(MapUpload{module, slot, chain, image});
}

void TextureStore::uploadPiece(int piece, bool light, const RgbaImage& image) {
  // Light images always carry their mip chain; day images follow MIP filtering like maps.
  uploads_.push_back(PieceUpload{piece, light, light || mipmaps, image});
}

}  // namespace tessarim

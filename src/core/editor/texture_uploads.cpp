#include "editor/texture_uploads.hpp"

#include <tuple>

#include "model/records.hpp"
#include "render/frame_state.hpp"

namespace tessarim {
namespace {

// The texture an upload makes (kind, index, sub-index); nothing for a release.
std::optional<std::tuple<int, int, int>> uploadedTexture(const TextureUpload& upload) {
  if (const auto* r = std::get_if<MapUpload>(&upload)) return std::tuple{0, r->module, r->slot};
  if (const auto* r = std::get_if<SceneUpload>(&upload))
    return std::tuple{1, static_cast<int>(r->which), 0};
  if (const auto* r = std::get_if<PieceUpload>(&upload))
    return std::tuple{2, r->piece, r->light ? 1 : 0};
  if (std::holds_alternative<VolumeUpload>(upload)) return std::tuple{3, 0, 0};
  return std::nullopt;
}

}  // namespace

void applyTextureUploads(const TextureUploads& uploads, TextureTarget& target) {
  for (const TextureUpload& upload : uploads)
    std::visit([&target](const auto& record) { target.apply(record); }, upload);
}

void queueTextureUploads(TextureUploads& pending, TextureUploads more) {
  for (TextureUpload& upload : more) {
    // An upload frees what its texture held before, so an older one waiting is never seen.
    if (const auto made = uploadedTexture(upload)) {
      std::erase_if(pending,
                    [&made](const TextureUpload& p) { return uploadedTexture(p) == made; });
    }
    pending.push_back(std::move(upload));
  }
}

void TextureStore::add(TextureUpload record) {
  ++records_;
  if (!forward_) {
    uploads_.push_back(std::move(record));
    return;
  }
  std::visit([this](const auto& r) { forward_->apply(r); }, record);
}

void TextureStore::upload(int module, int slot, const RgbaImage& image) {
  // Height and computed normal maps have one level; the others follow MIP filtering.
  const bool chain = mipmaps && slot != heightfile && slot != normalMapSlot;
  add(MapUpload{module, slot, chain, image});
}

void TextureStore::uploadPiece(int piece, bool light, const RgbaImage& image) {
  // Light images always carry their mip chain; day images follow MIP filtering like maps.
  add(PieceUpload{piece, light, light || mipmaps, image});
}

}  // namespace tessarim

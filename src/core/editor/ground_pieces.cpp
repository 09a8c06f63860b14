/*
 * Loads the day and, where a piece has one, the light thumbnail image of each ground piece into a
 * texture store, for city documents only. GroundPieceState records which images are in place, so
 * calling loadGroundPieces again tries only those still missing. It also records the shown name of
 * every file that failed, so each failure is reported once. releaseGroundPieces drops the store's
 * pieces and clears the flags, so the next load reads every image again.
 */
#include "editor/ground_pieces.hpp"

#include "editor/editor.hpp"
#include "editor/texture_pass.hpp"
#include "model/paths.hpp"
#include "platform/ui.hpp"

namespace tessarim {
namespace {

// Relative to the repository; it is used both for the resolved path that is decoded and for the
// shown name used in messages.
constexpr const char* thumbnailFolder = "groundpieces\\RTS\\thumbs\\";

// Day and light stems by piece index; the light stems are shared where pieces share lighting.
constexpr GroundPieceStems stems[piecesWithImages] = {
    {"f1a"},
    {"f1b"},
    {"f1c"},
    {"f2a"},
    {"f2b"},
    {"f2c"},
    {"f3a"},
    {"f3b"},
    {"f4a"},
    {"f4b"},
    {"f5a"},
    {"f6a"},
    {"f6b"},
    {"f6c"},
    {"f6d"},
    {"f6e"},
    {"f7a"},
    {"f7b"},
    {"f7c"},
    {"f8a"},
    {"f8b"},
    {"f8c"},
    {"f9a"},
    {"f9b"},
    {"f10a"},
    {"f10b"},
    {"f10c"},
    {"f10d"},
    {"f11a"},
    {"f33_Exit-above", "f33_Exit-aboveLIGHT"},
    {"f12b"},
    {"f33_Exit-below", "f33_Exit-belowLIGHT"},
    {"f13b"},
    {"f31_Exit-above", "f31_Exit-aboveLIGHT"},
    {"f14b"},
    {"f15a", "f15aLIGHT"},
    {"f15b", "f15bLIGHT"},
    {"f15c", "f15cLIGHT"},
    {"f15d", "f15dLIGHT"},
    {"f15e", "f15eLIGHT"},
    {"f31_Exit-above-above", "f31_Exit-above-aboveLIGHT"},
    {"f17"},
    {"f18"},
    {"f19"},
    {"f20"},
    {"f21"},
    {"f22"},
    {"f23"},
    {"f24"},
    {"f25", "f25LIGHT"},
    {"f26"},
    {"f27"},
    {"f28"},
    {"f29"},
    {"f30"},
    {"f15f", "f15fLIGHT"},
    {"f15g", "f15gLIGHT"},
    {"f31", "f31LIGHT"},
    {"f32x"},
    {"f33", "f33LIGHT"},
    {"f34", "f34LIGHT"},
    {"city2playerN"},
    {"city2playerS"},
    {"f3218", "f32LIGHT"},
    {"f3236", "f32LIGHT"},
    {"f31aim", "f31LIGHT"},
    {"f31stripe1", "f31LIGHT"},
    {"f31stripe2", "f31LIGHT"},
    {"f31stripe3", "f31LIGHT"},
    {"f8bpark"},
    {"f9bpark"},
    {"PolarCompassQuadrant"},
    {"f31_Exit-above-above-NOSTRIPE", "f31_Exit-above-aboveLIGHT"},
};

// Reads one image into the store; false when it cannot be read (reported once per file).
bool loadOne(Editor& editor, GroundPieceState& state, TextureStore& store, int piece, bool light) {
  // Indexed without a check: callers pass 0..piecesWithImages-1, as the loop in loadGroundPieces
  // does.
  const GroundPieceStems s = stems[piece];
  // The full shown name is the key of the reported set and the message's text, so one file is
  // reported under one name whichever call fails on it.
  const std::string shown =
      groundPieceFile(editor.session.repository.text, light ? s.light : s.day);
  const std::string relative = std::string(thumbnailFolder) + (light ? s.light : s.day) + ".png";
  const auto image = store.decode(resolvePath(editor.session.repository, relative));
  // A decode that fails and an image with no width or height are both treated as a missing file.
  if (!image || image->width <= 0 || image->height <= 0) {
    // insert(...).second is true only the first time a name goes in, and releaseGroundPieces
    // leaves this set as it is, so a file keeps failing quietly after its first message.
    if (state.reported.insert(shown).second) {
      editor.session.ui.message(shown,
                                light ? "Could not find RTS Night" : "Could not find RTS Day",
                                MessageIcon::warning);
    }
    return false;
  }
  if (light) {
    // Light images are kept as RGB: whatever alpha the file has is not a light's.
    RgbaImage opaque = *image;
    // Byte 3 of each 4-byte RGBA pixel is its alpha; for a 2 by 1 image the loop sets bytes 3 and
    // 7.
    for (std::size_t k = 3; k < opaque.pixels.size(); k += 4) opaque.pixels[k] = 255;
    store.uploadPiece(piece, true, opaque);
  } else {
    store.uploadPiece(piece, false, *image);
  }
  return true;
}

}  // namespace

GroundPieceStems groundPieceStems(int piece) {
  // An index out of range gets default stems rather than reading past the table.
  return piece >= 0 && piece < piecesWithImages ? stems[piece] : GroundPieceStems{};
}

std::string groundPieceFile(const std::string& repositoryText, const char* stem) {
  return repositoryText + thumbnailFolder + stem + ".png";
}

void loadGroundPieces(Editor& editor, GroundPieceState& state, TextureStore& store) {
  // Other document kinds load nothing and leave the flags as they were.
  if (!isCity(editor.model().document())) return;
  for (int piece = 0; piece < piecesWithImages; ++piece) {
    // A piece whose day image is in place is skipped as a whole, its light image included.
    if (state.day[piece]) continue;
    state.day[piece] = loadOne(editor, state, store, piece, false);
    // The light image is tried only for stems that name one, and whether or not the day image just
    // loaded.
    if (stems[piece].light && !state.light[piece])
      state.light[piece] = loadOne(editor, state, store, piece, true);
  }
}

// Flags go false with the images, so the next loadGroundPieces reads every piece again.
void releaseGroundPieces(GroundPieceState& state, TextureStore& store) {
  store.releasePieces();
  state.day.fill(false);
  state.light.fill(false);
}

}  // namespace tessarim

#pragma once

// The texture load pass: every map a module names and the renderer does not hold is decoded and
// recorded for the renderer; the canvases are to follow the maps' sizes; one notification lists
// the maps that could not be read and the canvases that do not match. The window runs it in its
// frame, outside the paint, and it edits nothing of the document: the editor applies the canvas
// sizes it found afterwards.

#include <array>
#include <string>

#include "editor/frame.hpp"
#include "editor/ground_pieces.hpp"
#include "editor/texture_uploads.hpp"
#include "model/model.hpp"

namespace tessarim {

struct Editor;

// What the pass remembers between passes, per slot and of the scene's textures.
struct TextureNames {
  // The file name each held texture was read from; a module naming another file gets it
  // reloaded. Empty: nothing held.
  std::array<std::array<std::string, mapSlotCount>, maxModules> loaded;
  // Names that could not be read; they are not tried again (and not announced again) until the
  // module names another file or the textures are released.
  std::array<std::array<std::string, mapSlotCount>, maxModules> failed;
  // The module's map time when each held texture was loaded; a module whose time no longer
  // matches (the outside-change check clears it) gets the file read again.
  std::array<std::array<FileTime, mapSlotCount>, maxModules> loadedTime{};
  // The same for the scene textures, by SceneTexture.
  std::array<std::string, sceneTextureCount> sceneLoaded, sceneFailed;
  FileTime windowColormapTime = 0;
  GroundPieceState groundPieces;
  bool mipmaps = true;  // the MIP filtering the held textures were made with
  // The reentry volume was read (held) or tried since the device was made; a release of the
  // textures lets a failed read be tried again.
  bool reentryHeld = false, reentryTried = false;
};

// Runs the pass when the textures-loaded flag is clear; then sets the flag and clears
// modulesReloaded. The base map (or, without one, the first other map read) sets canvas 0, the
// overlay canvas 1: a size that differs joins frame.canvasFits. A map that cannot be read keeps
// its name in the module and is drawn as missing. The terrain image ("Terrain 1") and the window
// colour map are loaded in the same pass; one that cannot be read is announced once and the
// scene is drawn without it.
void loadMissingTextures(Editor& editor, TextureNames& names, TextureStore& store);

// Whether the frame's texture step has anything to do: a pass due, the textures to release, or
// the reentry volume to read.
bool texturesDue(const Editor& editor, const TextureNames& names);

// The frame's texture step, run by the window outside the paint: releases every texture when the
// view asks (Release Textures, a MIP filtering switch), runs the pass, and reads the reentry
// volume once its effect is on. Returns what the renderer is to do at its next paint.
TextureUploads prepareTextures(Editor& editor, TextureNames& names, ImageDecoder& decoder);
// The same with each record given to the device as it is made (the window makes the device
// current outside the paint), so a pass keeps one decoded image at a time instead of all of them.
// Returns how many records it gave.
std::size_t prepareTextures(Editor& editor, TextureNames& names, ImageDecoder& decoder,
                            TextureTarget& device);

// Gives the modules the canvas sizes the passes found, in one edit ("Fit Canvas") that the
// history keeps like any other: set 0's texels keep their place on the picture (their values in
// developer mode), set 1's scale about its middle. A module that changed since (another file,
// another canvas) is left for the next pass. Waits while a drag's edit is open.
void applyCanvasFits(Editor& editor);

// Releases every texture the renderer holds for every module (MIP filtering changed, or Release
// Textures), so that the next pass loads them again.
void releaseAllTextures(FrameState& frame, TextureNames& names, TextureStore& store);

}  // namespace tessarim

/*
 * Lets the user pick view colours and the document's sixteen-colour scheme through the platform
 * colour chooser. Background and sunlight live in the user settings as 0xAARRGGBB and are saved
 * through the settings store, while people and vehicle colours are float triples in the frame. The
 * chooser uses 0x00BBGGRR, so each value is converted going in and coming out. The scheme commands
 * each open one Edit, change the scheme colours and scheme file through it, and commit it once
 * under the command's name.
 */
#include "commands/colour_commands.hpp"

#include <array>
#include <cstdint>
#include <optional>

#include "commands/command_table.hpp"
#include "commands/menu_context.hpp"
#include "editing/edit_history.hpp"
#include "editor/editor.hpp"
#include "formats/palette.hpp"
#include "model/paths.hpp"
#include "platform/settings_store.hpp"
#include "platform/ui.hpp"

namespace tessarim {
namespace {

// The chooser exchanges 0x00BBGGRR, the settings keep 0xAARRGGBB: the same swap both ways.
std::uint32_t swapRedAndBlue(std::uint32_t colour) {
  // Alpha is dropped: for example, 0xAA112233 becomes 0x00332211, and swapping that again gives
  // 0x00112233.
  return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

// Background, sunlight and any other value give null, which chooseViewColour uses to tell frame
// colours from settings colours.
std::array<float, 3>* floatColour(FrameState& frame, ViewColour which) {
  ViewColours& c = frame.colours;
  switch (which) {
    case ViewColour::skin:
      return &c.skin;
    case ViewColour::hairLips:
      return &c.hairLips;
    case ViewColour::eyes:
      return &c.eyes;
    case ViewColour::trim:
      return &c.trim;
    case ViewColour::dynamicText:
      return &c.dynamicText;
    default:
      return nullptr;
  }
}

// The colours are read when drawing; the file's name is saved with the document.
constexpr Changes schemeColourChanges = Change::geometry | Change::menus;
constexpr Changes schemeFileChanges = Change::modified | Change::title | Change::menus;

// The chooser edits the sixteen colours as its custom row; on OK they become the scheme and are
// written to its file at once (a scheme without a file asks for one).
void editSchemeColours(Editor& editor, Edit& edit) {
  Session& session = editor.session;
  const Document& document = editor.model().document();
  Palette colours = document.schemeColours;
  // It starts at the current instance's key colour, the one the user most likely came to change.
  const Selection& sel = editor.model().selection;
  // The fallback is entry 0 when no valid module and instance are current, or when the key is
  // outside 0 to paletteColourCount-1, as with -1 for "Not Colorized".
  std::uint32_t initial = colours[0];
  if (sel.currentModule >= 0 && sel.currentModule < document.wldfiles && sel.currentInstance >= 0) {
    const auto& instances = document.module[sel.currentModule].instances;
    if (static_cast<std::size_t>(sel.currentInstance) < instances.size()) {
      const int key = instances[sel.currentInstance].colourKey;
      if (key >= 0 && key < paletteColourCount) initial = colours[key];
    }
  }
  // On cancel nothing is added to the edit; in New Scheme the cleared file and grey ramp set
  // earlier are still committed.
  if (!session.ui.chooseColour(initial, colours)) return;
  edit.part(document.schemeColours, schemeColourChanges) = colours;
  std::string path = document.schemeFile;
  // The path goes in as a copy, and only a path that writePalette has changed is recorded, so an
  // unchanged file name adds no modified or title change.
  writePalette(session, path, colours, false);
  if (path != document.schemeFile) edit.part(document.schemeFile, schemeFileChanges) = path;
}

}  // namespace

std::uint32_t chooserFromFloats(const std::array<float, 3>& c) {
  const auto byte = [](float v) {
    // Each channel is clamped to 0..1 and truncated, so 0.5 gives 127 (from 127.5), and 127
    // converts back to about 0.498; a round trip can move a channel down by one step.
    return static_cast<std::uint32_t>(v <= 0 ? 0 : v >= 1 ? 255 : static_cast<int>(v * 255));
  };
  // Red (c[0]) goes to the low byte, so {1, 0, 0} gives 0x000000FF in the chooser's 0x00BBGGRR
  // order.
  return byte(c[2]) << 16 | byte(c[1]) << 8 | byte(c[0]);
}

std::array<float, 3> floatsFromChooser(std::uint32_t bgr) {
  return {static_cast<float>(bgr & 0xFF) / 255.0f, static_cast<float>(bgr >> 8 & 0xFF) / 255.0f,
          static_cast<float>(bgr >> 16 & 0xFF) / 255.0f};
}

bool chooseViewColour(Editor& editor, const Command& command) {
  Session& session = editor.session;
  UserSettings& user = editor.user;
  const auto which = static_cast<ViewColour>(command.code);
  std::uint32_t* registryColour = which == ViewColour::background ? &user.backgroundColor
                                  : which == ViewColour::sunlight ? &user.sunlightColor
                                                                  : nullptr;
  std::array<float, 3>* colour = floatColour(editor.frame, which);
  // A code that is neither a settings colour nor a frame colour leaves the command unhandled.
  if (!registryColour && !colour) return false;

  // The custom row starts as a grey ramp and is then read from the user's file. It is written back
  // even when the dialog is cancelled, so edits to the custom row are kept.
  Palette custom = greyRamp();
  readPalette(session, user.customColorsPath, custom, true);
  const std::uint32_t initial =
      registryColour ? swapRedAndBlue(*registryColour) : chooserFromFloats(*colour);
  const std::optional<std::uint32_t> chosen = session.ui.chooseColour(initial, custom);
  writePalette(session, user.customColorsPath, custom, true);
  // Cancelling still counts as handled.
  if (!chosen) return true;

  if (registryColour) {
    // The dialog has no alpha: the stored colour keeps its own.
    *registryColour = (*registryColour & 0xFF000000u) | swapRedAndBlue(*chosen);
    session.store.writeNumber(
        mainKey, which == ViewColour::background ? "Background Color" : "Sunlight Color",
        *registryColour);
  } else {
    *colour = floatsFromChooser(*chosen);
  }
  return true;
}

bool canChangeScheme(const MenuContext& c, const Command&) {
  return c.document;
}

bool newScheme(Editor& editor, const Command&) {
  Model& model = editor.model();
  // Scheme commands report failure when placesModules is false for the document.
  if (!placesModules(model.document())) return false;
  Edit edit(model, editor.history, "New Scheme");
  // The file is cleared before the colours are edited, so the scheme gets a new file rather than
  // overwriting the old one, and editSchemeColours starts from the grey ramp.
  edit.part(model.document().schemeFile, schemeFileChanges).clear();
  edit.part(model.document().schemeColours, schemeColourChanges) = greyRamp();
  editSchemeColours(editor, edit);
  edit.commit();
  return true;
}

bool loadScheme(Editor& editor, const Command&) {
  Session& session = editor.session;
  Model& model = editor.model();
  const Document& document = model.document();
  if (!placesModules(document)) return false;
  std::string start = document.schemeFile;
  if (start.empty()) {
    // Beside the document, under its name: too short a name has no such place.
    if (document.documentPath.size() <= 4) return false;
    start = document.documentPath.substr(0, document.documentPath.size() - 3) + "pal";
  }
  const std::vector<std::string> chosen = session.ui.openFile(
      FileFilter{"Palette (*.pal)", "*.PAL"}, resolvePath(session.repository, start), false);
  // An empty result means the dialog was cancelled, and the document is left as it was.
  if (chosen.empty()) return true;
  std::string path = chosen.front();
  // The path is stored relative to the repository, in the same form the scheme file is resolved
  // from when the dialog opens.
  makeRelative(session.repository, path);
  Palette colours = document.schemeColours;
  readPalette(session, path, colours, false);
  // The file name and the colours change inside one Edit, committed together.
  Edit edit(model, editor.history, "Load Scheme");
  edit.part(document.schemeFile, schemeFileChanges) = path;
  edit.part(document.schemeColours, schemeColourChanges) = colours;
  edit.commit();
  return true;
}

bool editScheme(Editor& editor, const Command&) {
  Model& model = editor.model();
  if (!placesModules(model.document())) return false;
  Edit edit(model, editor.history, "Edit Scheme");
  editSchemeColours(editor, edit);
  edit.commit();
  return true;
}

}  // namespace tessarim

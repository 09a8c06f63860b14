/*
 * Menu handlers and menu rules for RTS node editing, contact sheets and zonal scaling in a city:
 * the handlers write view state and return true, and the rules read a MenuContext to decide
 * whether an item is enabled or checked.
 */
#include "commands/city_commands.hpp"

#include "commands/command_table.hpp"
#include "commands/menu_context.hpp"
#include "editor/editor.hpp"

namespace tessarim {

bool setRtsEditMode(Editor& editor, const Command& command) {
  // The code is narrowed to a byte, and rtsEditModeIs compares the stored byte with the full code,
  // so mode codes must fit in 0 to 255 to ever show as checked.
  editor.view().rtsEditMode = static_cast<std::uint8_t>(command.code);
  return true;
}

bool rtsEditModeIs(const MenuContext& c, const Command& command) {
  return c.view.rtsEditMode == command.code;
}

bool raiseContactSheetRefresh(Editor& editor, const Command&) {
  editor.view().contactSheetRefresh = true;
  return true;
}

bool canRefreshContactSheet(const MenuContext& c, const Command&) {
  return c.city && c.currentGroup == 0;
}

bool buildingChosen(const MenuContext& c, const Command&) {
  return c.city && c.currentGroup >= 1;
}

// A selected node is where a path search starts.
bool canFindPath(const MenuContext& c, const Command&) {
  return c.model.document().streetNodes.selectedNode >= 0;
}

bool rtsNodeFlagSet(const MenuContext& c, const Command& command) {
  // The command's code is a bit mask: for example, code 2 tests only the second flag bit.
  return (c.model.document().streetNodes.selectedFlags &
          static_cast<std::uint32_t>(command.code)) != 0;
}

// The city's zonal-scaling flag is saved with the document.
bool zonalScalingOn(const MenuContext& c, const Command&) {
  return c.model.document().rtsEnabled;
}
}  // namespace tessarim

#pragma once

// The steps the repository commands share: running the repository script while the window
// shows what runs, and telling what became of it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui.hpp"
#include "repository/vault.hpp"

namespace tessarim {

struct Editor;

void tell(Editor& editor, std::string_view text, std::string_view caption, MessageIcon icon);

// A level the command does not expect, told as "Exit code: %i" and the hint; the command ends
// there and the editor goes on.
void unexpected(Editor& editor, std::string_view caption, int level, std::string_view hint = {});

// One run of the repository script in the repository folder, the window naming it by caption
// meanwhile. The one-second timer's checks wait until it is done.
VaultRun runWaiting(Editor& editor, std::string_view caption, std::string_view command,
                    const std::vector<std::string>& arguments = {});

// As runWaiting; a script that could not be started (told with its spawn label) or whose result
// cannot be read is told with the command's caption, and nothing comes back.
std::optional<VaultResult> runStep(Editor& editor, std::string_view caption,
                                   std::string_view spawnLabel, std::string_view command,
                                   const std::vector<std::string>& arguments = {});

}  // namespace tessarim

/*
 * Runs the repository script through runVault while the UI shows a waiting caption. Failures are
 * turned into error message boxes through tell. runStep builds on runWaiting and turns a failed
 * start or an unreadable result into nothing, while unexpected formats an exit level the caller
 * did not expect.
 */
#include "commands/repository_steps.hpp"

#include <utility>

#include "editor/editor.hpp"
#include "formats/text_writer.hpp"

namespace tessarim {

void tell(Editor& editor, std::string_view text, std::string_view caption, MessageIcon icon) {
  editor.session.ui.messageBox(text, caption, icon, MessageButtons::ok);
}

void unexpected(Editor& editor, std::string_view caption, int level, std::string_view hint) {
  std::string text = formatText("Exit code: %i", level);
  if (!hint.empty()) text.append(" ").append(hint);
  tell(editor, text, caption, MessageIcon::error);
}

VaultRun runWaiting(Editor& editor, std::string_view caption, std::string_view command,
                    const std::vector<std::string>& arguments) {
  Session& s = editor.session;
  VaultRun run;
  // While the window keeps drawing, the timer must not read files the script is changing.
  const bool wasBusy = std::exchange(editor.window.busy, true);
  s.ui.whileWaiting(caption, [&] {
    run = runVault(s.processes, s.repository.host, editor.user.tempPath, command, arguments);
  });
  // The earlier busy value is put back rather than false, so a caller that had already set busy
  // keeps it after this run.
  editor.window.busy = wasBusy;
  return run;
}

std::optional<VaultResult> runStep(Editor& editor, std::string_view caption,
                                   std::string_view spawnLabel, std::string_view command,
                                   const std::vector<std::string>& arguments) {
  VaultRun run = runWaiting(editor, caption, command, arguments);
  if (!run.started) {
    // The spawn error code is shown in hexadecimal under the command's caption.
    tell(editor, formatText("Could not spawn Vault process: %s\n\n%X", spawnLabel, run.error),
         caption, MessageIcon::error);
    return std::nullopt;
  }
  if (!run.result.read) {
    // The parse failure text is shown under the fixed caption "VaultParseResult" rather than the
    // command's own caption.
    tell(editor, run.result.failure, "VaultParseResult", MessageIcon::error);
    return std::nullopt;
  }
  // Moving the result out avoids copying its strings on return.
  return std::move(run.result);
}

}  // namespace tessarim

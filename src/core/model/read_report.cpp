/*
 * Shows a reader's notices and questions as message boxes and a mesh file dialog, or records them
 * and answers from stored name-path pairs.
 */
#include "model/read_report.hpp"

namespace tessarim {
namespace {

std::string lastPathComponent(std::string_view name) {
  // Either separator counts, so "a\b.wld" and "a/b.wld" both give "b.wld"; with no separator the
  // whole name is kept.
  auto at = name.find_last_of("\\/");
  return std::string{at == std::string_view::npos ? name : name.substr(at + 1)};
}

}  // namespace

void ShownReadReport::notice(std::string_view text, std::string_view caption, MessageIcon icon) {
  ui_.messageBox(text, caption, icon, MessageButtons::ok);
}

bool ShownReadReport::retryOpening(std::string_view text) {
  return ui_.messageBox(text, "File not loaded!", MessageIcon::warning,
                        MessageButtons::retryCancel) == MessageAnswer::retry;
}

std::optional<std::string> ShownReadReport::replacementFor(std::string_view missing) {
  auto chosen =
      ui_.openFile(FileFilter{"Mesh files (*.wld)", "*.WLD"}, lastPathComponent(missing), false);
  // An empty result leaves the mesh out; otherwise the first chosen path is used.
  if (chosen.empty()) return std::nullopt;
  return chosen.front();
}

std::optional<std::string> KeptReadReport::replacementFor(std::string_view name) {
  // Each request is recorded, matched or not; the first pair with the same name wins.
  missing.emplace_back(name);
  for (const auto& [stored, path] : replacements) {
    if (stored == name) return path;
  }
  return std::nullopt;
}

}  // namespace tessarim

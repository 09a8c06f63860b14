#pragma once

#include <array>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/light_values.hpp"
#include "platform/modifier_values.hpp"

namespace tessarim {

enum class MessageIcon { none, information, warning, error, question };
enum class MessageButtons { ok, okCancel, yesNo, yesNoCancel, retryCancel };
enum class MessageAnswer { ok, cancel, yes, no, retry };

struct FileFilter {
  std::string description;  // "Supported files (*.wld,*.asm,*.cty)"
  std::string pattern;      // "*.WLD;*.ASM;*.CTY"
};

// What the repository's file commands ask the path picker for.
enum class PathKind {
  existingFiles,  // one or more files that exist
  newFile,        // one file name, which need not exist (its folder must)
  folder,         // one folder
};
struct PathRequest {
  PathKind kind = PathKind::existingFiles;
  std::string title;           // "Select Files to Delete"
  FileFilter filter;           // files only
  std::string startFolder;     // host path the picker opens in
  bool mayMakeFolder = false;  // folders only: the picker offers to make a new folder
};

// What the program asks of the user. The editor shows real dialogs; tests and the batch
// front end answer from a script or a default.
class Ui {
 public:
  virtual ~Ui() = default;
  virtual MessageAnswer messageBox(std::string_view text, std::string_view caption,
                                   MessageIcon icon, MessageButtons buttons) = 0;
  // Host paths of the chosen files; empty when cancelled.
  virtual std::vector<std::string> openFile(const FileFilter& filter, std::string_view startPath,
                                            bool multiple) = 0;
  // Host path of the chosen file; nothing when cancelled.
  virtual std::optional<std::string> saveFile(const FileFilter& filter, std::string_view startPath,
                                              std::string_view defaultExtension) = 0;

  // The colour chooser, fully opened, starting at `initial`; colours are 0x00BBGGRR. The sixteen
  // custom colours are shown and may be changed by the user whatever the answer. Nothing when
  // cancelled; a front end without dialogs cancels.
  virtual std::optional<std::uint32_t> chooseColour(std::uint32_t initial,
                                                    std::array<std::uint32_t, 16>& customColours) {
    (void)initial;
    (void)customColours;
    return std::nullopt;
  }

  // The "Modifiers" dialog over the stored `values`, which it shows and keeps up to date: each
  // "Accept" reads the edits into them and calls `accepted`, the dialog staying open; "Reset"
  // resets their numbers and shows them again; "Cancel" closes. A front end without dialogs
  // closes at once.
  virtual void modifiersDialog(ModifierValues& values,
                               const std::function<void(const ModifierValues&)>& accepted) {
    (void)values;
    (void)accepted;
  }

  // The "Commit" dialog: the description the user typed, at most 1023 characters, or "Manual
  // Commit" when the box was left empty; nothing when cancelled. A front end without dialogs
  // cancels.
  virtual std::optional<std::string> commitDialog() { return std::nullopt; }

  // The "Light Effect Properties" dialog over `values`: OK puts what the dialog shows into them
  // and answers true; Cancel answers false and the light stays as it was. Its colour chooser
  // shows and may change the sixteen custom colours (0x00BBGGRR). A front end without dialogs
  // cancels.
  virtual bool lightDialog(LightValues& values, std::array<std::uint32_t, 16>& customColours) {
    (void)values;
    (void)customColours;
    return false;
  }

  // The path picker of the repository's file commands: host paths of what was chosen, empty
  // when cancelled. A front end without dialogs cancels.
  virtual std::vector<std::string> selectPaths(const PathRequest& request) {
    (void)request;
    return {};
  }

  // The "Rename Folder" dialog: the new name typed, or nothing when cancelled or left empty. A
  // front end without dialogs cancels.
  virtual std::optional<std::string> renameFolderDialog() { return std::nullopt; }

  // Moves a file or folder to the desktop's trash, where the user may restore it: 0, or the
  // system's error number when it could not be moved. A front end without a desktop has no
  // trash and refuses.
  virtual int moveToTrash(const std::string& hostPath) {
    (void)hostPath;
    return ENOTSUP;
  }

  // Runs work, which waits for another program, while the window keeps drawing and a small
  // window names what runs (caption); the editor takes no input until work returns.
  virtual void whileWaiting(std::string_view caption, const std::function<void()>& work) {
    (void)caption;
    work();
  }

  MessageAnswer message(std::string_view text, std::string_view caption,
                        MessageIcon icon = MessageIcon::none) {
    return messageBox(text, caption, icon, MessageButtons::ok);
  }
};

}  // namespace tessarim

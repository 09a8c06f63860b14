#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui.hpp"

namespace tessarim {

// What a reader met on its way, told in the order it met it: notices the user reads (a file
// mended, refused or cut short) and the two questions only a person answers. A reader knows
// nothing of dialogs; the editor shows each as it comes, a batch run or a test keeps them.
class ReadReport {
 public:
  virtual ~ReadReport() = default;
  virtual void notice(std::string_view text, std::string_view caption, MessageIcon icon) = 0;
  // Whether to try opening the document again after the failure the text names.
  virtual bool retryOpening(std::string_view text) = 0;
  // The host path of a mesh file to read in place of `missing` (a stored name the reader could
  // not read); nothing leaves the mesh out.
  virtual std::optional<std::string> replacementFor(std::string_view missing) = 0;
};

// Tells the user in message boxes and asks for a replacement in the file dialog.
class ShownReadReport : public ReadReport {
 public:
  explicit ShownReadReport(Ui& ui) : ui_(ui) {}
  void notice(std::string_view text, std::string_view caption, MessageIcon icon) override;
  bool retryOpening(std::string_view text) override;
  std::optional<std::string> replacementFor(std::string_view missing) override;

 private:
  Ui& ui_;
};

struct ReadNotice {
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::none;
  bool operator==(const ReadNotice&) const = default;
};

// Keeps what a read met as data and answers from what it was given: no retry, and a
// replacement only for the names it holds.
class KeptReadReport : public ReadReport {
 public:
  void notice(std::string_view text, std::string_view caption, MessageIcon icon) override {
    notices.push_back({std::string{text}, std::string{caption}, icon});
  }
  bool retryOpening(std::string_view text) override {
    notices.push_back({std::string{text}, "File not loaded!", MessageIcon::warning});
    return false;
  }
  std::optional<std::string> replacementFor(std::string_view missing) override;

  std::vector<ReadNotice> notices;
  std::vector<std::string> missing;  // the names a replacement was asked for, in order
  std::vector<std::pair<std::string, std::string>> replacements;  // stored name, host path
};

}  // namespace tessarim

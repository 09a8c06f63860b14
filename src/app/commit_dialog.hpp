#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;

namespace tessarim {

// The "Commit" dialog: a brief description of what is committed, typed over as many lines as
// the user likes (Enter starts a new one). "Commit Changes" accepts, Cancel or Escape closes.
class CommitDialog : public QDialog {
 public:
  explicit CommitDialog(QWidget* parent = nullptr);

  // What the commit is described by: the text, at most 1023 characters, or "Manual Commit" when
  // the box was left empty.
  std::string description() const;

 private:
  QPlainTextEdit* edit_ = nullptr;
};

}  // namespace tessarim

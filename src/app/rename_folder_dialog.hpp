#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

namespace tessarim {

// The "Rename Folder" dialog: the folder's new name, typed on one line. "Commit Changes"
// accepts; Cancel or Escape closes.
class RenameFolderDialog : public QDialog {
 public:
  explicit RenameFolderDialog(QWidget* parent = nullptr);

  // The typed name, at most 259 characters; empty when nothing was typed.
  std::string name() const;

 private:
  QLineEdit* edit_ = nullptr;
};

}  // namespace tessarim

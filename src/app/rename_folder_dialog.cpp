/*
 * Asks for a new folder name on one line and returns it as UTF-8 text; an empty result is what
 * renameFolderDialog treats as a cancel.
 */
#include "rename_folder_dialog.hpp"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessarim {

RenameFolderDialog::RenameFolderDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Rename Folder");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Enter the new name for this folder:"));
  edit_ = new QLineEdit;
  edit_->setObjectName("Name");
  // The line edit holds at most 259 characters.
  edit_->setMaxLength(259);
  layout->addWidget(edit_);
  auto* buttons = new QDialogButtonBox;
  QPushButton* commit = buttons->addButton("Commit Changes", QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  // Makes Enter in the line edit press "Commit Changes".
  commit->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(420, 120);
  // Typing starts in the name field as soon as the dialog opens.
  edit_->setFocus();
}

std::string RenameFolderDialog::name() const {
  return edit_->text().toStdString();
}

}  // namespace tessarim

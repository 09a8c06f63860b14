/*
 * Lays out the Commit dialog (a prompt, three sample descriptions, a multi-line text box, and
 * Commit/Cancel buttons) and turns the box's text into the commit description.
 */
#include "commit_dialog.hpp"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessarim {

CommitDialog::CommitDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Commit");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Please provide a brief description..."));
  for (const char* example :
       {"    Added a cargo hatch to the tug", "    Fixed texels on the harbour crane",
        "    Moved the street lights of the old town"}) {
    layout->addWidget(new QLabel(example));
  }
  edit_ = new QPlainTextEdit;
  edit_->setObjectName("Description");
  // Tab moves focus on to the buttons instead of typing a tab into the description.
  edit_->setTabChangesFocus(true);
  layout->addWidget(edit_);
  auto* buttons = new QDialogButtonBox;
  QPushButton* commit = buttons->addButton("Commit Changes", QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  commit->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(520, 300);
  // Typing starts in the box as soon as the dialog opens.
  edit_->setFocus();
}

std::string CommitDialog::description() const {
  // The text is cut to its first 1023 QString characters, so 1500 typed characters keep 1023. Text
  // of only blanks is not empty and is returned as it stands.
  const QString text = edit_->toPlainText().left(1023);
  return text.isEmpty() ? std::string{"Manual Commit"} : text.toStdString();
}

}  // namespace tessarim

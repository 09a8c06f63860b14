/*
 * Maps the editor's Ui interface onto Qt widgets: message boxes, file and folder dialogs, the
 * colour chooser, the program's own dialogs, the trash, and a wait that runs work off the main
 * thread. Every dialog is parented to parent_, which setParent sets, and runs through exec, so
 * each method returns only once the user has answered. Each dialog method makes a KeysBackTo
 * before its dialog, so the dialog is destroyed before the window is activated again. openFile,
 * saveFile and selectPaths build their dialog with makeDialog, whose name filter comes from
 * caseFreePatterns.
 */
#include "qt_ui.hpp"

#include <QColorDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <cerrno>
#include <exception>
#include <thread>

#include "commit_dialog.hpp"
#include "light_dialog.hpp"
#include "modifiers_dialog.hpp"
#include "rename_folder_dialog.hpp"

namespace tessarim {
namespace {

QString text(std::string_view s) {
  // The length is passed explicitly because a string_view need not be null-terminated.
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QFileDialog* makeDialog(QWidget* parent, const FileFilter& filter, std::string_view startPath) {
  // The caller owns the returned dialog; each caller here wraps it in a unique_ptr at once.
  auto* dialog = new QFileDialog(parent);
  // Qt's own dialog behaves the same on every desktop, and the tests can drive it.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  // The description already names the patterns; the case-free ones behind it stay hidden.
  dialog->setOption(QFileDialog::HideNameFilterDetails);
  dialog->setNameFilter(text(filter.description) + " (" + caseFreePatterns(filter.pattern) + ")");
  // A folder opens the dialog inside it. Any other path, including one that does not exist yet,
  // opens its parent folder with the file name already filled in.
  QFileInfo start(text(startPath));
  if (start.isDir()) {
    dialog->setDirectory(start.absoluteFilePath());
  } else {
    dialog->setDirectory(start.absolutePath());
    dialog->selectFile(start.fileName());
  }
  return dialog;
}

// Gives the keyboard back to the window when a dialog closes. A window manager does this by
// itself; without one (a bare X server) the keys would go nowhere until the next click.
class KeysBackTo {
 public:
  explicit KeysBackTo(QWidget* window) : window_(window) {}
  KeysBackTo(const KeysBackTo&) = delete;
  KeysBackTo& operator=(const KeysBackTo&) = delete;
  // Members are destroyed in reverse order, so a KeysBackTo declared before a dialog runs this
  // after the dialog is gone. A null window does nothing.
  ~KeysBackTo() {
    if (window_) window_->activateWindow();
  }

 private:
  QWidget* window_;
};

}  // namespace

// Only ASCII letters are bracketed; digits, dots and stars pass through unchanged. For example,
// "*.a1;*.b" becomes "*.[aA]1 *.[bB]".
QString caseFreePatterns(std::string_view pattern) {
  QString out;
  for (char c : pattern) {
    // Qt separates the patterns inside one name filter with spaces, not semicolons.
    if (c == ';') {
      out += ' ';
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      const QChar q(c);
      out += '[' + q.toLower() + q.toUpper() + ']';
    } else {
      out += QChar(c);
    }
  }
  return out;
}

MessageAnswer QtUi::messageBox(std::string_view message, std::string_view caption, MessageIcon icon,
                               MessageButtons buttons) {
  const KeysBackTo keys(parent_);
  QMessageBox box(parent_);
  box.setWindowTitle(text(caption));
  box.setText(text(message));
  switch (icon) {
    case MessageIcon::none:
      box.setIcon(QMessageBox::NoIcon);
      break;
    case MessageIcon::information:
      box.setIcon(QMessageBox::Information);
      break;
    case MessageIcon::warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageIcon::error:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageIcon::question:
      box.setIcon(QMessageBox::Question);
      break;
  }
  QMessageBox::StandardButtons set;
  // The escape button is the answer that Escape or the close button gives: the most cautious
  // button of each set.
  QMessageBox::StandardButton escape = QMessageBox::NoButton;
  switch (buttons) {
    case MessageButtons::ok:
      set = QMessageBox::Ok;
      escape = QMessageBox::Ok;
      break;
    case MessageButtons::okCancel:
      set = QMessageBox::Ok | QMessageBox::Cancel;
      escape = QMessageBox::Cancel;
      break;
    case MessageButtons::yesNo:
      set = QMessageBox::Yes | QMessageBox::No;
      escape = QMessageBox::No;
      break;
    case MessageButtons::yesNoCancel:
      set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      escape = QMessageBox::Cancel;
      break;
    case MessageButtons::retryCancel:
      set = QMessageBox::Retry | QMessageBox::Cancel;
      escape = QMessageBox::Cancel;
      break;
  }
  box.setStandardButtons(set);
  box.setEscapeButton(escape);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return MessageAnswer::yes;
    case QMessageBox::No:
      return MessageAnswer::no;
    case QMessageBox::Retry:
      return MessageAnswer::retry;
    case QMessageBox::Cancel:
      return MessageAnswer::cancel;
    // Ok, and any result not listed above, is reported as ok.
    default:
      return MessageAnswer::ok;
  }
}

std::vector<std::string> QtUi::openFile(const FileFilter& filter, std::string_view startPath,
                                        bool multiple) {
  const KeysBackTo keys(parent_);
  std::unique_ptr<QFileDialog> dialog{makeDialog(parent_, filter, startPath)};
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  std::vector<std::string> chosen;
  // A cancelled dialog gives an empty vector. With multiple false, the vector holds at most one
  // path.
  if (dialog->exec() == QDialog::Accepted) {
    for (const QString& file : dialog->selectedFiles()) chosen.push_back(file.toStdString());
  }
  return chosen;
}

std::optional<std::string> QtUi::saveFile(const FileFilter& filter, std::string_view startPath,
                                          std::string_view defaultExtension) {
  const KeysBackTo keys(parent_);
  std::unique_ptr<QFileDialog> dialog{makeDialog(parent_, filter, startPath)};
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  // Qt appends this suffix only when the typed name has none.
  dialog->setDefaultSuffix(text(defaultExtension));
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  return dialog->selectedFiles().front().toStdString();
}

std::optional<std::uint32_t> QtUi::chooseColour(std::uint32_t initial,
                                                std::array<std::uint32_t, 16>& customColours) {
  // Colours are packed with red in the low byte. For example, 0x0000FF gives red 255, green 0,
  // blue 0, and fromQt packs it back to the same value.
  const auto toQt = [](std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>(bgr >> 8 & 0xFF),
                  static_cast<int>(bgr >> 16 & 0xFF));
  };
  const auto fromQt = [](const QColor& c) {
    return static_cast<std::uint32_t>(c.blue()) << 16 | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.red());
  };
  // Qt keeps one row of custom colours for the whole program; it is loaded from the caller's
  // palette and read back after the dialog, so the palette file stays the one source.
  for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, toQt(customColours[i]));
  const KeysBackTo keys(parent_);
  QColorDialog dialog(toQt(initial), parent_);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // The custom colours are read back even after a cancel, so changes made to the row inside a
  // cancelled dialog are kept.
  for (int i = 0; i < 16; ++i) customColours[i] = fromQt(QColorDialog::customColor(i));
  if (!accepted) return std::nullopt;
  return fromQt(dialog.selectedColor());
}

std::optional<std::string> QtUi::commitDialog() {
  const KeysBackTo keys(parent_);
  CommitDialog dialog(parent_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.description();
}

bool QtUi::lightDialog(LightValues& values, std::array<std::uint32_t, 16>& customColours) {
  const KeysBackTo keys(parent_);
  // Colours picked from inside the light dialog go through chooseColour with the same custom row.
  // values is written only on accept.
  LightDialog dialog(
      values, [&](std::uint32_t initial) { return chooseColour(initial, customColours); }, parent_);
  if (dialog.exec() != QDialog::Accepted) return false;
  values = dialog.values();
  return true;
}

std::vector<std::string> QtUi::selectPaths(const PathRequest& request) {
  const KeysBackTo keys(parent_);
  std::unique_ptr<QFileDialog> dialog{makeDialog(parent_, request.filter, request.startFolder)};
  dialog->setWindowTitle(text(request.title));
  switch (request.kind) {
    case PathKind::existingFiles:
      dialog->setAcceptMode(QFileDialog::AcceptOpen);
      dialog->setFileMode(QFileDialog::ExistingFiles);
      break;
    case PathKind::newFile:
      // The command itself refuses a name that is taken, with its own message.
      dialog->setAcceptMode(QFileDialog::AcceptOpen);
      dialog->setFileMode(QFileDialog::AnyFile);
      dialog->setOption(QFileDialog::DontConfirmOverwrite);
      break;
    case PathKind::folder:
      dialog->setAcceptMode(QFileDialog::AcceptOpen);
      dialog->setFileMode(QFileDialog::Directory);
      dialog->setOption(QFileDialog::ShowDirsOnly);
      // Clears the name filter that makeDialog set, so no folder is hidden by a file pattern.
      dialog->setNameFilter({});
      // Read-only is how Qt's dialog leaves out its new-folder button.
      dialog->setOption(QFileDialog::ReadOnly, !request.mayMakeFolder);
      break;
  }
  std::vector<std::string> chosen;
  if (dialog->exec() == QDialog::Accepted) {
    for (const QString& path : dialog->selectedFiles()) chosen.push_back(path.toStdString());
  }
  return chosen;
}

std::optional<std::string> QtUi::renameFolderDialog() {
  const KeysBackTo keys(parent_);
  RenameFolderDialog dialog(parent_);
  // An accepted but empty name is returned the same way as a cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.name().empty()) return std::nullopt;
  return dialog.name();
}

int QtUi::moveToTrash(const std::string& hostPath) {
  // Without its data folder Qt would make the trash inside the current folder, which here is
  // the repository.
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  // Returns an errno value on failure, or EACCES when none is set.
  if (data.isEmpty() || !QDir().mkpath(data)) return errno != 0 ? errno : EACCES;
  // Cleared so that an errno left by earlier calls is not reported as this move's failure. Returns
  // 0 on success, otherwise errno, or EIO when the move failed without setting errno.
  errno = 0;
  if (QFile::moveToTrash(QString::fromStdString(hostPath))) return 0;
  return errno != 0 ? errno : EIO;
}

void QtUi::whileWaiting(std::string_view caption, const std::function<void()>& work) {
  // A range of 0 to 0 shows a busy indicator instead of a percentage.
  QProgressDialog progress(text(caption), QString{}, 0, 0, parent_);
  progress.setWindowTitle(text(caption));
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setCancelButton(nullptr);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setMinimumDuration(400);  // a quick command does not flash a window
  progress.setValue(0);              // starts the clock of that wait
  // The loop is quit through a queued call made on the worker thread. If work ends before exec
  // starts, the quit waits in the queue and ends the loop as soon as exec starts, so the wait
  // cannot hang.
  QEventLoop loop;
  std::exception_ptr failure;
  // An exception cannot cross the thread. It is caught here and thrown again on the calling thread
  // after join, once the thread has ended.
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // Input waits until the command is done: the commands run one at a time.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  // The loop has already ended, so this join returns as soon as the worker's lambda finishes.
  worker.join();
  if (failure) std::rethrow_exception(failure);
}

void QtUi::modifiersDialog(ModifierValues& values,
                           const std::function<void(const ModifierValues&)>& accepted) {
  const KeysBackTo keys(parent_);
  ModifiersDialog dialog(values, accepted, parent_);
  // The result of exec is not used; what the dialog gives back goes through values and the
  // accepted callback.
  dialog.exec();
}

}  // namespace tessarim

#include "ui/QtDialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <algorithm>

#include "ui/BoxTitle.h"
#include "ui/FormGeometry.h"
#include "ui/ProgressDialogStep.h"
#include "ui/Unit3.h"
#include "ui/WaitCursor.h"

namespace {

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

int ShowBox(QMessageBox::Icon icon, const std::string& text, QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton) {
  const UsersTurn turn;
  QMessageBox box(icon, kBoxTitle, FromUtf8(text), buttons, QApplication::activeWindow());
  box.setDefaultButton(defaultButton);
  return box.exec();
}

// A Yes/No box; true for Yes.
bool AskQuestion(const std::string& text, QMessageBox::StandardButton defaultButton) {
  return ShowBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, defaultButton) ==
         QMessageBox::Yes;
}

// Offered after the commands' own filters when opening, for a file saved
// under another extension.
const QString kAllFilesFilter = QStringLiteral("Все файлы (*)");

// The extension of a filter's first pattern, "txt" of "*.txt", or nothing.
QString PatternExtension(const std::string& pattern) {
  const QString text = FromUtf8(pattern).section(' ', 0, 0);
  return text.startsWith(QStringLiteral("*.")) ? text.mid(2) : QString();
}

// Where the last file chosen in a dialog lay, kept from run to run.
const QString kLastFolderKey = QStringLiteral("files/lastFolder");

// The folder last used, while it is there; else the commands' own.
QString StartFolder(const FileDialogOptions& options, const QSettings* settings) {
  const QString last = settings ? settings->value(kLastFolderKey).toString() : QString();
  return !last.isEmpty() && QFileInfo(last).isDir() ? last : FromUtf8(options.initialFolder);
}

QString FilterText(const std::string& name, const std::string& pattern) {
  return FromUtf8(name + " (" + pattern + ")");
}

// The path as the file functions want it: in the file system's encoding,
// with the index of the filter chosen (0 for the first). A name saved
// without an extension gets the chosen filter's, so that the open dialog
// shows the file again; replacing a file is asked first (in Russian with
// Qt's translation). It opens in the folder last used when `settings` keep one.
std::optional<FileChoice> AskFile(const FileDialogOptions& options, QFileDialog::AcceptMode mode,
                                  QSettings* settings) {
  QFileDialog dialog(QApplication::activeWindow(), FromUtf8(options.title),
                     StartFolder(options, settings));
  QStringList filters{FilterText(options.filterName, options.filterPattern)};
  QStringList extensions{PatternExtension(options.filterPattern)};
  for (const FileFilter& filter : options.moreFilters) {
    filters << FilterText(filter.name, filter.pattern);
    extensions << PatternExtension(filter.pattern);
  }
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (mode == QFileDialog::AcceptSave) {
    dialog.setDefaultSuffix(extensions.constFirst());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
      dialog.setDefaultSuffix(extensions.value(filters.indexOf(filter)));
    });
  } else {
    filters << kAllFilesFilter;
  }
  dialog.setNameFilters(filters);
  PlaceOnScreen(dialog, dialog.minimumSizeHint());
  const UsersTurn turn;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  if (settings) {
    settings->setValue(kLastFolderKey,
                       QFileInfo(dialog.selectedFiles().constFirst()).absolutePath());
  }
  const auto chosen = static_cast<std::size_t>(
      std::max<qsizetype>(filters.indexOf(dialog.selectedNameFilter()), 0));
  return FileChoice{QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString(), chosen};
}

std::optional<std::string> PathOf(std::optional<FileChoice> choice) {
  if (!choice) return std::nullopt;
  return std::move(choice->path);
}

}  // namespace

QtDialogs::QtDialogs(TForm3& results) : results_(results) {}

void QtDialogs::ShowMessage(const std::string& text) {
  ShowBox(QMessageBox::NoIcon, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::AskYesNo(const std::string& text) { return AskQuestion(text, QMessageBox::Yes); }

bool QtDialogs::AskYesNoDefaultNo(const std::string& text) {
  return AskQuestion(text, QMessageBox::No);
}

std::optional<std::string> QtDialogs::AskSaveFileName(const FileDialogOptions& options) {
  return PathOf(AskSaveFile(options));
}

std::optional<std::string> QtDialogs::AskOpenFileName(const FileDialogOptions& options) {
  return PathOf(AskFile(options, QFileDialog::AcceptOpen, settings_));
}

std::optional<FileChoice> QtDialogs::AskSaveFile(const FileDialogOptions& options) {
  return AskFile(options, QFileDialog::AcceptSave, settings_);
}

void QtDialogs::ShowResults(const std::string& caption) {
  const UsersTurn turn;
  results_.ShowModal(FromUtf8(caption));
}

void QtDialogs::ShowError(const std::string& text) {
  ShowBox(QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::RunLong(const std::string& what, const std::function<void(Progress&)>& work) {
  RunWithProgressDialog(FromUtf8(what), work);
}

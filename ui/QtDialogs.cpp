#include "ui/QtDialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include "ui/ProgressDialogStep.h"
#include "ui/Unit3.h"

namespace {

const QString kTitle = QStringLiteral("slau");

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

int ShowBox(QMessageBox::Icon icon, const std::string& text, QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, kTitle, FromUtf8(text), buttons, QApplication::activeWindow());
  box.setDefaultButton(defaultButton);
  return box.exec();
}

// Offered after the commands' own filter when opening, for a data file
// saved under another extension.
const QString kAllFilesFilter = QStringLiteral("Все файлы (*)");

// The extension of a filter pattern such as "*.txt", or nothing.
QString PatternExtension(const std::string& pattern) {
  const QString text = FromUtf8(pattern);
  return text.startsWith(QStringLiteral("*.")) ? text.mid(2) : QString();
}

// The path as the file functions want it: in the file system's encoding.
// A name saved without an extension gets the filter's, so that the open
// dialog shows the file again; replacing a file is asked first (in Russian
// with Qt's translation).
std::optional<std::string> AskFileName(const FileDialogOptions& options,
                                       QFileDialog::AcceptMode mode) {
  QFileDialog dialog(QApplication::activeWindow(), FromUtf8(options.title),
                     FromUtf8(options.initialFolder));
  const QString filter = FromUtf8(options.filterName + " (" + options.filterPattern + ")");
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (mode == QFileDialog::AcceptSave) {
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(PatternExtension(options.filterPattern));
  } else {
    dialog.setNameFilters({filter, kAllFilesFilter});
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

}  // namespace

QtDialogs::QtDialogs(TForm3& results) : results_(results) {}

void QtDialogs::ShowMessage(const std::string& text) {
  ShowBox(QMessageBox::NoIcon, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::AskYesNo(const std::string& text) {
  return ShowBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
                 QMessageBox::Yes) == QMessageBox::Yes;
}

std::optional<std::string> QtDialogs::AskSaveFileName(const FileDialogOptions& options) {
  return AskFileName(options, QFileDialog::AcceptSave);
}

std::optional<std::string> QtDialogs::AskOpenFileName(const FileDialogOptions& options) {
  return AskFileName(options, QFileDialog::AcceptOpen);
}

void QtDialogs::ShowResults(const std::string& caption) { results_.ShowModal(FromUtf8(caption)); }

void QtDialogs::ShowError(const std::string& text) {
  ShowBox(QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::RunLong(const std::string& what, const std::function<void(Progress&)>& work) {
  RunWithProgressDialog(FromUtf8(what), work);
}

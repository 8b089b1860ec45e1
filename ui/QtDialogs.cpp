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

// The path as the file functions want it: in the file system's encoding.
std::optional<std::string> AskFileName(const FileDialogOptions& options,
                                       QFileDialog::AcceptMode mode) {
  QFileDialog dialog(QApplication::activeWindow(), FromUtf8(options.title),
                     FromUtf8(options.initialFolder),
                     FromUtf8(options.filterName + " (" + options.filterPattern + ")"));
  dialog.setAcceptMode(mode);
  // Any name may be typed, as it stands; saving never asks before replacing.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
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

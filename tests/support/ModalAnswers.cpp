#include "tests/support/ModalAnswers.h"

#include <QApplication>
#include <QDialog>
#include <QProgressDialog>
#include <QWidget>

ModalAnswers::ModalAnswers(int pollMilliseconds) {
  QObject::connect(&poll_, &QTimer::timeout, [this] { AnswerTheModalWindow(); });
  poll_.start(pollMilliseconds);
}

void ModalAnswers::Expect(Answer answer) { answers_.push_back(std::move(answer)); }

namespace {

// The window that waits for the user: a modal one, or the progress dialog,
// which takes the input as a modal window does without being one.
QWidget* WaitingWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && qobject_cast<QProgressDialog*>(window)) return window;
  }
  return nullptr;
}

}  // namespace

void ModalAnswers::AnswerTheModalWindow() {
  QWidget* modal = WaitingWindow();
  if (!modal || !modal->isVisible()) return;
  if (answers_.empty()) {
    ++unexpected_;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    return;
  }
  const Answer answer = std::move(answers_.front());
  answers_.pop_front();
  answer(*modal);
}

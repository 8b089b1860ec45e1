#include "tests/support/ModalAnswers.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

ModalAnswers::ModalAnswers(int pollMilliseconds) {
  QObject::connect(&poll_, &QTimer::timeout, [this] { AnswerTheModalWindow(); });
  poll_.start(pollMilliseconds);
}

void ModalAnswers::Expect(Answer answer) { answers_.push_back(std::move(answer)); }

void ModalAnswers::AnswerTheModalWindow() {
  QWidget* modal = QApplication::activeModalWidget();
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

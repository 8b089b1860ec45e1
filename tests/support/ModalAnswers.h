#pragma once

#include <QTimer>
#include <deque>
#include <functional>

class QWidget;

// Answers the modal windows that a command opens (and its progress dialog,
// modal in effect), one after the other, from
// a timer that keeps running inside their nested event loops. Each answer
// looks at the window and must close it. A modal window that comes when no
// answer is left is rejected and counted, so a test fails instead of hanging.
class ModalAnswers {
 public:
  using Answer = std::function<void(QWidget& modal)>;

  explicit ModalAnswers(int pollMilliseconds = 20);

  void Expect(Answer answer);
  int Unanswered() const { return static_cast<int>(answers_.size()); }
  int Unexpected() const { return unexpected_; }

 private:
  void AnswerTheModalWindow();

  QTimer poll_;
  std::deque<Answer> answers_;
  int unexpected_ = 0;
};

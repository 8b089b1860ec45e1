#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// While it lives, the user's keys, clicks and drops reach only `window` and
// the modal windows opened over it, as if `window` were modal: not the
// modal window it came from either, whose buttons would otherwise start a
// command inside the running one. The windows behind it still get their
// close requests, which Qt drops for windows a modal window blocks.
class InputOnlyToWindow : public QObject {
  Q_OBJECT

 public:
  explicit InputOnlyToWindow(QWidget& window);
  ~InputOnlyToWindow() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  // The modal window that was on top when it began.
  QPointer<QWidget> below_;
};

#pragma once

#include <QObject>

class QWidget;

// While it lives, the user's keys, clicks and drops reach only `window` and
// the modal windows over it, as if `window` were modal; but the windows
// behind it still get their close requests, which Qt drops for windows a
// modal window blocks.
class InputOnlyToWindow : public QObject {
  Q_OBJECT

 public:
  explicit InputOnlyToWindow(QWidget& window);
  ~InputOnlyToWindow() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
};

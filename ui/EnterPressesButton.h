#pragma once

#include <QObject>

class QAbstractButton;

// Makes Enter (or the keypad's Enter) press a focused button, as Space does.
// Qt gives Enter to a dialog's default button only; in a plain window a
// focused button ignores it. Install it on each button of such a window.
class EnterPressesButton : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  static void InstallOn(QAbstractButton& button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

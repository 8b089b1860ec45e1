/*
 * Filters the whole application's events while the object lives, swallowing user input bound for
 * windows that must wait.
 */
#include "ui/InputOnlyToWindow.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      return true;
    default:
      return false;
  }
}

}  // namespace

InputOnlyToWindow::InputOnlyToWindow(QWidget& window)
    : window_(window), below_(QApplication::activeModalWidget()) {
  QApplication::instance()->installEventFilter(this);
}

InputOnlyToWindow::~InputOnlyToWindow() { QApplication::instance()->removeEventFilter(this); }

bool InputOnlyToWindow::eventFilter(QObject* watched, QEvent* event) {
  if (!IsUserInput(event->type())) return false;
  const auto* widget = qobject_cast<QWidget*>(watched);
  // Input may reach a non-widget object such as a QWindow first; it passes here and is judged when
  // Qt sends it on to a widget.
  if (widget == nullptr) return false;
  const QWidget* target = widget->window();
  // True swallows the event. With modal A on top at the start, a click in A stops here, while one
  // in a message box opened later passes. With no such A, `below_` is null and matches no target.
  return target != &window_ && (!target->isModal() || target == below_);
}

/*
 * Turns a plain Enter press on a watched button into an animated click, through an event filter
 * that is the button's child and so is deleted with it.
 */
#include "ui/EnterPressesButton.h"

#include <QAbstractButton>
#include <QKeyEvent>

void EnterPressesButton::InstallOn(QAbstractButton& button) {
  button.installEventFilter(new EnterPressesButton(&button));
}

bool EnterPressesButton::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // The keypad's Enter carries KeypadModifier, so that one is masked out; Enter with Ctrl, Alt or
  // Shift passes on.
  const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  auto* button = qobject_cast<QAbstractButton*>(watched);
  if (!enter || !plain || button == nullptr) return false;
  button->animateClick();
  return true;
}

/*
 * Drives a live window through synthetic key and mouse events, so its handlers, delegates and
 * shortcuts run as they would for a user. Controls are looked up by object name and type, and a
 * failed lookup throws instead of returning null. Perform splits written steps into typing, cell
 * editing and clicks, while PressKeys sends keys to whatever has the focus and so needs the window
 * active first, which Show sees to. Cell edits and key words both end by draining the event queue,
 * so the next step meets a settled window.
 */
#include "tests/support/WindowDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <stdexcept>

template <typename Widget>
Widget& WindowDriver::Child(const char* name) const {
  // The type takes part in the search: a control that has the name but is not a Widget counts as
  // missing and throws.
  auto* widget = window_.findChild<Widget*>(QString::fromLatin1(name));
  if (!widget) throw std::logic_error(std::string("no control ") + name);
  return *widget;
}

void WindowDriver::Type(const char* field, const QString& text) const {
  auto& edit = Child<QLineEdit>(field);
  edit.selectAll();
  // An empty text would send no key and leave the old text selected, so Backspace deletes the
  // selection.
  if (text.isEmpty()) {
    QTest::keyClick(&edit, Qt::Key_Backspace);
  } else {
    QTest::keyClicks(&edit, text);
  }
}

void WindowDriver::Click(const char* button) const {
  QTest::mouseClick(&Child<QAbstractButton>(button), Qt::LeftButton);
}

void WindowDriver::TypeIntoCell(const char* grid, int row, int column, const QString& text) const {
  QTableView& view = Grid(grid);
  const QModelIndex cell = view.model()->index(row, column);
  view.setCurrentIndex(cell);
  view.edit(cell);
  // The view parents an open editor to its viewport, so the search starts there; a read-only cell,
  // for one, opens none.
  auto* editor = view.viewport()->findChild<QLineEdit*>();
  if (!editor) throw std::logic_error("the cell opened no editor");
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  // The delegate commits the editor's text from a queued call, and the
  // closed editor goes later still: both must be done before the next cell.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WindowDriver::Perform(const QStringList& steps) const {
  // The text after "=" may be empty: "Edit1=" clears the field. A step that matches neither
  // pattern, such as "Button5", is taken whole as a button's name.
  static const QRegularExpression cellStep(R"(^(\w+)\((\d+),(\d+)\)=(.*)$)");
  static const QRegularExpression fieldStep(R"(^(\w+)=(.*)$)");
  for (const QString& step : steps) {
    if (const auto cell = cellStep.match(step); cell.hasMatch()) {
      TypeIntoCell(cell.captured(1).toLatin1().constData(), cell.captured(2).toInt(),
                   cell.captured(3).toInt(), cell.captured(4));
    } else if (const auto field = fieldStep.match(step); field.hasMatch()) {
      Type(field.captured(1).toLatin1().constData(), field.captured(2));
    } else {
      Click(step.toLatin1().constData());
    }
  }
}

void WindowDriver::Show() const {
  window_.show();
  QApplication::setActiveWindow(&window_);
  if (!QTest::qWaitForWindowActive(&window_)) throw std::logic_error("the window is not active");
}

namespace {

const QHash<QString, Qt::Key> kKeyNames = {
    {"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab},    {"Esc", Qt::Key_Escape},
    {"F2", Qt::Key_F2},        {"Del", Qt::Key_Delete}, {"Left", Qt::Key_Left},
    {"Right", Qt::Key_Right},  {"Up", Qt::Key_Up},      {"Down", Qt::Key_Down},
    {"Home", Qt::Key_Home},    {"End", Qt::Key_End},    {"PgUp", Qt::Key_PageUp},
    {"PgDn", Qt::Key_PageDown}};

QWidget& FocusWidget() {
  QWidget* widget = QApplication::focusWidget();
  if (!widget) throw std::logic_error("no widget has the focus");
  return *widget;
}

void PressKey(QString word) {
  Qt::KeyboardModifiers modifiers;
  // Prefixes are peeled off one at a time and add up: "C-S-End" becomes End with Ctrl and Shift.
  // The size check leaves a bare "S-" to be typed as text.
  while (word.size() > 2 && (word.startsWith("S-") || word.startsWith("C-"))) {
    modifiers |= word.startsWith('S') ? Qt::ShiftModifier : Qt::ControlModifier;
    word.remove(0, 2);
  }
  if (kKeyNames.contains(word)) {
    QTest::keyClick(&FocusWidget(), kKeyNames.value(word), modifiers);
  } else if (modifiers != Qt::NoModifier && word.size() == 1) {
    QTest::keyClick(&FocusWidget(), word.at(0).toLatin1(), modifiers);
  } else {
    // The focus is looked up again for each character, because a key may open an editor or move
    // the focus.
    for (const QChar c : word) QTest::keyClick(&FocusWidget(), c.toLatin1());
  }
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

void WindowDriver::PressKeys(const QString& script) const {
  for (const QString& word : script.split(' ', Qt::SkipEmptyParts)) PressKey(word);
}

QTableView& WindowDriver::Grid(const char* name) const { return Child<QTableView>(name); }

GridTexts WindowDriver::Texts(const char* grid) const { return ReadGrid(*Grid(grid).model()); }

QString WindowDriver::Text(const char* control) const {
  // A line edit of that name wins; otherwise a label is expected, and Child throws if there is
  // none.
  if (auto* edit = window_.findChild<QLineEdit*>(QString::fromLatin1(control))) return edit->text();
  return Child<QLabel>(control).text();
}

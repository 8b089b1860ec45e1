/*
 * Paints the current cell with its own frame and turns the keys that leave an editor into a
 * commit, a close and a signal. The view says before each edit whether it is an entry, and MovesOn
 * decides by that which keys end it. The line edit made last is remembered, so that the caret can
 * be placed once the view has opened it.
 */
#include "ui/GridCellDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {

// The current cell of a grid without the keyboard: it still shows where
// typing would go, but no longer looks like the one that takes it.
const QColor kUnfocusedFrame(0x80, 0x80, 0x80);

bool HasCtrlOrAlt(const QKeyEvent& key) {
  return (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}

}  // namespace

GridCellDelegate::GridCellDelegate(QAbstractItemView& view, int frameWidth)
    : QStyledItemDelegate(&view), view_(view), frameWidth_(frameWidth) {}

void GridCellDelegate::PutCaretAtEnd() const {
  if (editor_) editor_->end(false);
}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  // Null when the editor is not a line edit, and QPointer clears itself when the editor is
  // deleted; PutCaretAtEnd then does nothing.
  editor_ = qobject_cast<QLineEdit*>(editor);
  return editor;
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  if (index != view_.currentIndex()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // The view has already drawn a selected cell's highlight.
  painter->fillRect(option.rect, option.palette.brush(QPalette::Base));
  QStyleOptionViewItem unselected(option);
  // With these flags left on, the base class would paint the highlight and focus mark over the
  // background just filled.
  unselected.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  QStyledItemDelegate::paint(painter, unselected, index);
  const QRect cell = option.rect;
  const int w = frameWidth_;
  const QColor frame = FrameColour();
  painter->fillRect(QRect(cell.left(), cell.top(), cell.width(), w), frame);
  // QRect::bottom() is the last row inside, hence the + 1: in a cell of rows 0 to 17 with w = 2
  // the bar covers rows 16 and 17.
  painter->fillRect(QRect(cell.left(), cell.bottom() - w + 1, cell.width(), w), frame);
  painter->fillRect(QRect(cell.left(), cell.top(), w, cell.height()), frame);
  painter->fillRect(QRect(cell.right() - w + 1, cell.top(), w, cell.height()), frame);
}

QColor GridCellDelegate::FrameColour() const {
  const QWidget* focus = QApplication::focusWidget();
  // An open editor is a descendant of the view, so the frame keeps its colour during an edit.
  const bool hasKeyboard = focus && (focus == &view_ || view_.isAncestorOf(focus));
  return hasKeyboard ? view_.palette().color(QPalette::Active, QPalette::Highlight)
                     : kUnfocusedFrame;
}

bool GridCellDelegate::MovesOn(const QKeyEvent& key) const {
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return !HasCtrlOrAlt(key);
    case Qt::Key_Left:
    case Qt::Key_Right:
      return entry_ && !HasCtrlOrAlt(key);
    case Qt::Key_Home:
    case Qt::Key_End:
      // Without Ctrl, Home and End stay with the editor and move its caret.
      return (key.modifiers() & Qt::ControlModifier) != 0;
    default:
      return false;
  }
}

bool GridCellDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(object);
  if (!editor || event->type() != QEvent::KeyPress) {
    return QStyledItemDelegate::eventFilter(object, event);
  }
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (!MovesOn(key)) return QStyledItemDelegate::eventFilter(object, event);
  // The commit must come before the close, which gives up the editor and its text. NoHint keeps
  // the view from choosing a next cell itself, as EditLeftBy does the moving.
  emit commitData(editor);
  emit closeEditor(editor, QAbstractItemDelegate::NoHint);
  // The copy lives only until this function returns, so a slot must handle it during the emit and
  // not keep the pointer.
  QKeyEvent again(QEvent::KeyPress, key.key(), key.modifiers(), key.text());
  emit EditLeftBy(&again);
  return true;
}

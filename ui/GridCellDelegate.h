#pragma once

#include <QColor>
#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QKeyEvent;
class QLineEdit;

// Draws and edits the cells of a grid as a spreadsheet does.
//
// The current cell has a solid frame, and inside a selected block it is
// drawn unselected, so that it shows where typing goes. The frame is in the
// palette's highlight colour while the grid (or its cell's editor) has the
// keyboard and grey otherwise, so that of two grids one sees which takes a
// key.
//
// An edit is an entry, started by typing on the cell, or an edit in place,
// started by F2 or a double click. The keys that move between cells end
// either and commit its text; then the delegate emits EditLeftBy with the
// key, for the view to move: Enter, Tab, Up, Down, Page Up, Page Down,
// Ctrl+Home, Ctrl+End, and in an entry also Left and Right; in place Left and
// Right move the caret. Escape cancels the edit.
class GridCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  GridCellDelegate(QAbstractItemView& view, int frameWidth);

 signals:
  void EditLeftBy(QKeyEvent* key);

 public:
  // The view tells how its next editor was started.
  void SetNextEditIsEntry(bool entry) { entry_ = entry; }
  // An edit in place starts with the caret after the text, not with the
  // text selected, so that a key typed adds to it.
  void PutCaretAtEnd() const;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  bool MovesOn(const QKeyEvent& key) const;
  QColor FrameColour() const;

  QAbstractItemView& view_;
  int frameWidth_;
  bool entry_ = false;
  mutable QPointer<QLineEdit> editor_;
};

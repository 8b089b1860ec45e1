/*
 * Sets up a table view over a GridModel and handles its keys, context menu, column widths,
 * clipboard and movement between cells. The view edits, pastes and clears only when the model is a
 * TextGridModel; otherwise editable_ is null and those keys and menu entries are left out. Keys
 * pressed in the grid arrive at keyPressEvent, while those that end an edit come from the delegate
 * through MoveAfterEdit, which passes all but the Tab keys to the same handler. Reading many cells
 * goes through run_, whose false result means that what was read must not be used.
 */
#include "ui/GridView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "ui/FormGeometry.h"
#include "ui/GridCellDelegate.h"
#include "ui/TextFormWidth.h"
#include "ui/TextGridModel.h"
#include "ui/WaitCursor.h"

namespace {

constexpr int kDesignColumnWidth = 40;
constexpr int kDesignRowHeight = 18;
constexpr int kDesignFrameWidth = 2;  // of the current cell
const QColor kAqua(0x00, 0xFF, 0xFF);

void SetUpHeader(QHeaderView& header, int sectionSize, QHeaderView::ResizeMode mode) {
  // The minimum comes before the default size, because Qt raises a default that is below the
  // minimum, and the style's own minimum may be larger than the design's sections.
  header.setMinimumSectionSize(1);
  header.setDefaultSectionSize(sectionSize);
  header.setSectionResizeMode(mode);
  header.setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header.setHighlightSections(false);
}

// The width a cell needs beside its text: the delegate's margins each side
// and the grid line.
int CellPadding(const QTableView& grid) {
  // Qt's common style keeps this focus margin plus one pixel on each side of an item's text. A
  // margin of 2 with the grid shown gives 2 * 3 + 1 = 7.
  const int textMargin =
      grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
  return 2 * textMargin + (grid.showGrid() ? 1 : 0);
}

int WidestFormWidth(const QFontMetricsF& metrics, const std::vector<std::string>& forms) {
  // No forms give 0, so the caller's other widths decide.
  int widest = 0;
  for (const std::string& form : forms) widest = std::max(widest, TextFormWidth(metrics, form));
  return widest;
}

bool IsEnter(const QKeyEvent& key) {
  return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

bool IsTab(const QKeyEvent& key) {
  return key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
}

bool IsMoveKey(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The menu shows the keys; the view handles them in keyPressEvent, where
// they work whatever has the focus in the window.
template <typename Slot>
void GridView::AddMenuAction(const QString& text, const QKeySequence& keys, Slot slot) {
  // A tab in an action's text sets off the key column in a menu. No shortcut is set on the action,
  // so the key is only displayed here.
  auto* action = new QAction(
      keys.isEmpty() ? text : text + '\t' + keys.toString(QKeySequence::NativeText), this);
  connect(action, &QAction::triggered, this, slot);
  addAction(action);
}

// The model's type alone decides whether the grid can be edited. The design width is kept scaled,
// as FitHeaders uses it as the lower limit for both headers.
GridView::GridView(GridModel* model, CommandRunner run, QWidget* parent)
    : QTableView(parent),
      model_(model),
      run_(std::move(run)),
      editable_(qobject_cast<TextGridModel*>(model)),
      designColumnWidth_(Scaled(kDesignColumnWidth, DesignScale(*this))) {
  setModel(model);
  const double scale = DesignScale(*this);
  const int rowHeight = Scaled(kDesignRowHeight, scale);
  // The delegate is a child of this view, which deletes it; setItemDelegate takes no ownership.
  delegate_ = new GridCellDelegate(*this, Scaled(kDesignFrameWidth, scale));
  setItemDelegate(delegate_);
  connect(delegate_, &GridCellDelegate::EditLeftBy, this, &GridView::MoveAfterEdit);

  SetUpHeader(*horizontalHeader(), designColumnWidth_, QHeaderView::Interactive);
  horizontalHeader()->setFixedHeight(rowHeight);
  SetUpHeader(*verticalHeader(), rowHeight, QHeaderView::Fixed);
  FitHeaders();
  // Each of these can change the last label, from which FitHeaders takes its widths. The four
  // signals have the same signature, which lets one loop connect them.
  for (const auto sizesChanged :
       {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
        &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved}) {
    connect(model, sizesChanged, this, &GridView::FitHeaders);
  }
  connect(model, &QAbstractItemModel::headerDataChanged, this, &GridView::FitHeaders);
  connect(model, &QAbstractItemModel::modelReset, this, &GridView::FitHeaders);

  setShowGrid(true);
  // Tab leaves the grid for the next control, as the form's focus order has it.
  setTabKeyNavigation(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  setEditTriggers(editable_ ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed
                            : QAbstractItemView::NoEditTriggers);

  QPalette colours = palette();
  // The delegate fills the current cell with Base as well, so it matches its neighbours.
  colours.setColor(QPalette::Base, kAqua);
  setPalette(colours);

  // The context menu lists the view's actions in the order they are added, so the order of the
  // calls below is the menu's order.
  setContextMenuPolicy(Qt::ActionsContextMenu);
  AddMenuAction(QStringLiteral("Копировать"), QKeySequence::Copy, &GridView::CopySelection);
  if (editable_) {
    AddMenuAction(QStringLiteral("Вставить"), QKeySequence::Paste, &GridView::PasteAtCurrentCell);
    AddMenuAction(QStringLiteral("Очистить"), QKeySequence(Qt::Key_Delete),
                  &GridView::EmptySelectedCells);
  }
  addAction(NewSeparator());
  AddMenuAction(QStringLiteral("Выделить всё"), QKeySequence::SelectAll, &GridView::selectAll);
  if (editable_) {
    AddMenuAction(QStringLiteral("Подогнать ширину столбцов"), QKeySequence(),
                  &GridView::FitColumnsToTexts);
  }
}

// The last labels have the most digits; a header as narrow as the design's
// column would cut them at a large order.
void GridView::FitHeaders() {
  QHeaderView& rows = *verticalHeader();
  rows.setFixedWidth(std::max(designColumnWidth_, rows.sizeHint().width()));
  QHeaderView& columns = *horizontalHeader();
  // Without columns there is no last section to measure, and the design width is used.
  const int widestLabel = columns.count() > 0 ? columns.sectionSizeHint(columns.count() - 1) : 0;
  const int width = std::max(designColumnWidth_, widestLabel);
  // Qt applies a new default to every visible section, so setting it without need would throw away
  // widths dragged by hand or set by FitColumnsTo.
  if (width != columns.defaultSectionSize()) columns.setDefaultSectionSize(width);
}

void GridView::FitColumnsToTexts() {
  const WaitCursor busy;
  std::vector<std::vector<std::string>> forms;
  // The lambda fills a local variable, so run_ has to finish the work before it returns. When it
  // reports failure, the columns keep their widths.
  if (run_([&] { forms = model_->DataTextForms(); })) FitColumnsTo(forms);
}

void GridView::FitColumnsTo(const std::vector<std::vector<std::string>>& forms) {
  QHeaderView& columns = *horizontalHeader();
  const int narrowest = columns.defaultSectionSize();
  const QFontMetricsF metrics(font());
  const int padding = CellPadding(*this);
  for (int c = 0; c < model_->columnCount(); ++c) {
    // The default already fits the widest label (FitHeaders); measuring
    // the label of each of 100 000 empty columns would take a third of a second.
    int width = narrowest;
    // There may be fewer lists than columns, and a list may be empty; such columns go back to the
    // default width. With a default of 40, a label of 38 and texts of 60 plus 7 of padding, the
    // column gets 67.
    if (const auto k = static_cast<std::size_t>(c); k < forms.size() && !forms[k].empty()) {
      width = std::max(
          {width, columns.sectionSizeHint(c), WidestFormWidth(metrics, forms[k]) + padding});
    }
    // Each resize repaints and moves what follows: none where nothing changes.
    if (columns.sectionSize(c) != width) columns.resizeSection(c, width);
  }
}

QAction* GridView::NewSeparator() {
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  return separator;
}

void GridView::AddUndoActions(QAction* undo, QAction* redo) {
  // Put before the first action, so undo and redo head the menu. With no actions yet, value(0) is
  // null and Qt appends them. The two actions keep their owner; only the separator belongs to this
  // view.
  insertActions(actions().value(0), {undo, redo, NewSeparator()});
}

void GridView::AddPasteFromFile(std::function<void(std::int64_t, std::int64_t)> paste) {
  if (!editable_) return;
  auto* action = new QAction(QStringLiteral("Вставить из файла…"), this);
  connect(action, &QAction::triggered, this, [this, paste = std::move(paste)] {
    const QModelIndex current = currentIndex();
    // The callback takes grid cells counted from 1: model column 2, row 0 is passed as (3, 1).
    // Without a current cell there is no place to paste, and nothing happens.
    if (current.isValid()) paste(current.column() + 1, current.row() + 1);
  });
  // After «Вставить», the menu's paste from the clipboard.
  const QList<QAction*> menu = actions();
  const auto pasteAction = std::find_if(menu.begin(), menu.end(), [](const QAction* a) {
    // Compared by its start, because AddMenuAction has added a tab and the key's name to the text.
    return a->text().startsWith(QStringLiteral("Вставить"));
  });
  // Qt inserts before the action given, so the one after the paste is passed; null, when there is
  // none, appends at the end.
  insertAction(
      pasteAction == menu.end() || pasteAction + 1 == menu.end() ? nullptr : *(pasteAction + 1),
      action);
}

void GridView::keyPressEvent(QKeyEvent* event) {
  // Keys of the numeric keypad count as the plain ones. Enter with Ctrl or Alt is left to the base
  // class.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (event->matches(QKeySequence::Copy)) {
    CopySelection();
  } else if (editable_ && event->matches(QKeySequence::Paste)) {
    PasteAtCurrentCell();
  } else if (editable_ && event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
    EmptySelectedCells();
  } else if (IsEnter(*event) && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
    MoveDown(modifiers & Qt::ShiftModifier ? -1 : 1);
  } else {
    QTableView::keyPressEvent(event);
  }
}

void GridView::MoveAfterEdit(QKeyEvent* key) {
  // A Tab that ended an edit goes to the neighbouring cell, unlike one pressed without an edit,
  // which leaves the grid. It is handled here because Tab navigation is switched off in the view.
  // Past the last cell, or before the first, the focus moves to the next or previous control.
  if (IsTab(*key)) {
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    if (!MoveAlongRows(forward)) focusNextPrevChild(forward);
  } else {
    keyPressEvent(key);
  }
}

// Qt also calls this for triggers that are not enabled, so the check for a missing text tests the
// trigger first; otherwise the beep would sound when no edit was due.
bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // Without its text the editor would start empty, and Enter would empty the cell.
  if (editable_ && (trigger & editTriggers()) && index.isValid() &&
      !index.data(Qt::EditRole).isValid()) {
    QApplication::beep();
    return false;
  }
  const bool entry = trigger == QAbstractItemView::AnyKeyPressed;
  // Set before the base call, which may open the editor and hand it the typed key at once; the
  // delegate's filter already needs to know the kind of edit then.
  delegate_->SetNextEditIsEntry(entry);
  const bool editing = QTableView::edit(index, trigger, event);
  // Only after the base call, which creates the editor and selects its text. In an entry the typed
  // key has replaced the old text, so the caret is left alone.
  if (editing && !entry) delegate_->PutCaretAtEnd();
  return editing;
}

// Qt's table moves without touching the selection when Ctrl is held, even
// with Shift, so that Delete and Ctrl+C would still act on the old cells. A
// spreadsheet moves the selection with the current cell then, or extends it
// with Shift, as with any other move.
QItemSelectionModel::SelectionFlags GridView::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
  if (event && event->type() == QEvent::KeyPress) {
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (IsMoveKey(key) && (key.modifiers() & Qt::ControlModifier)) {
      // SelectCurrent replaces the selection in progress rather than adding another, so repeated
      // moves with Shift stretch or shrink one block.
      return key.modifiers() & Qt::ShiftModifier ? QItemSelectionModel::SelectCurrent
                                                 : QItemSelectionModel::ClearAndSelect;
    }
  }
  return QTableView::selectionCommand(index, event);
}

QItemSelection GridView::SelectedCells() const {
  QItemSelection cells = selectionModel()->selection();
  const QModelIndex current = currentIndex();
  // The current cell may lie outside the selection, for example after Ctrl and a click have
  // deselected it. It is added so that copying and clearing include the framed cell. The change is
  // made to a copy; the view's selection stays as it is.
  if (current.isValid() && !selectionModel()->isSelected(current)) cells.select(current, current);
  return cells;
}

bool GridView::MoveTo(const QModelIndex& next) {
  if (!next.isValid()) return false;
  setCurrentIndex(next);
  return true;
}

void GridView::MoveDown(int rows) {
  const QModelIndex current = currentIndex();
  // A row outside the model gives an invalid index, and MoveTo then stays put, so Enter on the
  // last row does nothing. The same holds when there is no current cell.
  MoveTo(current.siblingAtRow(current.row() + rows));
}

bool GridView::MoveAlongRows(bool forward) {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return false;
  int row = current.row();
  int column = current.column() + (forward ? 1 : -1);
  // Steps over a row's end as in reading order: with 3 columns, forward from row 1, column 2 leads
  // to row 2, column 0, and back from row 1, column 0 to row 0, column 2. Beyond the first or last
  // row, index() is invalid and the result is false, on which MoveAfterEdit moves the focus.
  if (column >= model_->columnCount()) {
    column = 0;
    ++row;
  } else if (column < 0) {
    column = model_->columnCount() - 1;
    --row;
  }
  return MoveTo(model_->index(row, column));
}

void GridView::CopySelection() const {
  const WaitCursor busy;
  std::optional<QString> text;
  // On failure the clipboard keeps its content.
  if (!run_([&] { text = model_->CopiedText(SelectedCells()); })) return;
  // No text means that the block is too large to copy: the user hears a beep and the clipboard is
  // not touched.
  if (text) {
    QApplication::clipboard()->setText(*text);
  } else {
    QApplication::beep();
  }
}

void GridView::PasteAtCurrentCell() {
  const WaitCursor busy;
  // editable_ must not be null here: the menu entry and the key that lead here are both tied to
  // it. The same goes for EmptySelectedCells.
  editable_->Paste(currentIndex(), QApplication::clipboard()->text());
}

void GridView::EmptySelectedCells() {
  const WaitCursor busy;
  // A false result means the cells were not cleared, and the beep tells the user so.
  if (!editable_->Clear(SelectedCells())) QApplication::beep();
}

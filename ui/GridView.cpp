#include "ui/GridView.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>

#include "ui/FormGeometry.h"
#include "ui/TextGridModel.h"

namespace {

constexpr int kDesignColumnWidth = 40;
constexpr int kDesignRowHeight = 18;
const QColor kAqua(0x00, 0xFF, 0xFF);

void SetUpHeader(QHeaderView& header, int sectionSize, QHeaderView::ResizeMode mode) {
  header.setMinimumSectionSize(1);
  header.setDefaultSectionSize(sectionSize);
  header.setSectionResizeMode(mode);
  header.setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header.setHighlightSections(false);
}

}  // namespace

GridView::GridView(GridModel* model, QWidget* parent)
    : QTableView(parent), model_(model), editable_(qobject_cast<TextGridModel*>(model)) {
  setModel(model);
  const double scale = DesignScale(*this);
  const int columnWidth = Scaled(kDesignColumnWidth, scale);
  const int rowHeight = Scaled(kDesignRowHeight, scale);

  SetUpHeader(*horizontalHeader(), columnWidth, QHeaderView::Interactive);
  horizontalHeader()->setFixedHeight(rowHeight);
  SetUpHeader(*verticalHeader(), rowHeight, QHeaderView::Fixed);
  verticalHeader()->setFixedWidth(columnWidth);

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
  colours.setColor(QPalette::Base, kAqua);
  setPalette(colours);
}

void GridView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    CopySelection();
  } else if (editable_ && event->matches(QKeySequence::Paste)) {
    PasteAtCurrentCell();
  } else if (editable_ && event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    EmptySelectedCells();
  } else {
    QTableView::keyPressEvent(event);
  }
}

void GridView::CopySelection() const {
  const std::optional<QString> text = model_->CopiedText(selectionModel()->selection());
  if (text) {
    QApplication::clipboard()->setText(*text);
  } else {
    QApplication::beep();
  }
}

void GridView::PasteAtCurrentCell() {
  editable_->Paste(currentIndex(), QApplication::clipboard()->text());
}

void GridView::EmptySelectedCells() {
  if (!editable_->Clear(selectionModel()->selection())) {
    QApplication::beep();
  }
}

#include "ui/AnchorLayout.h"

#include <QWidget>

#include "ui/FormGeometry.h"

namespace {

// One direction of a placement: start and length, given the designed ones
// and how much the window has grown in that direction.
struct Span {
  int start;
  int length;
};

Span Anchored(Span design, int growth, bool toNearEdge, bool toFarEdge) {
  if (toFarEdge && toNearEdge) return {design.start, design.length + growth};
  if (toFarEdge) return {design.start + growth, design.length};
  return design;
}

}  // namespace

AnchorLayout::AnchorLayout(QSize designClientSize, double scale, QWidget* parent)
    : QLayout(parent), designClientSize_(Scaled(designClientSize, scale)), scale_(scale) {
  setContentsMargins(0, 0, 0, 0);
}

AnchorLayout::~AnchorLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void AnchorLayout::AddWidget(QWidget* widget, QRect designRect, Qt::Edges anchors) {
  addChildWidget(widget);
  placements_.append({new QWidgetItem(widget), Scaled(designRect, scale_), anchors});
  invalidate();
}

void AnchorLayout::addItem(QLayoutItem* item) {
  placements_.append({item, item->geometry(), Qt::LeftEdge | Qt::TopEdge});
}

QLayoutItem* AnchorLayout::itemAt(int index) const {
  return index >= 0 && index < placements_.size() ? placements_[index].item : nullptr;
}

QLayoutItem* AnchorLayout::takeAt(int index) {
  if (index < 0 || index >= placements_.size()) return nullptr;
  return placements_.takeAt(index).item;
}

int AnchorLayout::count() const { return static_cast<int>(placements_.size()); }

QSize AnchorLayout::sizeHint() const { return designClientSize_; }

QSize AnchorLayout::minimumSize() const { return designClientSize_; }

void AnchorLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  // The widgets take their designed sizes exactly: a QWidgetItem would bound
  // them by their size hints (a line edit's height, a button's).
  for (const Placement& placement : placements_) {
    const QRect place = PlaceFor(placement, rect);
    if (QWidget* widget = placement.item->widget()) {
      widget->setGeometry(place);
    } else {
      placement.item->setGeometry(place);
    }
  }
}

QRect AnchorLayout::PlaceFor(const Placement& placement, QRect client) const {
  const QRect& design = placement.designRect;
  const Qt::Edges anchors = placement.anchors;
  const Span x =
      Anchored({design.left(), design.width()}, client.width() - designClientSize_.width(),
               anchors.testFlag(Qt::LeftEdge), anchors.testFlag(Qt::RightEdge));
  const Span y =
      Anchored({design.top(), design.height()}, client.height() - designClientSize_.height(),
               anchors.testFlag(Qt::TopEdge), anchors.testFlag(Qt::BottomEdge));
  return {client.left() + x.start, client.top() + y.start, x.length, y.length};
}

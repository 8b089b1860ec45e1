/*
 * Lays out widgets by rectangles designed for one window size, moving or stretching them as the
 * window grows. AddWidget stores the scaled rectangle and a pair of follow factors for each
 * direction, and setGeometry has PlaceFor work out each place. Places are computed from the design
 * and not from the current position, so rounding does not build up over repeated resizing.
 */
#include "ui/AnchorLayout.h"

#include <QWidget>
#include <QtMath>

#include "ui/FormGeometry.h"

namespace {

// One direction of a placement: start and length, given the designed ones
// and how much the window has grown in that direction.
struct Span {
  int start;
  int length;
};

Span Followed(Span design, int growth, AnchorLayout::Follow follow) {
  // Each edge is rounded by itself and the length is their difference, so touching widgets whose
  // shared edges have equal factors stay touching. With start 10, length 20, growth 5 and factors
  // 0.5 and 1, the start becomes 13 and the end 35, so the length is 22.
  const int start = design.start + qRound(growth * follow.start);
  const int end = design.start + design.length + qRound(growth * follow.end);
  return {start, end - start};
}

AnchorLayout::Follow FollowOfAnchors(bool toNearEdge, bool toFarEdge) {
  // Held at both edges, a widget stretches; at the far edge alone, it moves with that edge. In the
  // other cases it keeps its place.
  if (toFarEdge && toNearEdge) return {0, 1};
  if (toFarEdge) return {1, 1};
  return {0, 0};
}

}  // namespace

// minimumClientSize_ is initialised from designClientSize_, so the class has to declare it after
// that member.
AnchorLayout::AnchorLayout(QSize designClientSize, double scale, QWidget* parent)
    : QLayout(parent),
      designClientSize_(Scaled(designClientSize, scale)),
      minimumClientSize_(designClientSize_),
      scale_(scale) {
  setContentsMargins(0, 0, 0, 0);
}

// Frees the layout items only: a QWidgetItem does not own its widget, which belongs to its parent
// widget. takeAt returns null once the list is empty, which ends the loop.
AnchorLayout::~AnchorLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void AnchorLayout::AddWidget(QWidget* widget, QRect designRect, Qt::Edges anchors) {
  AddWidget(widget, designRect,
            FollowOfAnchors(anchors.testFlag(Qt::LeftEdge), anchors.testFlag(Qt::RightEdge)),
            FollowOfAnchors(anchors.testFlag(Qt::TopEdge), anchors.testFlag(Qt::BottomEdge)));
}

void AnchorLayout::AddWidget(QWidget* widget, QRect designRect, Follow horizontal,
                             Follow vertical) {
  addChildWidget(widget);
  placements_.append({new QWidgetItem(widget), Scaled(designRect, scale_), horizontal, vertical});
  invalidate();
}

void AnchorLayout::SetMinimumClientSize(QSize designSize) {
  minimumClientSize_ = Scaled(designSize, scale_);
  invalidate();
}

void AnchorLayout::addItem(QLayoutItem* item) {
  // An item added through Qt's own interface brings no design, so its current geometry serves as
  // one, without scaling, and follows no edge.
  placements_.append({item, item->geometry(), {0, 0}, {0, 0}});
}

QLayoutItem* AnchorLayout::itemAt(int index) const {
  return index >= 0 && index < placements_.size() ? placements_[index].item : nullptr;
}

QLayoutItem* AnchorLayout::takeAt(int index) {
  if (index < 0 || index >= placements_.size()) return nullptr;
  // The item leaves the list without being deleted; the caller then owns it.
  return placements_.takeAt(index).item;
}

int AnchorLayout::count() const { return static_cast<int>(placements_.size()); }

QSize AnchorLayout::sizeHint() const { return designClientSize_; }

QSize AnchorLayout::minimumSize() const { return minimumClientSize_; }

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
  // Growth is negative in a window smaller than designed: at 380 instead of 400 wide, a widget
  // held at both sides gets 20 narrower.
  const Span x = Followed({design.left(), design.width()},
                          client.width() - designClientSize_.width(), placement.horizontal);
  const Span y = Followed({design.top(), design.height()},
                          client.height() - designClientSize_.height(), placement.vertical);
  return {client.left() + x.start, client.top() + y.start, x.length, y.length};
}

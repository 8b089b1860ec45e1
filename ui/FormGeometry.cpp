/*
 * Converts design pixels to the screen's and keeps top-level windows, with an assumed frame,
 * inside the screen's available area. Both placing functions shrink the window first and only then
 * work out its position, which depends on the final size.
 */
#include "ui/FormGeometry.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QtMath>
#include <algorithm>

namespace {
constexpr double kDesignDpi = 96.0;
constexpr int kFrameBorder = 4;
constexpr int kTitleBarHeight = 19;
}  // namespace

double DesignScale(const QWidget& widget) {
  return widget.screen()->logicalDotsPerInch() / kDesignDpi;
}

int Scaled(int designPixels, double scale) { return qRound(designPixels * scale); }

QSize Scaled(QSize designSize, double scale) {
  return {Scaled(designSize.width(), scale), Scaled(designSize.height(), scale)};
}

QRect Scaled(QRect designRect, double scale) {
  // Position and size are rounded apart, so edges may shift by a pixel: at scale 1.25 a left of 2
  // and a width of 2 become 3 and 3, ending at 6, while 4 alone becomes 5.
  return {Scaled(designRect.left(), scale), Scaled(designRect.top(), scale),
          Scaled(designRect.width(), scale), Scaled(designRect.height(), scale)};
}

QSize ClientSizeOfOuter(QSize outer) {
  // An outer size of 800 x 600 leaves 792 x 573 inside.
  return outer - QSize(2 * kFrameBorder, 2 * kFrameBorder + kTitleBarHeight);
}

QSize ScreenRoom(const QWidget& window) {
  return ClientSizeOfOuter(window.screen()->availableGeometry().size());
}

namespace {

const QSize kFrame(2 * kFrameBorder, 2 * kFrameBorder + kTitleBarHeight);

// Sets the window's minimum and shrinks it to what its screen holds.
void FitToRoom(QWidget& window, QSize smallest) {
  const QSize room = ScreenRoom(window);
  // The minimum is cut to the room too, or it would keep the window from shrinking to it below.
  window.setMinimumSize(smallest.boundedTo(room));
  window.resize(window.size().boundedTo(room));
}

}  // namespace

void PlaceOnScreen(QWidget& window, QSize smallest) {
  FitToRoom(window, smallest);
  const QRect outer = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size() + kFrame,
                                          window.screen()->availableGeometry());
  window.move(outer.topLeft());
}

void KeepOnScreen(QWidget& window, QSize smallest) {
  FitToRoom(window, smallest);
  const QRect free = window.screen()->availableGeometry();
  const QSize outer = window.size() + kFrame;
  const QPoint wanted = window.pos();
  // Untouched where it fits: before the window shows, its frame is a guess.
  if (free.contains(QRect(wanted, outer))) return;
  // std::clamp needs an upper bound no less than the lower one, hence the shrinking before this.
  // With a free width of 1920 from 0 and an outer width of 808, a wanted x of 1500 becomes 1112.
  const QPoint corner(
      std::clamp(wanted.x(), free.left(), free.left() + free.width() - outer.width()),
      std::clamp(wanted.y(), free.top(), free.top() + free.height() - outer.height()));
  window.move(corner);
}

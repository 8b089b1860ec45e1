#include "ui/FormGeometry.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QtMath>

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
  return {Scaled(designRect.left(), scale), Scaled(designRect.top(), scale),
          Scaled(designRect.width(), scale), Scaled(designRect.height(), scale)};
}

QSize ClientSizeOfOuter(QSize outer) {
  return outer - QSize(2 * kFrameBorder, 2 * kFrameBorder + kTitleBarHeight);
}

QSize ScreenRoom(const QWidget& window) {
  return ClientSizeOfOuter(window.screen()->availableGeometry().size());
}

void PlaceOnScreen(QWidget& window, QSize smallest) {
  const QSize room = ScreenRoom(window);
  window.setMinimumSize(smallest.boundedTo(room));
  window.resize(window.size().boundedTo(room));
  const QSize frame(2 * kFrameBorder, 2 * kFrameBorder + kTitleBarHeight);
  const QRect outer = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size() + frame,
                                          window.screen()->availableGeometry());
  const QPoint inside = outer.topLeft() + QPoint(kFrameBorder, kFrameBorder + kTitleBarHeight);
  window.setGeometry(QRect(inside, window.size()));
}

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

void CentreOnScreen(QWidget& window) {
  window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                         window.screen()->availableGeometry()));
}

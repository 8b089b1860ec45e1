#include "ui/ElidedLabel.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <algorithm>

void ElidedLabel::SetFullText(const QString& text) {
  full_ = text;
  ShowFitting();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  ShowFitting();
}

void ElidedLabel::ShowFitting() {
  // A hidden label learns its size when it is shown; it then fits its text.
  if (testAttribute(Qt::WA_PendingResizeEvent)) return setText(full_);
  // Beside the margins, the indent a framed label keeps by default at its
  // aligned side.
  const int indentation =
      indent() >= 0 ? indent() : (frameWidth() > 0 ? fontMetrics().horizontalAdvance(u'x') / 2 : 0);
  const int room = std::max(contentsRect().width() - 2 * margin() - indentation, 0);
  // Trailing blanks show nothing: they need no room.
  const QString visible = QString(full_).remove(QRegularExpression(QStringLiteral("\\s+$")));
  setText(fontMetrics().horizontalAdvance(visible) <= room
              ? full_
              : fontMetrics().elidedText(full_, Qt::ElideMiddle, room));
}

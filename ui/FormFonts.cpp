/*
 * Builds the form fonts from one sans font and condenses a caption's font until its text fits the
 * label.
 */
#include "ui/FormFonts.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

constexpr int kNarrowestStretch = 75;
constexpr int kStretchStep = 3;

bool Fits(const QLabel& label, const QFont& font) {
  const QSize box = label.contentsRect().size();
  const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
  const QRect needed = QFontMetrics(font).boundingRect(QRect(QPoint(), box), flags, label.text());
  return needed.width() <= box.width() && needed.height() <= box.height();
}

QFont SansFont(int pointSize) {
  QFont font(QStringLiteral("DejaVu Sans"), pointSize);
  font.setStyleHint(QFont::SansSerif);
  font.setStretch(QFont::SemiCondensed);
  return font;
}

}  // namespace

QFont FormFont() { return SansFont(8); }

QFont CaptionFont() { return SansFont(10); }

void NarrowToFit(QLabel& label, QFont font) {
  // The next step is checked before it is taken: from SemiCondensed (87) the stretch goes 84, 81,
  // 78, 75 and stops there, even if the text still does not fit.
  while (!Fits(label, font) && font.stretch() - kStretchStep >= kNarrowestStretch) {
    font.setStretch(font.stretch() - kStretchStep);
  }
  label.setFont(font);
}

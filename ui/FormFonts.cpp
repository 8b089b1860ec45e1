#include "FormFonts.h"

namespace {

QFont SansFont(int pointSize) {
  QFont font(QStringLiteral("DejaVu Sans"), pointSize);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace

QFont FormFont() { return SansFont(8); }

QFont CaptionFont() { return SansFont(10); }

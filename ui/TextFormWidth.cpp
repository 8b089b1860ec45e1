/*
 * Measures a text form with the font's widest digit in place of each zero, so the width holds
 * whichever digits appear.
 */
#include "ui/TextFormWidth.h"

#include <QString>
#include <cmath>

namespace {

QChar WidestDigit(const QFontMetricsF& metrics) {
  QChar widest = u'0';
  for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
    // Strictly greater: where all digits are equally wide, '0' stays.
    if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest)) {
      widest = QChar(digit);
    }
  }
  return widest;
}

}  // namespace

int TextFormWidth(const QFontMetricsF& metrics, const std::string& form) {
  QString text = QString::fromStdString(form);
  text.replace(u'0', WidestDigit(metrics));
  return static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
}

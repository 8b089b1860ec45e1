#include "ui/commands/DecimalComma.h"

#include <algorithm>

#include "text/NumberText.h"

std::string WithDecimalPoint(std::string text) {
  // A text with a comma is never a number as it stands.
  if (std::ranges::count(text, ',') != 1) return text;
  std::string withPoint = text;
  std::ranges::replace(withPoint, ',', '.');
  return IsRealText(withPoint) ? withPoint : text;
}

/*
 * Turns a conversion's refusal into its message; kInvalidNumber must come with stoppedAt set,
 * since its place is read without a test, and kNone gives an empty text.
 */
#include "ui/commands/ConversionRefusalText.h"

#include "ui/commands/CellPlaceText.h"
#include "ui/commands/CommandToolkit.h"

std::string ConversionRefusalText(const ConversionResult& result) {
  switch (result.refusal) {
    case ConversionRefusal::kInvalidDigits:
      return "Число цифр после запятой записано неверно ... ";
    case ConversionRefusal::kInvalidNumber:
      return "неверное число: " + result.echoedText + kBoxLineBreak + PlaceText(*result.stoppedAt);
    case ConversionRefusal::kNone:
      break;
  }
  return {};
}

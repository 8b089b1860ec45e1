/*
 * Picks a complete Russian message by the refusal's kind and fills in the numbers that kind
 * carries. Which fields are read depends on the kind: some messages use the line, the table-shape
 * ones use cells and expected, and the rest are fixed text.
 */
#include "ui/commands/TableRefusalText.h"

namespace {

// Supplies the leading space and the closing period, so a message that appends it must end without
// either.
std::string LineText(const TableRefusal& refusal) {
  return " (строка " + std::to_string(refusal.line) + " файла).";
}

}  // namespace

std::string TableRefusalText(const TableRefusal& refusal) {
  using Kind = TableRefusal::Kind;
  switch (refusal.kind) {
    case Kind::kMatrixMarketBanner:
      return "Файл Matrix Market не читается: первая строка должна быть «%%MatrixMarket matrix» "
             "с форматом array или coordinate, полем real, double или integer и симметрией "
             "general, symmetric или skew-symmetric.";
    case Kind::kMatrixMarketComplex:
      return "В файле Matrix Market комплексная матрица (complex): программа решает только "
             "системы с вещественными числами.";
    case Kind::kMatrixMarketPattern:
      return "В файле Matrix Market типа pattern даны только места элементов, без значений: "
             "такую матрицу решить нельзя.";
    case Kind::kMatrixMarketNotSquare:
      return "Симметричная матрица в файле Matrix Market должна быть квадратной" +
             LineText(refusal);
    case Kind::kMatrixMarketSize:
      return "В файле Matrix Market неверна строка размеров: нужны число строк и число "
             "столбцов, для coordinate ещё число элементов" +
             LineText(refusal);
    case Kind::kMatrixMarketEntry:
      return "В файле Matrix Market не читается элемент: нужны номер строки и номер столбца в "
             "пределах размеров и значение" +
             LineText(refusal);
    case Kind::kMatrixMarketRepeated:
      return "В файле Matrix Market элемент задан второй раз" + LineText(refusal);
    case Kind::kMatrixMarketCount:
      return "В файле Matrix Market элементов не столько, сколько сказано в строке размеров" +
             LineText(refusal);
    case Kind::kNoRows:
      return "В файле нет ни одной строки чисел.";
    // With row 2, cells 3 and expected 4 it says that row 2 has 3 values and the longest has 4.
    case Kind::kRowsDiffer:
      return "Строки таблицы в файле разной длины: в строке " + std::to_string(refusal.row) +
             " значений " + std::to_string(refusal.cells) + ", а в самой длинной " +
             std::to_string(refusal.expected) + ".";
    // Here expected carries the row count and cells the column count: 3 and 3 is refused, since n
    // = 3 needs at least 4 columns.
    case Kind::kTooFewColumns:
      return "В таблице файла строк " + std::to_string(refusal.expected) + ", столбцов " +
             std::to_string(refusal.cells) +
             ". Для системы [A | B] столбцов должно быть больше, чем строк: n столбцов матрицы "
             "А и хотя бы один столбец правой части В.";
    // No refusal gives an empty string. Without a default label, compiler warnings can point out a
    // kind added later but not handled here.
    case Kind::kNone:
      break;
  }
  return {};
}

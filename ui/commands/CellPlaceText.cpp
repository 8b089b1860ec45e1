/*
 * Words a cell's place in Russian, taking any grid but kCoefficients as the right sides.
 */
#include "ui/commands/CellPlaceText.h"

std::string PlaceText(const GridCellPlace& place) {
  const char* grid =
      place.grid == GridCellPlace::Grid::kCoefficients ? " матрицы А" : " правой части В";
  return "строка " + std::to_string(place.row) + ", столбец " + std::to_string(place.column) + grid;
}

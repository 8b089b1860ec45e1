#pragma once

#include <string>

#include "text/GridCellPlace.h"

// Where the cell is, as the messages say it: "строка 3, столбец 2 матрицы А"
// or "строка 3, столбец 2 правой части В", with the letters of the window's
// captions.
std::string PlaceText(const GridCellPlace& place);

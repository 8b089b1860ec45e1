#pragma once

#include <string>

#include "text/GridConversion.h"

// What the user reads when the grids do not convert: the refusal in
// Russian, and for a cell that holds no number its text and, on a line of its
// own, where the cell is (PlaceText). Empty for a conversion that succeeded.
std::string ConversionRefusalText(const ConversionResult& result);

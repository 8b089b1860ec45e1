#pragma once

#include <string>

#include "text/MatrixTable.h"

// What the user reads when a file gives no table or no system: the refusal
// in Russian, with the line or the row it names.
std::string TableRefusalText(const TableRefusal& refusal);

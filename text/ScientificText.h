#pragma once

#include <string>

#include "core/Extended.h"

// value in C's %.{digits}Le form ("3.2e-20", "inf"), rounded to nearest or,
// with `roundUp`, up in magnitude: a bound so printed is never below the
// value it stands for.
std::string ScientificText(Extended value, int digits, bool roundUp = false);

#pragma once

#include <string_view>

// The line end of the data text and of CSV, as DOS and Windows texts have it.
inline constexpr std::string_view kCrLf = "\r\n";

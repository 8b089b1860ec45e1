#pragma once

#include <optional>
#include <string>
#include <string_view>

// What is wrong with the text of a size field (the order or the column
// count), as its tooltip says it, or nothing while it is a valid integer
// (ParseInteger). Such a text changes no size: the grids keep theirs until
// the field holds a number again.
std::optional<std::string> SizeFieldProblem(std::string_view text);

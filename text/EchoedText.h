#pragma once

#include <string>
#include <string_view>

// A text a user or a file gave, made fit to stand inside a message (a box or
// standard error): its first 100 characters, then "…" when it is longer;
// every character below 32 (tab included) or equal to 127 as \xNN with two
// upper-case hexadecimal digits. Characters are UTF-8 sequences; a byte that
// starts none counts as one. So escape sequences from a file never reach a
// terminal, and a huge cell never makes a huge message.
std::string EchoedText(std::string_view text);

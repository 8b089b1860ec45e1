#pragma once

#include <string>
#include <string_view>

// Texts a user or a file gave, made fit to stand inside a message (a box or
// standard error), so that escape sequences from a file never reach a
// terminal and no text turns the message's letters round. Characters are
// UTF-8 sequences. Escaped are: every character below 32 (tab included) or
// equal to 127 as \xNN with two upper-case hexadecimal digits; each byte
// that is no part of a valid UTF-8 sequence (a C1 control given as a raw
// byte among them) the same way; the C1 controls written in UTF-8
// (U+0080–U+009F) and the bidirectional overrides and isolates
// (U+202A–U+202E, U+2066–U+2069) as \uNNNN, four upper-case digits.

// The first 100 characters of `text` escaped, then "…" when it is longer,
// so that a huge cell never makes a huge message. An escaped byte or
// character counts as one.
std::string EchoedText(std::string_view text);

// All of `text` escaped: a file path, whose length the system bounds and
// whose end, the file's name, matters most.
std::string EscapedText(std::string_view text);

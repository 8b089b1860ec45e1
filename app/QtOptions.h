#pragma once

#include <span>
#include <vector>

// The arguments without the options Qt's application takes out of the
// command line when it starts ("-platform offscreen", "--style=fusion",
// "-reverse" ...), so that slau's own line can be judged before the
// application exists, and a wrong line needs no display.
std::vector<const char*> WithoutQtOptions(std::span<const char* const> arguments);

/*
 * Filters a command line in one pass and returns the arguments that are not Qt's. Each one loses
 * its dashes and is looked up in two name tables, which decide whether it is kept, dropped alone
 * or dropped with the next one. Pointers are copied, not text, so the caller's strings must
 * outlive the result.
 */
#include "app/QtOptions.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// As the application and its X11 platform read them, each also with two
// dashes; those of the first list take the next argument as their value.
constexpr std::array<std::string_view, 15> kWithValue{"platform",
                                                      "platformpluginpath",
                                                      "platformtheme",
                                                      "plugin",
                                                      "qwindowgeometry",
                                                      "geometry",
                                                      "qwindowtitle",
                                                      "title",
                                                      "qwindowicon",
                                                      "icon",
                                                      "session",
                                                      "style",
                                                      "stylesheet",
                                                      "display",
                                                      "name"};
constexpr std::array<std::string_view, 7> kFlags{"reverse", "widgetcount", "testability",  "sync",
                                                 "nograb",  "dograb",      "qmljsdebugger"};

bool Among(std::string_view name, std::span<const std::string_view> names) {
  return std::ranges::find(names, name) != names.end();
}

// The option's name without its dashes, or empty when the argument is none.
std::string_view OptionName(std::string_view argument) {
  if (!argument.starts_with('-')) return {};
  // A third dash stays in the name: "---style" gives "-style", which neither table holds.
  argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
  return argument;
}

}  // namespace

std::vector<const char*> WithoutQtOptions(std::span<const char* const> arguments) {
  std::vector<const char*> rest;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string_view name = OptionName(arguments[k]);
    // Plain words have an empty name, and so do "-" and "--"; they are kept as they stand.
    if (name.empty()) {
      rest.push_back(arguments[k]);
    } else if (Among(name, kWithValue)) {
      // If the name is the last argument, k passes the end and the loop stops without reading a
      // value.
      ++k;  // its value
    } else if (const std::string_view beforeValue = name.substr(0, name.find('='));
               !Among(beforeValue, kWithValue) && !Among(beforeValue, kFlags)) {
      // The name is compared up to the first '=': "--style=fusion" gives "style" and is dropped
      // alone, "--check" is in neither table and stays.
      rest.push_back(arguments[k]);
    }
  }
  return rest;
}

/*
 * Wraps the function's UTF-8 text; an empty one still gives a valid QVariant.
 */
#include "ui/ModelText.h"

#include <QString>
#include <exception>

QVariant ModelText(const std::function<std::string()>& text) {
  try {
    return QString::fromStdString(text());
  } catch (const std::exception&) {
    return {};
  }
}

#pragma once

#include <QVariant>
#include <functional>
#include <string>

// A text a model gives its view. Qt asks for texts while it paints and
// measures, where no error box can show and nothing may be thrown into it:
// without the memory for the text (or after any other fault on the way)
// there is none, an invalid QVariant, and the cell shows empty until it is
// painted again. An edit does not start from it (GridView::edit).
QVariant ModelText(const std::function<std::string()>& text);

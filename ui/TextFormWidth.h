#pragma once

#include <QFontMetricsF>
#include <string>

// How many whole pixels, in `metrics`' font, any text of this form needs: a
// form writes every digit as '0' (ResultsTable::DataTextForms), so each
// stands for the font's widest digit. Rounded up, as the views lay out text.
int TextFormWidth(const QFontMetricsF& metrics, const std::string& form);

#pragma once

#include <QString>

// The title of the program's boxes and its progress dialog: its name as the
// desktop's menu shows it.
inline const QString kBoxTitle = QStringLiteral("Решение СЛАУ");

#pragma once

#include <QFont>

// The forms' fonts: the system's sans with Cyrillic glyphs (DejaVu Sans on
// Debian), 8 pt for a window and its controls, 10 pt for the main window's
// captions.
QFont FormFont();
QFont CaptionFont();

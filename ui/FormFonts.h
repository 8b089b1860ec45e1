#pragma once

#include <QFont>

class QLabel;

// The forms' fonts: the system's sans with Cyrillic glyphs, DejaVu Sans on
// Debian, at the forms' point sizes: 8 pt for a window and its controls,
// 10 pt for the main window's captions. Its semi-condensed width, because
// the captions were fitted to a narrower font: at DejaVu Sans's normal width
// "Задайте порядок системы уравнений" and its neighbours would be cut off
// in their designed places.
QFont FormFont();
QFont CaptionFont();

// Where a caption does not fit its label's box in `font` (a wrapped caption
// needing a line more than the box holds), narrows the font in small steps,
// down to three quarters of the normal width, until it fits; the label then
// takes that font. A caption that fits takes `font` as it is.
void NarrowToFit(QLabel& label, QFont font);

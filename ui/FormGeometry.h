#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// The forms are laid out in pixels at 96 dpi; on a screen of another logical
// DPI every place and size is multiplied by DPI / 96, as the fonts' point
// sizes are.
double DesignScale(const QWidget& widget);
int Scaled(int designPixels, double scale);
QSize Scaled(QSize designSize, double scale);
QRect Scaled(QRect designRect, double scale);

// The size of the inside of a window whose outer size, with the 4-pixel
// borders and the 19-pixel title bar of the desktop the forms were drawn on,
// is `outer`. Qt sizes the inside; the frame is the window manager's.
QSize ClientSizeOfOuter(QSize outer);

// The largest inside a top-level window may have with its frame (as
// ClientSizeOfOuter counts it) within its screen's free area.
QSize ScreenRoom(const QWidget& window);

// Shrinks a top-level window where it is larger than ScreenRoom, and lets
// the user make it no smaller than `smallest` or the room, then moves it,
// frame and all, to the middle of its screen's free area: it opens wholly
// on the screen that holds it. A window's position is its frame's top left
// corner (QWidget::move).
void PlaceOnScreen(QWidget& window, QSize smallest);
// The same for a window put where it was before: it stays there, moved only
// as far as its frame needs to lie wholly on the screen.
void KeepOnScreen(QWidget& window, QSize smallest);

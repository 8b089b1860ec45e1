#pragma once

class QApplication;

// The application of the benchmarks that draw widgets, made at the first
// call, on Qt's offscreen platform so that they run without a display.
QApplication& OffscreenApplication();

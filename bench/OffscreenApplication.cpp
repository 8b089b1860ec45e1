/*
 * Builds one shared QApplication, with its platform chosen before construction.
 */
#include "bench/OffscreenApplication.h"

#include <QApplication>

QApplication& OffscreenApplication() {
  // Static because QApplication refers to argc and argv throughout its life.
  static int argc = 1;
  static char name[] = "slau-bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(argc, argv);
  return application;
}

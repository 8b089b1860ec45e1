#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "bench/OffscreenApplication.h"
#include "core/Unit2.h"
#include "ui/QtDialogs.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"

// One committed edit of a cell in the main window, shown offscreen, with
// its grids autofilled at order n: the new text written as the cell's editor
// writes it, and the window painted again, as the event loop then does.

namespace {

void CommittedEditOfAnAutofilledWindow(benchmark::State& state) {
  OffscreenApplication();
  ProblemState problem;
  TForm3 results(problem);
  QtDialogs dialogs(results);
  TForm1 window(problem, dialogs);
  window.show();
  // As typing the order does.
  auto* order = window.findChild<QLineEdit*>("Edit1");
  order->setText(QString::number(state.range(0)));
  emit order->textEdited(order->text());
  window.findChild<QPushButton*>("Button5")->click();
  QAbstractItemModel& grid = *window.findChild<QTableView*>("StringGrid1")->model();
  const QModelIndex cell = grid.index(1, 1);
  QApplication::processEvents();
  int k = 0;
  for (auto _ : state) {
    grid.setData(cell, QString::number(++k % 2 ? 7 : 2), Qt::EditRole);
    QApplication::processEvents();
  }
}

BENCHMARK(CommittedEditOfAnAutofilledWindow)->Arg(3)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

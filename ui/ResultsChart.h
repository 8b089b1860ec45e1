#pragma once

#include <QChartView>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <string>

#include "core/Unit2.h"
#include "ui/commands/TopLevelHandler.h"

class QLabel;
class QValueAxis;

// The results window's «График»: each column of Shown against the row
// number, one line a column; after the check log10 of the residual's
// magnitude per row as points (a residual of 0 draws none). Long columns are
// decimated for drawing to four points per pixel column of the chart's width
// (PlotColumn), never for the values: over the plot
// a label beside the pointer (Hover1) names the row under it and that row's
// values as the grid shows them.
//
// What it draws on its own, at a new width and beside the pointer, runs as a
// command of `run`, so that a fault on the way ends in the error box, never
// in Qt; the drawing at a new width comes just after the resize, out of the
// layout's way.
class ResultsChart : public QChartView {
  Q_OBJECT

 public:
  ResultsChart(const ProblemState& problem, const QString& decimalSeparator, CommandRunner run,
               QWidget* parent = nullptr);

  // Draws Shown as it is now.
  void ShowShown();

  // The hover's text for row `row` (from 1): "строка 3: 0,5", with several
  // columns a line "столбец j: …" for each.
  QString HoverText(std::int64_t row) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void ShowHover(QPoint pointer);

  const ProblemState& problem_;
  std::string separator_;
  CommandRunner run_;
  QTimer redraw_;
  QValueAxis* rows_;
  QValueAxis* values_;
  QLabel* hover_;
};

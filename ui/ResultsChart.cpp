#include "ui/ResultsChart.h"

#include <QLabel>
#include <QLineSeries>
#include <QList>
#include <QLocale>
#include <QMouseEvent>
#include <QPointF>
#include <QResizeEvent>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/MatrixIndex.h"
#include "text/NumberText.h"
#include "ui/commands/PlotSeries.h"

namespace {

// Runs of rows a column is split into for drawing: one per pixel of the
// chart's width, never fewer than this.
constexpr int kFewestBuckets = 256;
// The size of a residual's point, in pixels.
constexpr qreal kResidualMarkerSize = 4;
// Pixels between the pointer and the hover's label.
constexpr int kHoverGap = 12;

// Row numbers at round steps, 1, 2 or 5 times a power of ten, about five
// along the axis.
double RowTickInterval(std::int64_t rows) {
  const double rough = std::max(1.0, static_cast<double>(rows) / 5);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double step : {1.0, 2.0, 5.0}) {
    if (step * power >= rough) return step * power;
  }
  return 10 * power;
}

QScatterSeries* NewResidualPoints(QObject* parent) {
  auto* points = new QScatterSeries(parent);
  points->setMarkerSize(kResidualMarkerSize);
  points->setPen(Qt::NoPen);
  return points;
}

}  // namespace

ResultsChart::ResultsChart(const ProblemState& problem, const QString& decimalSeparator,
                           CommandRunner run, QWidget* parent)
    : QChartView(parent),
      problem_(problem),
      separator_(decimalSeparator.toStdString()),
      run_(std::move(run)),
      rows_(new QValueAxis(this)),
      values_(new QValueAxis(this)),
      hover_(new QLabel(viewport())) {
  setObjectName("Chart1");
  redraw_.setSingleShot(true);
  redraw_.setInterval(0);
  connect(&redraw_, &QTimer::timeout, this, [this] { run_([this] { ShowShown(); }); });
  setRenderHint(QPainter::Antialiasing, false);
  // The hover follows the pointer without a button held. It is a label in
  // the chart, not a tooltip window, so that it shows the moment the pointer
  // moves, with the tooltip's colours.
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  hover_->setObjectName("Hover1");
  hover_->setAutoFillBackground(true);
  hover_->setFrameStyle(QFrame::Box | QFrame::Plain);
  hover_->setMargin(2);
  hover_->setAttribute(Qt::WA_TransparentForMouseEvents);
  QPalette colours = hover_->palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
  colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
  hover_->setPalette(colours);
  hover_->hide();
  QChart* plot = chart();
  plot->addAxis(rows_, Qt::AlignBottom);
  plot->addAxis(values_, Qt::AlignLeft);
  plot->legend()->setAlignment(Qt::AlignBottom);
  plot->setMargins(QMargins(2, 2, 2, 2));
  // The axes' numbers with the grid's decimal separator, without grouping.
  QLocale numbers = decimalSeparator == QStringLiteral(".") ? QLocale::c() : QLocale::system();
  numbers.setNumberOptions(QLocale::OmitGroupSeparator);
  plot->setLocale(numbers);
  plot->setLocalizeNumbers(true);
  rows_->setTitleText(QStringLiteral("строка"));
  rows_->setLabelFormat(QStringLiteral("%.0f"));
}

void ResultsChart::ShowShown() {
  redraw_.stop();
  QChart* plot = chart();
  plot->removeAllSeries();
  const bool residual = problem_.ShownResidual;
  values_->setTitleText(residual ? QStringLiteral("log₁₀|A·X − B|") : QStringLiteral("X"));
  double low = std::numeric_limits<double>::max();
  double high = std::numeric_limits<double>::lowest();
  for (std::int32_t j = 1; j <= problem_.RhsCount; ++j) {
    // A residual is drawn as points: a row whose residual is 0 has none, and
    // a line would pass over it as if it had a value.
    QXYSeries* series =
        residual ? static_cast<QXYSeries*>(NewResidualPoints(plot)) : new QLineSeries(plot);
    series->setName(QStringLiteral("столбец %1").arg(j));
    QList<QPointF> points;
    for (const PlotPoint& point : PlotColumn(problem_, j, std::max(width(), kFewestBuckets))) {
      points.append(QPointF(point.x, point.y));
      low = std::min(low, point.y);
      high = std::max(high, point.y);
    }
    series->replace(points);
    plot->addSeries(series);
    series->attachAxis(rows_);
    series->attachAxis(values_);
  }
  rows_->setRange(1, std::max(problem_.Order, 2));
  rows_->setTickType(QValueAxis::TicksDynamic);
  rows_->setTickAnchor(0);
  rows_->setTickInterval(RowTickInterval(problem_.Order));
  if (low > high) low = high = 0;  // nothing drawn
  const double room = std::max((high - low) * 0.05, std::max(std::fabs(high), 1.0) * 1e-12);
  values_->setRange(low - room, high + room);
}

QString ResultsChart::HoverText(std::int64_t row) const {
  const auto value = [&](std::int32_t column) {
    return QString::fromStdString(
        FormatGeneral(problem_.Shown[ElementIndex(row, column, problem_.RhsCount)], separator_));
  };
  QString text = QStringLiteral("строка %1:").arg(row);
  if (problem_.RhsCount == 1) return text + ' ' + value(1);
  for (std::int32_t j = 1; j <= problem_.RhsCount; ++j) {
    text += QStringLiteral("\nстолбец %1: %2").arg(j).arg(value(j));
  }
  return text;
}

void ResultsChart::resizeEvent(QResizeEvent* event) {
  QChartView::resizeEvent(event);
  // A wider chart has more pixel columns than the curves have runs.
  if (isVisible() && event->size().width() > event->oldSize().width()) redraw_.start();
}

void ResultsChart::mouseMoveEvent(QMouseEvent* event) {
  QChartView::mouseMoveEvent(event);
  const QPoint pointer = event->position().toPoint();
  run_([this, pointer] { ShowHover(pointer); });
}

void ResultsChart::ShowHover(QPoint pointer) {
  const QPointF at = chart()->mapFromScene(mapToScene(pointer));
  if (problem_.Order < 1 || problem_.RhsCount < 1 || !chart()->plotArea().contains(at)) {
    hover_->hide();
    return;
  }
  const double x = chart()->mapToValue(at).x();
  const auto row = std::clamp<std::int64_t>(std::llround(x), 1, std::int64_t{problem_.Order});
  hover_->setText(HoverText(row));
  hover_->adjustSize();
  // Beside the pointer, on the side where the plot has room, and never
  // past the chart's edges.
  QPoint place = pointer + QPoint(kHoverGap, kHoverGap);
  if (place.x() + hover_->width() > viewport()->width()) {
    place.rx() = pointer.x() - kHoverGap - hover_->width();
  }
  if (place.y() + hover_->height() > viewport()->height()) {
    place.ry() = pointer.y() - kHoverGap - hover_->height();
  }
  place.rx() = std::clamp(place.x(), 0, std::max(0, viewport()->width() - hover_->width()));
  place.ry() = std::clamp(place.y(), 0, std::max(0, viewport()->height() - hover_->height()));
  hover_->move(place);
  hover_->show();
  hover_->raise();
}

void ResultsChart::leaveEvent(QEvent* event) {
  hover_->hide();
  QChartView::leaveEvent(event);
}

#include "ui/Unit3.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <chrono>

#include "ui/AnchorLayout.h"
#include "ui/EnterPressesButton.h"
#include "ui/FormFonts.h"
#include "ui/FormGeometry.h"
#include "ui/GridView.h"
#include "ui/ProgressDialogStep.h"
#include "ui/ResultsChart.h"
#include "ui/WaitCursor.h"
#include "ui/commands/ResultsStatus.h"
#include "ui/commands/TopLevelHandler.h"

namespace {
// The status line takes up to three lines of text under the grid; the
// buttons move down by its height, in two rows: what acts on the results
// above, what ends the window below.
const QSize kOuterSize(254, 393);
const QRect kGridPlace(8, 8, 236, 249);
const QRect kStatusPlace(8, 262, 236, 42);
const QRect kSavePlace(8, 310, 81, 25);
const QRect kChartTogglePlace(92, 310, 68, 25);
const QRect kRefinePlace(8, 340, 81, 25);
const QRect kProvePlace(92, 340, 68, 25);
const QRect kOkPlace(163, 340, 81, 25);
const QString kWarningStyle = QStringLiteral("color: #c00000;");
// What the dialog of a wait for the figures says, and how often the wait
// looks whether they are ready.
const QString kDiagnosisStep = QStringLiteral("Оценка точности...");
constexpr std::chrono::milliseconds kDiagnosisLook{5};
// What a title bar holds beside its caption: the window's icon and its
// buttons, on the desktops the program runs on.
constexpr int kTitleBarRoom = 140;

}  // namespace

TForm3::TForm3(const ProblemState& problem, const QString& decimalSeparator, QWidget* parent)
    : QDialog(parent),
      problem_(problem),
      separator_(decimalSeparator.toStdString()),
      results_(problem),
      model_(results_, decimalSeparator),
      StringGrid1(new GridView(
          &model_,
          [this](const std::function<void()>& command) { return RunCommand(boxes_, command); },
          this)),
      BitBtn1(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this)),
      Label1(new QLabel(this)),
      Button1(new QPushButton(QStringLiteral("Уточнить"), this)),
      Button2(new QPushButton(QStringLiteral("Сохранить…"), this)),
      Chart1(new ResultsChart(
          problem, decimalSeparator,
          [this](const std::function<void()>& work) { return RunOrClose(work); }, this)),
      Button3(new QPushButton(QStringLiteral("График"), this)),
      Button4(new QPushButton(QStringLiteral("Доказать"), this)) {
  setObjectName("Form3");
  setFont(FormFont());
  StringGrid1->setObjectName("StringGrid1");
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The side buttons: not the default, and Enter presses the focused one.
  const auto wire = [this](QPushButton* button, const char* name, void (TForm3::*click)()) {
    button->setObjectName(name);
    button->setAutoDefault(false);
    EnterPressesButton::InstallOn(*button);
    connect(button, &QPushButton::clicked, this, click);
  };
  wire(Button1, "Button1", &TForm3::Button1Click);
  wire(Button2, "Button2", &TForm3::Button2Click);
  wire(Button3, "Button3", &TForm3::Button3Click);
  wire(Button4, "Button4", &TForm3::Button4Click);
  Chart1->hide();

  const double scale = DesignScale(*this);
  auto* layout = new AnchorLayout(ClientSizeOfOuter(kOuterSize), scale, this);
  layout->AddWidget(StringGrid1, kGridPlace,
                    Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
  layout->AddWidget(Label1, kStatusPlace, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
  layout->AddWidget(Chart1, kGridPlace,
                    Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
  layout->AddWidget(Button2, kSavePlace, Qt::LeftEdge | Qt::BottomEdge);
  layout->AddWidget(Button3, kChartTogglePlace, Qt::LeftEdge | Qt::BottomEdge);
  layout->AddWidget(Button1, kRefinePlace, Qt::LeftEdge | Qt::BottomEdge);
  layout->AddWidget(Button4, kProvePlace, Qt::LeftEdge | Qt::BottomEdge);
  layout->AddWidget(BitBtn1, kOkPlace, Qt::RightEdge | Qt::BottomEdge);
  setTabOrder(BitBtn1, Button1);
  setTabOrder(Button1, Button4);
  setTabOrder(Button4, Button2);
  setTabOrder(Button2, Button3);
  setTabOrder(Button3, StringGrid1);
  resize(layout->sizeHint());
}

void TForm3::ShowModal(const QString& caption) {
  setWindowTitle(caption);
  exec();
}

void TForm3::setVisible(bool visible) {
  if (visible && isHidden() && !RunCommand(boxes_, [this] { FormShow(); })) return;
  QDialog::setVisible(visible);
}

int TForm3::exec() {
  // Modal from the start, as QDialog::exec shows it; its own show() then
  // finds the window open.
  const bool wasModal = testAttribute(Qt::WA_ShowModal);
  setAttribute(Qt::WA_ShowModal, true);
  show();
  const int result = isVisible() ? QDialog::exec() : int{Rejected};
  setAttribute(Qt::WA_ShowModal, wasModal);
  return result;
}

void TForm3::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  BitBtn1->setFocus();
}

bool TForm3::RunOrClose(const std::function<void()>& work) {
  if (RunCommand(boxes_, work)) return true;
  reject();
  return false;
}

// The buttons take no Ctrl+C or Ctrl+A, so these come here; the grid's own
// keys copy and select, as if it had the focus.
void TForm3::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
    QCoreApplication::sendEvent(StringGrid1, event);
  } else {
    QDialog::keyPressEvent(event);
  }
}

void TForm3::FormShow() {
  FormActivate();
  StartAtFirstCell();
}

// A fresh solution starts at its first cell, whatever was current before.
void TForm3::StartAtFirstCell() {
  const QModelIndex first = model_.index(0, 0);
  StringGrid1->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
  StringGrid1->scrollTo(first);
}

// Before a showing the window is hidden, and so are its children: the
// chart is drawn when it is not hidden itself. Polished first, so that the
// columns and the window are fitted with the style's own sizes.
void TForm3::FormActivate() {
  const WaitCursor busy;
  ensurePolished();
  results_.FormActivate();
  model_.Refresh();
  if (!Chart1->isHidden()) Chart1->ShowShown();
  ShowStatus();
  StringGrid1->FitColumnsTo(model_.DataTextForms());
  FitToScreen();
  StartDiagnosis();
}

TForm3::~TForm3() { EndDiagnosis(true); }

void TForm3::done(int result) {
  // A step of this window's buttons ends too: its dialog stops it.
  if (LongStepShowing()) CancelLongStep();
  EndDiagnosis(true);
  QDialog::done(result);
}

void TForm3::StartDiagnosis() {
  if (!diagnose_ || diagnosis_.joinable() || problem_.ShownResidual ||
      !problem_.Solved.DiagnosisPending())
    return;
  stopDiagnosis_.Set(false);
  diagnosisEnded_.store(false, std::memory_order_relaxed);
  try {
    diagnosis_ = std::thread([this] {
      try {
        diagnose_(stopDiagnosis_);
      } catch (...) {
        // A stop, or no memory for a thread of the estimates: the figures
        // stay pending and "Уточнить" works them out.
      }
      diagnosisEnded_.store(true, std::memory_order_release);
      try {
        QMetaObject::invokeMethod(
            this, [this] { RunOrClose([this] { EndDiagnosis(false); }); }, Qt::QueuedConnection);
      } catch (...) {
        // No memory to tell the window: "Уточнить", "Доказать" or closing
        // it waits for the thread and shows what it found.
      }
    });
  } catch (const std::exception&) {
    // No thread, or no memory for one: "Уточнить" and a later showing work
    // them out.
  }
}

void TForm3::EndDiagnosis(bool stop) {
  if (!diagnosis_.joinable()) return;
  stopDiagnosis_.Set(stop);
  diagnosis_.join();
  if (!stop && isVisible()) {
    model_.Refresh();
    ShowStatus();
    FitToScreen();
  }
}

bool TForm3::AwaitDiagnosis() {
  if (diagnosis_.joinable()) {
    try {
      RunWithProgressDialog(kDiagnosisStep, [this](Progress& progress) {
        while (!diagnosisEnded_.load(std::memory_order_acquire)) {
          progress.StopIfCancelled();
          std::this_thread::sleep_for(kDiagnosisLook);
        }
      });
    } catch (const Cancelled&) {
      return false;
    }
  }
  // The figures may have come while the dialog repainted the windows, or
  // the window closed meanwhile.
  EndDiagnosis(false);
  return isVisible();
}

void TForm3::Button1Click() {
  RunOrClose([this] {
    if (!AwaitDiagnosis()) return;
    if (refine_) refine_();
    FormActivate();
  });
  // The button may now be disabled; Enter should still close the window.
  BitBtn1->setFocus();
}

void TForm3::Button4Click() {
  RunOrClose([this] {
    if (!AwaitDiagnosis()) return;
    if (prove_) prove_();
    ShowStatus();
    FitToScreen();
  });
  BitBtn1->setFocus();
}

void TForm3::Button2Click() {
  RunOrClose([this] {
    if (save_) save_();
  });
  BitBtn1->setFocus();
}

void TForm3::Button3Click() {
  RunOrClose([this] { ShowChart(Chart1->isHidden()); });
  BitBtn1->setFocus();
}

void TForm3::ShowChart(bool chart) {
  // Shown first, so that the curves are cut to the chart's own width; the
  // button named first too, so that it names the grid beside a chart whose
  // drawing a fault ended.
  StringGrid1->setVisible(!chart);
  Chart1->setVisible(chart);
  Button3->setText(chart ? QStringLiteral("Таблица") : QStringLiteral("График"));
  if (chart) Chart1->ShowShown();
}

// "Уточнить" only beside a solution that a kept system can still improve;
// "Доказать" beside it, wherever a kept system can prove.
void TForm3::ShowStatus() {
  const ResultsStatus status = StatusOf(problem_, separator_);
  Label1->setText(QString::fromStdString(status.text));
  Label1->setStyleSheet(status.warning ? kWarningStyle : QString());
  const std::optional<SolveDiagnostics>& diagnostics = problem_.Solved.Diagnostics();
  const bool pending = problem_.Solved.DiagnosisPending();
  const bool solution = !problem_.ShownResidual && (diagnostics.has_value() || pending);
  Button1->setVisible(solution);
  Button1->setEnabled(problem_.Solved.CanRefine() &&
                      (pending || diagnostics->refinement.end != RefinementEnd::kConverged));
  Button4->setVisible(solution);
  Button4->setEnabled(problem_.Solved.CanRefine());
}

void TForm3::FitToScreen() {
  const double scale = DesignScale(*this);
  const QSize design = layout()->sizeHint();
  const QSize room = ScreenRoom(*this);
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const int frame = 2 * StringGrid1->frameWidth();
  const int besideGrid = design.width() - Scaled(kGridPlace.width(), scale);
  const int aroundRows = design.height() - Scaled(kGridPlace.height(), scale) + frame +
                         StringGrid1->horizontalHeader()->height();
  const int rows = StringGrid1->verticalHeader()->length();
  const int columns =
      frame + StringGrid1->verticalHeader()->width() + StringGrid1->horizontalHeader()->length();
  // Every row where the screen has room, and a scroll bar under them when
  // the columns do not fit across.
  const bool cutAcross = columns + besideGrid > room.width();
  const int height = std::min(
      std::max(design.height(), aroundRows + rows + (cutAcross ? scrollBar : 0)), room.height());
  const bool cutDown = aroundRows + rows > height;
  const int gridWidth = columns + (cutDown ? scrollBar : 0);
  const int captionWidth = QFontMetrics(QApplication::font()).horizontalAdvance(windowTitle()) +
                           Scaled(kTitleBarRoom, scale);
  // The status line on one line where the screen has room; it wraps beyond.
  const QRect statusLines = Label1->fontMetrics().boundingRect(
      QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), int(Label1->alignment()), Label1->text());
  const int statusWidth =
      statusLines.width() + 1 + design.width() - Scaled(kStatusPlace.width(), scale);
  const int width = std::max({design.width(), gridWidth + besideGrid, captionWidth, statusWidth});
  resize(width, height);
  PlaceOnScreen(*this, layout()->minimumSize());
}

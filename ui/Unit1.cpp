#include "ui/Unit1.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "ui/AnchorLayout.h"
#include "ui/ElidedLabel.h"
#include "ui/EnterPressesButton.h"
#include "ui/FormFonts.h"
#include "ui/FormGeometry.h"
#include "ui/GridView.h"
#include "ui/HelpWindow.h"
#include "ui/ProgressDialogStep.h"
#include "ui/WaitCursor.h"
#include "ui/commands/SizeFieldProblem.h"
#include "ui/commands/TopLevelHandler.h"

namespace {

const QColor kAqua(0x00, 0xFF, 0xFF);
const QColor kNavy(0x00, 0x00, 0x80);
// The text of a size field that is no integer, as the results window warns.
const QColor kWrongText(0xC0, 0x00, 0x00);
const QSize kOuterSize(747, 294);
const QString kGeometryKey = QStringLiteral("mainWindow/geometry");
constexpr const char* kStopAndQuitQuestion = "Прервать вычисления и выйти из программы?";
// StringGrid1's part of the two grids' designed widths, 361 of 361 + 241.
constexpr double kGrid1Share = 0.6;
// How much narrower than its design the window may be made: as much as the
// captions over the grids allow before they run into the size fields and the
// commands. At a scale of 2 the window then fits a screen 1366 pixels wide.
constexpr int kNarrowerThanDesign = 72;

enum LabelLook : unsigned {
  kPlain = 0,
  kNavyCaption = 1 << 0,  // navy, 10 pt
  kUnderlined = 1 << 1,
  kBold = 1 << 2,
  kWrapped = 1 << 3,
};

void SetTextColour(QWidget& widget, const QColor& colour) {
  QPalette colours = widget.palette();
  colours.setColor(QPalette::WindowText, colour);
  widget.setPalette(colours);
}

QLabel* NewLabel(QWidget* form, const char* name, const QString& text, unsigned look) {
  auto* label = new QLabel(text, form);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(look & kWrapped);
  if (look & kNavyCaption) {
    QFont font = CaptionFont();
    font.setUnderline(look & kUnderlined);
    font.setBold(look & kBold);
    label->setFont(font);
    SetTextColour(*label, kNavy);
  }
  return label;
}

QLineEdit* NewField(QWidget* form, const char* name) {
  auto* field = new QLineEdit(form);
  field->setObjectName(name);
  QPalette colours = field->palette();
  colours.setColor(QPalette::Base, kAqua);
  field->setPalette(colours);
  return field;
}

QPushButton* NewButton(QWidget* form, const char* name, const QString& text,
                       const QIcon& glyph = {}) {
  auto* button = new QPushButton(glyph, text, form);
  button->setObjectName(name);
  EnterPressesButton::InstallOn(*button);
  return button;
}

GridView* NewGrid(QWidget* form, const char* name, GridModel* model, const CommandRunner& run) {
  auto* grid = new GridView(model, run, form);
  grid->setObjectName(name);
  return grid;
}

// Sets a field to its text in the state without running its change handler
// a second time: only typing feeds back into the state.
void ShowFieldText(QLineEdit& widget, const TextField& field) {
  const QString text = QString::fromStdString(field.Text());
  if (widget.text() == text) return;
  const QSignalBlocker blocker(widget);
  widget.setText(text);
}

// A size field that is no integer changes nothing; its text turns red and
// its tooltip says why.
void ShowSizeFieldProblem(QLineEdit& widget, const TextField& field) {
  const std::optional<std::string> problem = SizeFieldProblem(field.Text());
  QPalette colours = widget.palette();
  colours.setColor(QPalette::Text,
                   problem ? kWrongText : widget.parentWidget()->palette().color(QPalette::Text));
  widget.setPalette(colours);
  widget.setToolTip(problem ? QString::fromStdString(*problem) : QString());
}

std::optional<QString> DroppedFile(const QMimeData& mime) {
  const QList<QUrl> urls = mime.urls();
  if (urls.isEmpty() || !urls.constFirst().isLocalFile()) return std::nullopt;
  return urls.constFirst().toLocalFile();
}

}  // namespace

TForm1::TForm1(ProblemState& problem, CommandToolkit& dialogs, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      commands_(problem, dialogs),
      grid1Model_(commands_.Window().StringGrid1, Runner()),
      grid2Model_(commands_.Window().StringGrid2, Runner()),
      history_(commands_.Window(), GridUndoStack::DefaultBudget()) {
  setObjectName("Form1");
  setWindowTitle(QStringLiteral(
      "   Решение систем линейных алгебраических уравнений ( Справка - клавиша F1 )"));
  setFont(FormFont());
  setAcceptDrops(true);
  CreateControls();
  PlaceControls();
  BindControls();
  Run([this] { commands_.FormCreate(); });
  // X shows at once; the results window works out how far to trust it.
  commands_.SetDiagnosis(Diagnosis::kLater);
  FitCaptions();
  // A screen too narrow for the controls shows them over a scroll bar,
  // where it has the height for it.
  if (width() > ScreenRoom(*this).width()) {
    resize(size() + QSize(0, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)));
  }
  PlaceOnScreen(*this, surface_->layout()->minimumSize());
  // Selected, as Tab selects a field's text, so that typing replaces it.
  Edit1->setFocus();
  Edit1->selectAll();
}

void TForm1::CreateControls() {
  // The controls lie on a surface that scrolls when the screen is too small
  // for the window's smallest size.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("Form1Scroll");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setFocusPolicy(Qt::NoFocus);
  surface_ = new QWidget;
  surface_->setObjectName("Form1Surface");
  surface_->installEventFilter(this);
  auto* whole = new QVBoxLayout(this);
  whole->setContentsMargins(0, 0, 0, 0);
  whole->addWidget(scroll);
  Label1 = NewLabel(surface_, "Label1", QStringLiteral("Задайте порядок системы уравнений"),
                    kNavyCaption);
  Edit1 = NewField(surface_, "Edit1");
  Label2 =
      NewLabel(surface_, "Label2", QStringLiteral("Число столбцов правой части  "), kNavyCaption);
  Edit2 = NewField(surface_, "Edit2");
  Label3 = NewLabel(surface_, "Label3",
                    QStringLiteral("Впишите в эту таблицу  матрицу  А  системы  А * Х  =  В"),
                    kNavyCaption | kUnderlined | kWrapped);
  Label4 = NewLabel(
      surface_, "Label4",
      QStringLiteral("В эту таблицу впишите  столбец правой части В   ( или несколько столбцов) "),
      kNavyCaption | kUnderlined | kWrapped);
  Label5 = NewLabel(surface_, "Label5", {}, kNavyCaption | kBold | kWrapped);
  StringGrid1 = NewGrid(surface_, "StringGrid1", &grid1Model_, Runner());
  StringGrid2 = NewGrid(surface_, "StringGrid2", &grid2Model_, Runner());
  StaticText1 = new ElidedLabel(surface_);
  StaticText1->setObjectName("StaticText1");
  StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  StaticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Button3 = NewButton(surface_, "Button3", QStringLiteral("Прочесть из файла"));
  Label6 =
      NewLabel(surface_, "Label6", QStringLiteral("Знаков после запятой ( в файле )"), kWrapped);
  Edit3 = NewField(surface_, "Edit3");
  Button2 = NewButton(surface_, "Button2", QStringLiteral("Записать в файл"));
  Button1 = NewButton(surface_, "Button1", QStringLiteral("Решить систему "));
  Button4 = NewButton(surface_, "Button4", QStringLiteral("Новая"));
  Button5 = NewButton(surface_, "Button5", QStringLiteral("Автозаполнение"));
  Button6 = NewButton(surface_, "Button6", QStringLiteral("Автообнуление"));
  BitBtn1 = NewButton(surface_, "BitBtn1", QStringLiteral("Выход"),
                      style()->standardIcon(QStyle::SP_DialogCloseButton));
  help_ = new HelpWindow(this);
  scroll->setWidget(surface_);
}

void TForm1::PlaceControls() {
  const double scale = DesignScale(*this);
  auto* layout = new AnchorLayout(ClientSizeOfOuter(kOuterSize), scale, surface_);
  // The grids share the window's growth in width as their designed widths
  // do; the captions over StringGrid2 go with it, the commands with the right edge.
  const AnchorLayout::Follow withGrid1{0, kGrid1Share};
  const AnchorLayout::Follow withGrid2{kGrid1Share, 1};
  const AnchorLayout::Follow stays{0, 0};
  const AnchorLayout::Follow downward{0, 1};
  const Qt::Edges right = Qt::RightEdge | Qt::TopEdge;
  layout->AddWidget(Label1, {40, 2, 246, 16});
  layout->AddWidget(Edit1, {296, 0, 41, 21});
  layout->AddWidget(Label2, {40, 24, 203, 16});
  layout->AddWidget(Edit2, {296, 22, 41, 21});
  layout->AddWidget(Label3, {8, 48, 361, 25}, withGrid1, stays);
  layout->AddWidget(Label4, {384, 0, 225, 49}, withGrid2, stays);
  layout->AddWidget(Label5, {381, 56, 212, 17}, withGrid2, stays);
  layout->AddWidget(StringGrid1, {8, 72, 361, 190}, withGrid1, downward);
  layout->AddWidget(StringGrid2, {376, 72, 241, 190}, withGrid2, downward);
  layout->AddWidget(StaticText1, {624, 8, 113, 17}, right);
  layout->AddWidget(Button3, {624, 32, 113, 25}, right);
  layout->AddWidget(Label6, {632, 64, 97, 33}, right);
  layout->AddWidget(Edit3, {656, 96, 33, 21}, right);
  layout->AddWidget(Button2, {624, 120, 113, 25}, right);
  layout->AddWidget(Button1, {624, 144, 113, 25}, right);
  layout->AddWidget(Button4, {624, 168, 113, 25}, right);
  layout->AddWidget(Button5, {624, 192, 113, 25}, right);
  layout->AddWidget(Button6, {624, 216, 113, 25}, right);
  layout->AddWidget(BitBtn1, {624, 240, 113, 25}, right);
  layout->SetMinimumClientSize(ClientSizeOfOuter(kOuterSize) - QSize(kNarrowerThanDesign, 0));
  resize(layout->sizeHint());

  QWidget* const focusOrder[] = {Edit1,   Button1, StringGrid1, StringGrid2, BitBtn1, Edit2,
                                 Button2, Button3, Button4,     Edit3,       Button5, Button6};
  for (std::size_t i = 1; i < std::size(focusOrder); ++i) {
    setTabOrder(focusOrder[i - 1], focusOrder[i]);
  }
}

void TForm1::FitCaptions() {
  surface_->layout()->activate();
  for (QLabel* label : surface_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    // Each fit starts from the label's own font: a wider window may give
    // back the width a narrower one took.
    const auto own = designFonts_.try_emplace(label, label->font()).first;
    NarrowToFit(*label, own->second);
  }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == surface_ && event->type() == QEvent::Resize && !designFonts_.empty()) {
    FitCaptions();
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::BindControls() {
  BindField(Edit1, &MainWindowState::Edit1);
  BindField(Edit2, &MainWindowState::Edit2);
  BindField(Edit3, &MainWindowState::Edit3);
  BindButton(Button1, &MainWindowCommands::Button1Click);
  BindButton(Button2, &MainWindowCommands::Button2Click);
  BindButton(Button3, &MainWindowCommands::Button3Click);
  BindButton(Button4, &MainWindowCommands::Button4Click);
  BindButton(Button5, &MainWindowCommands::Button5Click);
  BindButton(Button6, &MainWindowCommands::Button6Click);
  connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
  AddUndoActions();
  AddPasteFromFile(StringGrid1, GridCellPlace::Grid::kCoefficients);
  AddPasteFromFile(StringGrid2, GridCellPlace::Grid::kRightSides);
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          &TForm1::ShowHelp);
}

void TForm1::BindField(QLineEdit* widget, TextField MainWindowState::*field) {
  connect(widget, &QLineEdit::textEdited, this, [this, field](const QString& text) {
    Run([this, field, &text] { (commands_.Window().*field).SetText(text.toStdString()); });
  });
}

void TForm1::BindButton(QPushButton* button, void (MainWindowCommands::*handler)()) {
  connect(button, &QPushButton::clicked, this, [this, handler] {
    const WaitCursor busy;
    Run([this, handler] { (commands_.*handler)(); });
  });
}

bool TForm1::Run(const std::function<void()>& command) {
  const bool completed = RunCommand(dialogs_, [this, &command] { history_.Record(command); });
  Refresh();
  if (quitAfterCommand_) close();
  return completed;
}

CommandRunner TForm1::Runner() {
  return [this](const std::function<void()>& command) { return Run(command); };
}

void TForm1::StepHistory(void (GridUndoStack::*step)()) {
  const WaitCursor busy;
  RunCommand(dialogs_, [this, step] { (history_.*step)(); });
  Refresh();
}

// Window-wide keys: an undo from a button just clicked works too, and in a
// field or a cell's editor their own undo of the text comes first.
void TForm1::AddUndoActions() {
  auto* undo = new QAction(QStringLiteral("Отменить"), this);
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  auto* redo = new QAction(QStringLiteral("Повторить"), this);
  redo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  undo->setEnabled(false);
  redo->setEnabled(false);
  connect(&history_, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
  connect(&history_, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
  connect(undo, &QAction::triggered, this, [this] { StepHistory(&GridUndoStack::UndoStep); });
  connect(redo, &QAction::triggered, this, [this] { StepHistory(&GridUndoStack::RedoStep); });
  addActions({undo, redo});
  StringGrid1->AddUndoActions(undo, redo);
  StringGrid2->AddUndoActions(undo, redo);
}

void TForm1::AddPasteFromFile(GridView* grid, GridCellPlace::Grid which) {
  grid->AddPasteFromFile([this, which](std::int64_t column, std::int64_t row) {
    Run([this, which, column, row] { commands_.PasteFromFile({which, column, row}); });
  });
}

void TForm1::Refresh() {
  const MainWindowState& state = commands_.Window();
  ShowFieldText(*Edit1, state.Edit1);
  ShowFieldText(*Edit2, state.Edit2);
  ShowFieldText(*Edit3, state.Edit3);
  ShowSizeFieldProblem(*Edit1, state.Edit1);
  ShowSizeFieldProblem(*Edit2, state.Edit2);
  Label5->setText(QString::fromStdString(state.Label5Caption));
  SetTextColour(*Label5, QColor::fromRgb(state.Label5Colour));
  StaticText1->SetFullText(QString::fromStdString(state.StaticText1Caption));
  StaticText1->setToolTip(QString::fromStdString(state.StaticText1Hint));
  grid1Model_.ShowChanges();
  grid2Model_.ShowChanges();
  if (const std::optional<GridCellPlace> cell = std::exchange(commands_.Window().StoppedCell, {})) {
    PointAtCell(*cell);
  }
}

void TForm1::PointAtCell(const GridCellPlace& cell) {
  GridView* grid = cell.grid == GridCellPlace::Grid::kCoefficients ? StringGrid1 : StringGrid2;
  // Model row r, column c is the grid's data cell (c + 1, r + 1).
  const auto modelPosition = [](std::int64_t k) {
    return static_cast<int>(std::min<std::int64_t>(k - 1, INT_MAX));
  };
  const QModelIndex index =
      grid->model()->index(modelPosition(cell.row), modelPosition(cell.column));
  if (!index.isValid()) return;  // beyond what the view shows
  grid->setFocus(Qt::OtherFocusReason);
  grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  grid->scrollTo(index);
}

void TForm1::ShowHelp() {
  help_->show();
  help_->raise();
  help_->activateWindow();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (DroppedFile(*event->mimeData())) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const std::optional<QString> path = DroppedFile(*event->mimeData());
  if (!path) return;
  event->acceptProposedAction();
  // The path's bytes are made inside the command, which catches what that raises.
  const WaitCursor busy;
  Run([this, &path] { commands_.ReadDataFile(QFile::encodeName(*path).toStdString()); });
}

void TForm1::RefineSolution() {
  const WaitCursor busy;
  Run([this] { commands_.RefineSolution(); });
}

void TForm1::ProveSolution() {
  const WaitCursor busy;
  Run([this] { commands_.ProveSolution(); });
}

void TForm1::DiagnoseSolution(Progress& progress) { commands_.DiagnoseSolution(progress); }

void TForm1::SaveResults() {
  Run([this] { commands_.SaveResults(); });
}

void TForm1::OpenDataFile(const std::string& fileName) {
  const WaitCursor busy;
  Run([this, &fileName] { commands_.ReadDataFile(fileName); });
}

// Restored where a former run left it, then kept wholly on this screen.
void TForm1::KeepGeometryIn(QSettings* settings) {
  settings_ = settings;
  if (restoreGeometry(settings_->value(kGeometryKey).toByteArray())) {
    KeepOnScreen(*this, surface_->layout()->minimumSize());
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (LongStepShowing()) {
    // The step's command still runs below this call: it must end first.
    event->ignore();
    if (dialogs_.AskYesNo(kStopAndQuitQuestion)) {
      quitAfterCommand_ = true;
      CancelLongStep();
    }
    return;
  }
  help_->close();
  if (settings_) settings_->setValue(kGeometryKey, saveGeometry());
  QWidget::closeEvent(event);
}

#include "ui/ProgressDialogStep.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

#include "ui/BoxTitle.h"
#include "ui/InputOnlyToWindow.h"
#include "ui/WaitCursor.h"

namespace {

// The dialog shows only for a step expected to run on at least this long,
// and then stays at least this long: shorter, it would only flash.
constexpr int kWorthShowingMilliseconds = 500;
constexpr int kShownAtLeastMilliseconds = 500;
// The step's pace is trusted from its first tenth of a second; a step that
// tells nothing of its progress shows the dialog once it has run this long.
constexpr int kFirstEstimateMilliseconds = 100;
constexpr int kUnknownProgressMilliseconds = 500;
// How often the dialog looks at the step: often enough to feel live.
constexpr int kPollMilliseconds = 40;
constexpr int kBarSteps = 1000;

// What the step and the GUI thread share: the step writes its progress and
// reads the cancel, the GUI thread the other way round.
class SharedProgress : public Progress {
 public:
  void Advance(std::int64_t done, std::int64_t total) override {
    done_.store(done, std::memory_order_relaxed);
    total_.store(total, std::memory_order_relaxed);
  }
  bool CancelRequested() const override { return cancel_.load(std::memory_order_relaxed); }

  void RequestCancel() { cancel_.store(true, std::memory_order_relaxed); }
  // The part of the step done, from 0 to 1, or nothing before it tells.
  std::optional<double> Done() const {
    const std::int64_t total = total_.load(std::memory_order_relaxed);
    if (total <= 0) return std::nullopt;
    const std::int64_t done = done_.load(std::memory_order_relaxed);
    return std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0);
  }

 private:
  std::atomic<std::int64_t> done_{0};
  std::atomic<std::int64_t> total_{0};
  std::atomic<bool> cancel_{false};
};

// The step on its own thread; Finished() turns true once it has ended.
class StepThread {
 public:
  StepThread(const std::function<void(Progress&)>& work, SharedProgress& progress)
      : thread_([this, &work, &progress] {
          try {
            work(progress);
          } catch (...) {
            raised_ = std::current_exception();
          }
          finished_.store(true, std::memory_order_release);
        }) {}

  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // Waits for the end of the step and raises what it raised.
  void Join() {
    thread_.join();
    if (raised_) std::rethrow_exception(raised_);
  }

 private:
  std::atomic<bool> finished_{false};
  std::exception_ptr raised_;
  std::jthread thread_;  // joined also when the GUI side raises
};

// Repaints, without taking the user's input, until `done` says so or the
// step ends.
void WaitQuietly(const StepThread& step, const std::function<bool()>& done) {
  while (!step.Finished() && !done()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, kPollMilliseconds);
    if (!step.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Whether a step that has run `elapsed` ms and done `done` of its work is
// expected to run on long enough to show the dialog, at the pace so far.
bool WorthShowing(qint64 elapsed, std::optional<double> done) {
  if (elapsed < kFirstEstimateMilliseconds) return false;
  if (!done || *done <= 0) return elapsed >= kUnknownProgressMilliseconds;
  return static_cast<double>(elapsed) * (1 - *done) / *done >= kWorthShowingMilliseconds;
}

// The bar at the part of the step done; its busy form while the step tells
// nothing of its progress, so that an empty bar does not look stuck.
void ShowDone(QProgressDialog& dialog, std::optional<double> done) {
  dialog.setMaximum(done ? kBarSteps : 0);
  dialog.setValue(done ? static_cast<int>(*done * kBarSteps) : 0);
}

// The shown dialog and the progress it watches, for a window that closes
// meanwhile; only the GUI thread touches them.
struct ShownStep {
  SharedProgress* progress = nullptr;
  QProgressDialog* dialog = nullptr;
};
ShownStep shownStep;

void ShowProgressUntilEnd(const QString& what, const StepThread& step, SharedProgress& progress) {
  // The dialog itself tells the user that the program works.
  const UsersTurn turn;
  QProgressDialog dialog(what, QStringLiteral("Отмена"), 0, kBarSteps,
                         QApplication::activeWindow());
  dialog.setWindowTitle(kBoxTitle);
  dialog.setWindowModality(Qt::NonModal);
  dialog.setMinimumDuration(0);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  ShowDone(dialog, progress.Done());
  // Enter must not stop a long step by chance: the button is pressed, not defaulted.
  for (auto* button : dialog.findChildren<QPushButton*>()) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  // Modal in effect, yet the main window still hears its close button.
  const InputOnlyToWindow onlyToDialog(dialog);
  shownStep = {&progress, &dialog};

  QElapsedTimer shown;
  QEventLoop loop;
  QTimer poll;
  // The dialog hides on a cancel, however it was asked for (its button,
  // Escape, closing it, closing the main window); the step stops at its
  // next look.
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (!dialog.isVisible() || progress.CancelRequested()) {
      progress.RequestCancel();
      return loop.quit();
    }
    if (step.Finished()) {
      ShowDone(dialog, 1.0);
      if (shown.elapsed() >= kShownAtLeastMilliseconds) loop.quit();
      return;
    }
    ShowDone(dialog, progress.Done());
  });
  poll.start(kPollMilliseconds);
  dialog.show();
  shown.start();
  loop.exec();
  shownStep = {};
}

}  // namespace

void RunWithProgressDialog(const QString& what, const std::function<void(Progress&)>& work) {
  SharedProgress progress;
  std::optional<StepThread> step;
  try {
    step.emplace(work, progress);
  } catch (const std::system_error&) {
    // The system gives no thread now: the step runs here, at once, as the
    // passes over rows do with fewer threads than they asked for.
    work(progress);
    return;
  }
  QElapsedTimer clock;
  clock.start();
  WaitQuietly(*step, [&] { return WorthShowing(clock.elapsed(), progress.Done()); });
  if (!step->Finished()) ShowProgressUntilEnd(what, *step, progress);
  WaitQuietly(*step, [] { return false; });
  step->Join();
  // A stop asked for just as the step ended still stops the command: the
  // user, or the window closing, no longer wants what comes after it.
  progress.StopIfCancelled();
}

bool LongStepShowing() { return shownStep.progress != nullptr; }

void CancelLongStep() {
  if (shownStep.progress == nullptr) return;
  shownStep.progress->RequestCancel();
  shownStep.dialog->hide();
}

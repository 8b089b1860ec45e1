#include "ui/ProgressDialogStep.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

namespace {

// Longer steps show the dialog; shorter ones would only make it flash.
constexpr int kQuietMilliseconds = 300;
// How often the dialog looks at the step: often enough to feel live.
constexpr int kPollMilliseconds = 40;
constexpr int kBarSteps = 1000;
constexpr int kUntilEnd = -1;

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
  int BarValue() const {
    const std::int64_t total = total_.load(std::memory_order_relaxed);
    if (total <= 0) return 0;
    const std::int64_t done =
        std::clamp<std::int64_t>(done_.load(std::memory_order_relaxed), 0, total);
    return static_cast<int>(done * kBarSteps / total);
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

// Repaints, without taking the user's input, until the step ends or the
// time is up.
void WaitQuietly(const StepThread& step, int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!step.Finished() && (milliseconds < 0 || clock.elapsed() < milliseconds)) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, kPollMilliseconds);
    if (!step.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void ShowProgressUntilEnd(const QString& what, const StepThread& step, SharedProgress& progress) {
  QProgressDialog dialog(what, QStringLiteral("Отмена"), 0, kBarSteps,
                         QApplication::activeWindow());
  dialog.setWindowTitle(QStringLiteral("slau"));
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setMinimumDuration(0);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setValue(progress.BarValue());

  QEventLoop loop;
  QTimer poll;
  // The dialog hides on a cancel, however it was asked for (its button,
  // Escape, closing it); the step stops at its next look.
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (step.Finished()) return loop.quit();
    if (!dialog.isVisible()) {
      progress.RequestCancel();
      return loop.quit();
    }
    dialog.setValue(progress.BarValue());
  });
  poll.start(kPollMilliseconds);
  dialog.show();
  loop.exec();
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
  WaitQuietly(*step, kQuietMilliseconds);
  if (!step->Finished()) ShowProgressUntilEnd(what, *step, progress);
  WaitQuietly(*step, kUntilEnd);
  step->Join();
}

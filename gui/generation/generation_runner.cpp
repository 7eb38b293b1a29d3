/*
 * Runs one generation on a worker thread and relays each of its reports to the runner's thread as
 * a queued call that emits the matching signal. The runner and its worker share a Shared block
 * through shared_ptr. Its mutex guards the live RunControl pointer, the cancel flag and the
 * closing and warning flags, so cancel() and the destructor can reach a run from the window's
 * thread. start() claims the program-wide flag, makes a fresh Shared and launches the thread. The
 * thread's last posted call runs ended(), which joins it and frees the flag before finished or
 * failed is emitted.
 */
#include "gui/generation/generation_runner.h"

#include "gui/widgets/qt_text.h"
#include "sigfis/frame.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tcerj::gui {
namespace {

// Set by start() through compare-exchange and cleared by ended() or the destructor, so no second
// run can start anywhere in the program while one holds it.
std::atomic<bool> g_anyRunning{false};

} // namespace

// What the window and the worker share; it outlives whichever ends first.
struct GenerationRunner::Shared {
    std::mutex mutex;
    std::condition_variable answered;
    sigfis::RunControl* control = nullptr; // while the run goes
    // Kept so that a cancel asked for before the worker has registered its RunControl is applied
    // as soon as the worker registers it.
    bool cancelRequested = false;
    bool closing = false;     // the runner is going: nothing more is shown
    bool warningDone = false; // the current warning was answered
    // Joined on the runner's thread, by start(), ended() or the destructor.
    std::thread thread;
};

namespace {

// The run's reports, posted to the runner's thread.
class PostedEvents : public sigfis::GenerationEvents {
public:
    PostedEvents(GenerationRunner* runner, UserDialogs& dialogs,
                 std::shared_ptr<GenerationRunner::Shared> shared)
        : runner_(runner), dialogs_(dialogs), shared_(std::move(shared)) {}

    // Queued, so the callable runs later on the thread that owns runner_, from its event loop; the
    // worker itself emits nothing.
    template <typename F> void post(F&& f) {
        QMetaObject::invokeMethod(runner_, std::forward<F>(f), Qt::QueuedConnection);
    }

    void statusChanged(const std::string& title) override {
        post([r = runner_, t = qs(title)] { emit r->statusChanged(t); });
    }
    void progressChanged(const sigfis::Progress& p) override {
        // Rows move fast: the bars are refreshed at most twenty times a second, but every
        // step of the month's bar is shown.
        const auto now = std::chrono::steady_clock::now();
        // A report is dropped only when all three hold: the overall count is unchanged, the part
        // is not at its maximum, and under 50 ms have passed since the last post. For example,
        // overall 3 with part 40 of 100, 12 ms after the last post, is dropped; part 100 of 100,
        // or overall 4, is posted at once.
        if (p.overall == lastOverall_ && p.part != p.partMaximum &&
            now - lastPost_ < std::chrono::milliseconds(50))
            return;
        lastOverall_ = p.overall;
        lastPost_ = now;
        post([r = runner_, p] { emit r->progressChanged(p); });
    }
    void fileAdded(std::size_t i, const sigfis::FileEntry& e) override {
        // The entry is captured by value, so the queued call does not depend on the worker's copy
        // staying alive.
        post([r = runner_, i, e] { emit r->fileAdded(i, e); });
    }
    void fileUpdated(std::size_t i, const sigfis::FileEntry& e) override {
        post([r = runner_, i, e] { emit r->fileUpdated(i, e); });
    }
    void fileRemoved(std::size_t i) override {
        post([r = runner_, i] { emit r->fileRemoved(i); });
    }
    void sqlEchoed(const std::string& text) override {
        post([r = runner_, t = qs(text)] { emit r->sqlEchoed(t); });
    }
    void errorLogged(const sigfis::ErrorRow& row, int count) override {
        post([r = runner_, row, count] { emit r->errorLogged(row, count); });
    }
    void monthStarted(int month, const std::string& waiting) override {
        post([r = runner_, month, t = qs(waiting)] { emit r->monthStarted(month, t); });
    }
    void monthFinished(int month) override {
        post([r = runner_, month] { emit r->monthFinished(month); });
    }
    // The box is shown on the window's thread; the run waits until it is answered, or
    // until the window goes.
    void warning(const UserMessage& message) override {
        {
            // A runner already closing returns at once, so the run never waits for a box that will
            // not be shown; otherwise the flag is reset under the lock before posting.
            std::lock_guard lock(shared_->mutex);
            if (shared_->closing)
                return;
            shared_->warningDone = false;
        }
        auto shared = shared_;
        UserDialogs* dialogs = &dialogs_;
        // The call captures shared and the dialogs pointer. It checks closing again because the
        // destructor may have set it between the post and the moment the call runs.
        post([shared, dialogs, message] {
            {
                std::lock_guard lock(shared->mutex);
                if (shared->closing)
                    return;
            }
            // Shown with the mutex released, because the box blocks while cancel() or the
            // destructor may need the lock.
            dialogs->show(message);
            std::lock_guard lock(shared->mutex);
            shared->warningDone = true;
            shared->answered.notify_all();
        });
        std::unique_lock lock(shared_->mutex);
        // Wakes when the box has been answered, or when the destructor sets closing and notifies;
        // the predicate also covers spurious wakeups.
        shared_->answered.wait(lock, [&] { return shared_->warningDone || shared_->closing; });
    }

private:
    GenerationRunner* runner_;
    UserDialogs& dialogs_;
    std::shared_ptr<GenerationRunner::Shared> shared_;
    int lastOverall_ = -1;
    std::chrono::steady_clock::time_point lastPost_{};
};

} // namespace

GenerationRunner::GenerationRunner(UserDialogs& dialogs, QObject* parent)
    : QObject(parent), dialogs_(dialogs) {}

// Sets closing so that a pending or later warning returns without a box. It cancels the live
// control if there is one, wakes a waiting warning and joins the worker. The global flag is
// cleared here only while running_ is still set, that is, when the queued call to ended() has not
// run.
GenerationRunner::~GenerationRunner() {
    if (!shared_)
        return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->closing = true;
        shared_->cancelRequested = true;
        if (shared_->control)
            shared_->control->cancel();
        shared_->answered.notify_all();
    }
    if (shared_->thread.joinable())
        shared_->thread.join();
    if (running_)
        g_anyRunning = false;
}

bool GenerationRunner::anyRunning() {
    return g_anyRunning.load();
}

bool GenerationRunner::isRunning() const {
    return running_;
}

bool GenerationRunner::start(GenerationJob job) {
    bool expected = false;
    // Refuses when this runner is busy or another runner holds the flag; expected is false, so the
    // exchange succeeds only when no run is going anywhere.
    if (running_ || !g_anyRunning.compare_exchange_strong(expected, true))
        return false;
    // A previous worker that was never joined is joined before its Shared is replaced.
    if (shared_ && shared_->thread.joinable())
        shared_->thread.join();
    running_ = true;
    // A fresh Shared for each run, so cancelRequested, closing and warningDone all start false. A
    // cancel() before this point finds no Shared and does nothing.
    shared_ = std::make_shared<Shared>();
    auto shared = shared_;
    // The worker captures this; the destructor joins it before the runner goes away.
    shared_->thread = std::thread([this, shared, job = std::move(job)] {
        PostedEvents events(this, dialogs_, shared);
        try {
            // The run's own connection, opened the way the session's is.
            Session session = Session::open(job.ini);
            // Registered under the lock. A cancel that arrived while the session was opening is
            // applied here through cancelRequested.
            sigfis::RunControl control(events);
            {
                std::lock_guard lock(shared->mutex);
                shared->control = &control;
                if (shared->cancelRequested)
                    control.cancel();
            }
            // Declared after control, so it is destroyed first. On every way out of this scope,
            // including an exception from generateMonths, it clears the pointer, so cancel() never
            // reaches a destroyed RunControl.
            struct Detach {
                std::shared_ptr<Shared> s;
                ~Detach() {
                    std::lock_guard lock(s->mutex);
                    s->control = nullptr;
                }
            } detach{shared};
            sigfis::RunOutcome outcome =
                sigfis::generateMonths(session, control, job.request, job.workers);
            // ended() runs before the signal, so the runner and the global flag are already free
            // when a handler of finished reacts, for example by starting another run.
            events.post([this, outcome] {
                ended();
                emit finished(outcome);
            });
        } catch (...) {
            // Any exception, including one from Session::open, reaches the runner's thread as an
            // exception_ptr through failed.
            events.post([this, error = std::current_exception()] {
                ended();
                emit failed(error);
            });
        }
    });
    return true;
}

void GenerationRunner::ended() {
    if (!running_)
        return;
    if (shared_ && shared_->thread.joinable())
        shared_->thread.join();
    running_ = false;
    g_anyRunning = false;
}

// Before any start() there is nothing to cancel. Once a run exists, the flag covers the time
// before its control is registered.
void GenerationRunner::cancel() {
    if (!shared_)
        return;
    std::lock_guard lock(shared_->mutex);
    shared_->cancelRequested = true;
    if (shared_->control)
        shared_->control->cancel();
}

// Connected before the check, and the loop runs only while a run is going. It quits on finished or
// failed, both emitted after ended() has cleared running_.
void GenerationRunner::waitForFinished() {
    QEventLoop loop;
    const auto quit = [&loop] { loop.quit(); };
    connect(this, &GenerationRunner::finished, &loop, quit);
    connect(this, &GenerationRunner::failed, &loop, quit);
    if (running_)
        loop.exec();
}

} // namespace tcerj::gui

/*
 * Runs a month's file writers on several worker threads while the run's visible results stay as
 * they would be in a run one file after another. Each Worker owns its own session, recording event
 * sink, control and frame. Everything a writer tells its frame is recorded as Calls; when the main
 * thread reaches that file in catalog order, the calls are replayed into the run's report and
 * events, with indexes shifted to the run's list. Files are handed out longest first, using the
 * durations in lastDuration_, but results are always merged in catalog order. A failure stops
 * further handouts, removes the files workers finished after the failing one, and is rethrown.
 */
#include "sigfis/parallel_writers.h"

#include "common/text_filters.h"
#include "sigfis/catalog.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>

namespace tcerj::sigfis {
namespace {

// What one writer told its frame, kept to be told again, in order, to the run's events.
struct Call {
    // One recorded event: only the members its Kind uses are filled, and the others stay default.
    enum class Kind { Status, Added, Updated, Removed, Sql, Error, Warning };
    Kind kind;
    std::size_t index = 0;
    FileEntry entry;
    std::string text;
    ErrorRow row;
    UserMessage message;
};

// Records instead of forwarding, so no worker thread touches the run's report or events; only
// replay, on the main thread, does.
class RecordedEvents : public GenerationEvents {
public:
    std::vector<Call> calls;

    void statusChanged(const std::string& title) override {
        calls.push_back({Call::Kind::Status, 0, {}, title, {}, {}});
    }
    void fileAdded(std::size_t index, const FileEntry& entry) override {
        calls.push_back({Call::Kind::Added, index, entry, {}, {}, {}});
    }
    void fileUpdated(std::size_t index, const FileEntry& entry) override {
        calls.push_back({Call::Kind::Updated, index, entry, {}, {}, {}});
    }
    void fileRemoved(std::size_t index) override {
        calls.push_back({Call::Kind::Removed, index, {}, {}, {}, {}});
    }
    void sqlEchoed(const std::string& text) override {
        calls.push_back({Call::Kind::Sql, 0, {}, text, {}, {}});
    }
    // The count the worker's frame passes is dropped; replay recounts from the run's own log.
    void errorLogged(const ErrorRow& row, int) override {
        calls.push_back({Call::Kind::Error, 0, {}, {}, row, {}});
    }
    void warning(const UserMessage& message) override {
        calls.push_back({Call::Kind::Warning, 0, {}, {}, {}, message});
    }
    // Progress within a file is not replayed: the run's frame moves when a file is told.
};

// A file is queued for a worker only when its catalog entry has a writer and the request selects
// its name.
bool isSelected(const WriterContext& frame, const CatalogEntry& entry) {
    return entry.write && frame.request().selects(entry.fileName);
}

} // namespace

struct ParallelWriters::Worker {
    // The initializers rely on declaration order: events exists before control takes it, and
    // session and control exist before frame takes them.
    explicit Worker(ZephIni ini)
        : session(Session::open(std::move(ini))), control(events), frame(session, control) {}
    Session session;
    RecordedEvents events;
    RunControl control;
    WriterContext frame;
};

// The state of one file, shared between a worker and the main thread. done is set under the mutex
// after the results are moved in, and the main thread reads those results only after it sees done.
struct ParallelWriters::Task {
    const CatalogEntry* entry = nullptr;
    bool started = false;
    bool done = false;
    std::vector<Call> calls;
    int progressDelta = 0;
    bool withErrors = false;
    std::exception_ptr failure;
    double seconds = 0;
};

// A worker count of zero or less still gives one worker.
ParallelWriters::ParallelWriters(WriterContext& frame, int workers)
    : frame_(&frame), workers_(std::max(1, workers)) {
    // Before a month has been measured: the files' weights, their order of a large
    // municipality's month. Only the order matters; the first month's own durations
    // replace these.
    for (const auto& entry : writerCatalog())
        if (entry.weight > 0)
            lastDuration_[std::string(entry.fileName)] = entry.weight * 1e-3;
}

// Defined here, where Worker is a complete type, because pool_ holds unique_ptr<Worker>.
ParallelWriters::~ParallelWriters() = default;

void ParallelWriters::openWorkers(std::size_t count) {
    // The pool only grows: it reaches the largest count any month needed and later months reuse
    // it. Each worker opens its session from the run's ini.
    while (pool_.size() < count)
        pool_.push_back(std::make_unique<Worker>(frame_->session().ini()));
}

void ParallelWriters::replay(Task& task) {
    WriterContext& run = *frame_;
    GenerationEvents& events = run.control_->events();
    MonthReport& report = run.report_;
    // A worker's recorded indexes refer to its own list; base is the run's list length before the
    // replay, so a worker's file 0 becomes base + 0.
    const std::size_t base = report.files.size();
    for (Call& call : task.calls) {
        switch (call.kind) {
        case Call::Kind::Status:
            events.statusChanged(call.text);
            break;
        case Call::Kind::Added:
            report.files.push_back(call.entry);
            events.fileAdded(report.files.size() - 1, report.files.back());
            break;
        case Call::Kind::Updated:
            // at() throws on an index the run's list lacks instead of writing past its end.
            report.files.at(base + call.index) = call.entry;
            events.fileUpdated(base + call.index, call.entry);
            break;
        case Call::Kind::Removed:
            report.files.erase(report.files.begin() +
                               static_cast<std::ptrdiff_t>(base + call.index));
            events.fileRemoved(base + call.index);
            break;
        case Call::Kind::Sql:
            events.sqlEchoed(call.text);
            break;
        case Call::Kind::Error:
            // Only a row the run's log accepts is counted and told; a row that add() rejects is
            // skipped.
            if (report.log.add(call.row)) {
                ++report.errorCount;
                auto& listed = report.filesWithErrors;
                // Each file type appears once in filesWithErrors, in the order its first error was
                // replayed.
                if (std::find(listed.begin(), listed.end(), call.row.tipo) == listed.end())
                    listed.push_back(call.row.tipo);
                events.errorLogged(call.row, report.errorCount);
            }
            break;
        case Call::Kind::Warning:
            events.warning(call.message);
            break;
        }
    }
    task.calls.clear();
    if (task.withErrors)
        report.withErrors = true;
    // The worker's overall progress for this file is added to the run's once, when the file is
    // replayed.
    run.control_->progress().overall += task.progressDelta;
    run.control_->notifyProgress();
}

void ParallelWriters::runMonth() {
    WriterContext& run = *frame_;
    RunControl& control = *run.control_;
    const SharedMonth month = run.month_;
    const auto& catalog = writerCatalog();

    // tasks has one slot per catalog entry, so a task's index is its catalog index; only queue
    // holds the selected ones.
    std::vector<Task> tasks(catalog.size());
    std::vector<std::size_t> queue; // indexes into tasks, in the order workers take them
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        tasks[i].entry = &catalog[i];
        // When a stop is already requested nothing is queued, and every file goes to the run's own
        // frame below.
        if (!control.stopRequested() && isSelected(run, catalog[i]))
            queue.push_back(i);
    }
    // The files that took longest last month start first; the others keep their order.
    std::stable_sort(queue.begin(), queue.end(), [&](std::size_t a, std::size_t b) {
        // A file without a recorded duration counts as 0.0 and goes after every measured one. With
        // weights of 5 and 2 ms and one unweighted file, the order is 5, 2, then the unweighted
        // one.
        auto duration = [&](std::size_t i) {
            auto it = lastDuration_.find(std::string(catalog[i].fileName));
            return it == lastDuration_.end() ? 0.0 : it->second;
        };
        return duration(a) > duration(b);
    });

    // No more threads than queued files: 3 selected files and 8 workers start 3 threads, and no
    // selected file starts none.
    const std::size_t threads = std::min(queue.size(), static_cast<std::size_t>(workers_));
    openWorkers(threads);

    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;
    bool stop = false;

    auto work = [&](Worker& worker) {
        for (;;) {
            std::size_t index;
            {
                std::lock_guard lock(mutex);
                // Taking the next index and marking it started in one locked step keeps two
                // workers off the same file. It also lets the main thread tell a file in progress
                // from one never taken.
                if (stop || next == queue.size())
                    return;
                index = queue[next++];
                tasks[index].started = true;
            }
            Task& task = tasks[index];
            WriterContext& frame = worker.frame;
            // Before each file, the worker's frame is reset and given the same shared month as the
            // run.
            frame.resetMonth();
            frame.setMonth(month);
            // Calls left over from the worker's previous file are dropped, so the task receives
            // only its own.
            worker.events.calls.clear();
            const auto started = std::chrono::steady_clock::now();
            try {
                task.entry->write(frame);
            } catch (...) {
                task.failure = std::current_exception();
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
            {
                std::lock_guard lock(mutex);
                task.calls = std::move(worker.events.calls);
                task.progressDelta = worker.control.progress().overall;
                task.withErrors = frame.report().withErrors;
                task.seconds = took.count();
                task.done = true;
                // A failure stops further handouts; files other workers have already started still
                // finish.
                if (task.failure)
                    stop = true;
            }
            // Notifying after the lock is released lets the waiting main thread take it at once.
            changed.notify_all();
        }
    };

    // jthread joins when it is destroyed, so both clear() and leaving by exception wait for every
    // worker.
    std::vector<std::jthread> running;
    running.reserve(threads);
    for (std::size_t t = 0; t < threads; ++t)
        running.emplace_back(work, std::ref(*pool_[t]));

    auto stopAll = [&] {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        for (std::size_t t = 0; t < threads; ++t)
            pool_[t]->control.cancel();
    };

    std::exception_ptr failure;
    try {
        // The main thread walks the catalog in order and settles each file before looking at the
        // next, whatever order the workers ran them in.
        for (std::size_t i = 0; i < catalog.size(); ++i) {
            Task& task = tasks[i];
            bool ready = false;
            bool started = false;
            {
                std::unique_lock lock(mutex);
                for (;;) {
                    // A cancel is passed on to every worker: each finishes its current file.
                    if (control.cancelRequested() && !stop) {
                        // stopAll takes the same mutex, so the lock is released before calling it
                        // and taken again after.
                        lock.unlock();
                        stopAll();
                        lock.lock();
                    }
                    // An abort is passed on at every wake, which comes at least every 100 ms, for
                    // as long as it stays requested.
                    if (control.abortRequested())
                        for (std::size_t t = 0; t < threads; ++t)
                            pool_[t]->control.abort();
                    started = task.started;
                    ready = task.done;
                    // The wait ends when the task is done, or when no worker has taken it and none
                    // will: it is not queued, or stop came first. A started but unfinished task
                    // keeps the main thread waiting.
                    if (ready || (!started && (stop || std::find(queue.begin(), queue.end(), i) ==
                                                           queue.end())))
                        break;
                    // The timed wait lets cancel and abort requests be seen within 100 ms even
                    // when no worker notifies.
                    changed.wait_for(lock, std::chrono::milliseconds(100));
                }
            }
            if (!ready) {
                // Not for a worker (not selected, no writer, or the run stopped before it):
                // in the run's own frame, exactly as the single-worker loop calls it.
                if (task.entry->write)
                    task.entry->write(run);
                else
                    run.beginFile(task.entry->fileName);
                continue;
            }
            // The failure surfaces at its catalog position: files before it have been replayed,
            // and no file after it is.
            if (task.failure) {
                failure = task.failure;
                stopAll();
                break;
            }
            // A duration is kept only for a file that finished without failing, and it orders the
            // next month's queue.
            lastDuration_[std::string(task.entry->fileName)] = task.seconds;
            replay(task);
        }
    } catch (...) {
        stopAll();
        throw; // the threads are joined on the way out
    }
    running.clear(); // joins

    if (failure) {
        // The single-worker run would have stopped at the failing file: what workers wrote
        // after it goes, so no later file looks generated.
        bool after = false;
        // Walks the tasks in catalog order and removes the file of each task a worker finished
        // without failing after the failing one. In a validate-only run no file was written, so
        // nothing is removed.
        for (Task& task : tasks) {
            if (task.failure == failure) {
                after = true;
                continue;
            }
            if (after && task.done && !task.failure && !month->request.options.validateOnly) {
                std::error_code ec;
                // The error_code overload keeps a missing file or a failed removal from throwing.
                std::filesystem::remove(month->monthFolder / std::string(task.entry->fileName), ec);
            }
        }
        std::rethrow_exception(failure);
    }
}

} // namespace tcerj::sigfis

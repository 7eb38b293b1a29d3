// The month's writers on several connections at once. Each writer runs in a frame of its
// own (its own session, file list and error log); what it reported is replayed into the
// run's frame in the catalogue's order, so the files, the log rows, the file list and what
// the person watching sees are those of a single-worker run, only sooner.
#pragma once

#include "sigfis/frame.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tcerj::sigfis {

class ParallelWriters {
public:
    // `workers` sessions are opened from the run's ZEPH.INI when the first month needs them
    // and kept until the run ends. `frame` is the run's own frame: the workers share its
    // month and their outcome is replayed into its report.
    ParallelWriters(WriterContext& frame, int workers);
    ~ParallelWriters();
    ParallelWriters(const ParallelWriters&) = delete;
    ParallelWriters& operator=(const ParallelWriters&) = delete;

    // Runs every catalogue entry for the month the run's frame is set to, as the
    // single-worker loop does.
    void runMonth();

private:
    struct Worker;
    struct Task;

    void openWorkers(std::size_t count);
    void replay(Task& task);

    WriterContext* frame_;
    int workers_;
    std::vector<std::unique_ptr<Worker>> pool_;
    // Seconds each file took in the previous month: the slowest start first.
    std::map<std::string, double> lastDuration_;
};

} // namespace tcerj::sigfis

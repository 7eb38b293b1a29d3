// The monthly generation: one month, or every month from January up to the last month
// whose ledger is locked. Each month gets its folder, a fresh error log, the pre-checks
// and the writers in their fixed order.
#pragma once

#include "common/error.h"
#include "sigfis/frame.h"

#include <string>
#include <vector>

namespace tcerj::sigfis {

inline constexpr const char* kAllMonthsItem = "13 - Até o mês finalizado";

// "01 - Janeiro" .. "12 - Dezembro", and the thirteenth item.
std::string monthItem(int month);
// "MENSAL (03 - Março)"
std::string monthFolderName(int month);

struct MonthResult {
    int month = 0;
    std::filesystem::path folder; // empty when the run only validated
    std::vector<FileEntry> files;
    std::vector<ErrorRow> errors;
    bool withErrors = false;
    bool cancelled = false;
};

enum class RunEnd {
    Completed,     // every month asked for was generated
    StoppedByLock, // the ledger lock ended the run before a month
    Cancelled,     // the user stopped it
};

struct RunOutcome {
    RunEnd end = RunEnd::Completed;
    int lockStoppedAt = 0; // the first month not generated because of the lock
    std::vector<MonthResult> months;
    bool anyErrors() const;
    // Success only when every month asked for was generated without a logged error.
    bool success() const { return end == RunEnd::Completed && !anyErrors() && !months.empty(); }
};

// A run that failed midway: what the month and file in progress were, why (in Portuguese,
// the database engine's own text translated), and the months finished before it, whose
// files, log and table stay as they were written.
class GenerationFailed : public UserError {
public:
    GenerationFailed(const std::string& message, RunOutcome finished)
        : UserError(message), finished_(std::move(finished)) {}
    const RunOutcome& finished() const { return finished_; }

private:
    RunOutcome finished_;
};

// Why a run stopped, as the user reads it: a lost connection to the database says so in
// Portuguese; anything else is its own text.
std::string failureReason(const std::exception& error);

// Generates the request's month (1 to 12, or kAllMonths), telling the control's events and
// heeding its cancel. With more than one worker the month's writers run on that many extra
// connections at once; the files, the log and what the events tell are those of a
// single-worker run.
RunOutcome generateMonths(Session& session, RunControl& control, const GenerationRequest& request,
                          int workers = 1);
// One worker per core (at least one, at most 16): the default of the desktop and the CLI.
int defaultWorkerCount();

// The checks before a month's writers; a failure stops the month.
void runPrechecks(WriterContext& frame);

} // namespace tcerj::sigfis

// The frame every SIGFIS writer runs in: the month it writes, beginning and closing files
// and their list entries, queries walked row by row with progress, the court's parameter
// tables and the error log; and the run's control (events, progress, stop requests).
#pragma once

#include "app/session.h"
#include "common/court_text_file.h"
#include "db/param.h"
#include "db/result_set.h"
#include "params/court_code_table.h"
#include "params/datapacket.h"
#include "sigfis/error_log.h"
#include "sigfis/generation_events.h"
#include "sigfis/month_context.h"
#include "sigfis/record.h"
#include "sigfis/run_state.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tcerj::sigfis {

// What checkAccountCode found for one account.
using AccountCheck = CourtAccount;

struct SqlQuery {
    std::string sql;
    db::Params params;
};

// What a month of a generation produced: the file list, the error log, the files with
// errors in the order of their first error, and whether any error was logged.
struct MonthReport {
    std::vector<FileEntry> files;
    ErrorLog log;
    std::vector<std::string> filesWithErrors;
    int errorCount = 0; // rows the log took this month
    bool withErrors = false;
};

// The run's side of a generation: where it tells what happens, the month's progress and
// the stop requests. Writers never see it.
class RunControl {
public:
    explicit RunControl(GenerationEvents& events);
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    GenerationEvents& events() { return *events_; }

    // The user's stop request (the cancel button, Ctrl+C): ends the whole run, not only
    // the month in progress. Safe to call from any thread.
    void cancel() {
        cancelled_ = true;
        stopped_ = true;
    }
    bool cancelRequested() const { return cancelled_; }
    // A stop that does not wait for the file in progress (a second Ctrl+C): the next row or
    // query throws RunAborted. The month being written is dropped either way.
    void abort() {
        aborted_ = true;
        cancel();
    }
    bool abortRequested() const { return aborted_; }
    // A failed pre-check stops the month: no further file begins.
    void stopMonth() { stopped_ = true; }
    bool stopRequested() const { return stopped_; }

    Progress& progress() { return progress_; }
    const Progress& progress() const { return progress_; }
    void notifyProgress() { events_->progressChanged(progress_); }
    // A month starts: the bar from zero (its length from the catalogue), and a stop that
    // was not a cancel forgotten.
    void resetMonth();

    // Told every query a writer runs, before it runs (the benchmark records them to
    // measure the database alone).
    std::function<void(const std::string& file, const SqlQuery& query)> queryObserver;

private:
    GenerationEvents* events_;
    Progress progress_;
    std::atomic<bool> stopped_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> aborted_{false};
};

// Thrown inside a writer when the run is aborted; the run ends as cancelled.
class RunAborted : public std::runtime_error {
public:
    RunAborted() : std::runtime_error("geração interrompida") {}
};

// All a writer sees of the run: the month it writes, error logging, the court's parameter
// tables, the connection and the walk over the current query's rows.
class WriterContext {
public:
    WriterContext(Session& session, RunControl& control);
    ~WriterContext();
    WriterContext(const WriterContext&) = delete;
    WriterContext& operator=(const WriterContext&) = delete;

    Session& session() { return *session_; }
    db::Connection& connection() { return session_->connection(); }

    // The month every following file is written for.
    void setMonth(SharedMonth month) { month_ = std::move(month); }
    const MonthContext& month() const { return *month_; }
    const GenerationRequest& request() const { return month_->request; }

    // --- what a writer reads of the run ----------------------------------------------------
    long long entity() const { return request().entity; }
    const std::string& unitCode() const { return month_->unitCode; }
    const std::string& fiscalYear() const { return month_->fiscalYear; }
    const Date& periodStart() const { return month_->periodStart; }
    const Date& periodEnd() const { return month_->periodEnd; }
    // The destination unit's code; empty for none.
    const std::string& destinationUnit() const;
    const std::string& responsibleCpf() const { return request().responsible.cpf; }
    // The start of the responsible person's term, as typed (dd/mm/yyyy or empty).
    const std::string& termStart() const { return request().responsible.termStart; }
    bool relatedAccountsOnly() const { return request().options.relatedAccountsOnly; }
    bool omitsProcurementNumber() const { return request().options.omitProcurementNumber; }
    bool monthAccountsOnly() const { return request().options.monthAccountsOnly; }
    bool checksCnpj() const { return request().options.checkCnpj; }

    int periodYear() const { return month_->periodEnd.year; }
    // The month being generated (1 to 12), also in an all-months run.
    int periodMonth() const { return month_->periodEnd.month; }
    // '01.03.2018' as the court's SQL texts write it, for echoes and messages.
    static std::string sqlDateLiteral(const Date& date);

    // --- the month's outcome -------------------------------------------------------------
    const MonthReport& report() const { return report_; }
    // Clears what each month starts without: the report, the progress, a stop.
    void resetMonth();

    // --- one file, as the walkers (writeSigfisFile, writeEmptyFile) step through it -------
    // Begins the file: false when the run stopped or the file is not marked (the bar then
    // moves past it). A marked file gets its entry, being filled, and an empty target.
    bool beginFile(std::string_view fileName, const FileLayout* layout = nullptr);
    void dropEmptyFile();
    // Around each row of the query: errors logged in between concern the row's record, and
    // when it is written they carry its line. Their events wait for the end of the record.
    void beginRecord();
    void endRecord(bool written);
    void writeRecord(const Record& record);
    void closeFile();
    // Ends the file begun last: its entry shows it written, with errors or empty. False
    // when there was no entry to end (the run stopped, the file was not marked).
    bool finishFile();
    const std::string& currentFile() const { return file_.name; }
    // What the file begun last is heading for.
    FileState fileState() const { return file_.state; }

    // --- queries -----------------------------------------------------------------------
    // Echoes the query and opens it on its first row; false when it has none. The part's
    // progress maximum is the row count when the rows fit readAheadBytes, else unknown.
    bool runQuery(const SqlQuery& query);
    std::size_t readAheadBytes = std::size_t{16} << 20;
    // Goes to the next row; false after the last.
    bool nextRecord();
    db::ResultSet& row();
    // The column of the current row as text, empty for NULL.
    std::string fieldText(std::string_view column);
    // Tells the run's query observer about a query run outside runQuery.
    void observeQuery(const SqlQuery& query);

    // --- parameter tables ----------------------------------------------------------------
    void loadParameterTable(std::string_view kind);
    const DataPacket& parameterTable() const { return parameterTable_.table(); }
    // Validates an account's relationship with the "PLANO" table loaded; logs a blank TCE
    // code. An empty chartSequence in the answer means the code has no analytic row.
    AccountCheck checkAccountCode(std::string_view account, std::string_view tceCode,
                                  std::string_view bankName, std::string_view bankNumber,
                                  std::string_view source);
    std::string generalizeParamCode(std::string_view code);
    // A row of the loaded table with ANO = DMExercicio and CODIGO = code.
    std::optional<std::size_t> findParameter(std::string_view code) const;

    // --- errors -------------------------------------------------------------------------
    // Logs a row against the current file (once per distinct row) and marks the file as
    // written with errors.
    // `field` names the layout field of the current record the failure is about.
    void logError(int number, std::string id, std::string solution, std::string error,
                  std::string_view field = {});
    // Logs a failed pre-check under a pseudo file name; the month stops.
    void logPrecheck(const std::string& pseudoFile, const std::string& solution,
                     const std::string& error);
    static std::string errorCountLabel(int count);
    // Tells the person watching; the run goes on.
    void warn(const UserMessage& message) { control_->events().warning(message); }

private:
    friend class ParallelWriters;

    // The file being written: its name, what it is heading for and its logged rows.
    struct FileRun {
        std::string name;
        FileState state = FileState::Written;
        bool begun = false; // beginFile gave it an entry and a target
        int errorCount = 0;
        std::unique_ptr<CourtTextFile> output;
        std::size_t recordCount = 0;
        const FileLayout* layout = nullptr;
        long long linesWritten = 0;
        bool inRecord = false;
        // Log rows added for the record being made: their index in the month's log and the
        // month's error count when each was added (what its event tells).
        std::vector<std::pair<std::size_t, int>> recordErrors;
    };

    void addEntry(FileEntry entry);
    void advance();

    Session* session_;
    RunControl* control_;
    SharedMonth month_;
    MonthReport report_;
    FileRun file_;
    std::optional<db::ResultSet> rows_;
    CourtCodeTable parameterTable_;
};

} // namespace tcerj::sigfis

// The frame every SIGFIS writer runs in: the run state, beginning and closing files and
// their list entries, queries walked row by row with progress, the court's parameter
// tables and the error log.
#pragma once

#include "app/session.h"
#include "common/court_text_file.h"
#include "db/param.h"
#include "db/result_set.h"
#include "params/datapacket.h"
#include "sigfis/error_log.h"
#include "sigfis/generation_events.h"
#include "sigfis/record.h"
#include "sigfis/run_state.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tcerj::sigfis {

// What CheckAccountCode found for one account.
struct AccountCheck {
    std::string AccountDigits;
    std::string PlanSeq;
    std::string BankAccountNumber;
    std::string BankAccountName;
};

struct SqlQuery {
    std::string sql;
    db::Params params;
};

class WriterContext {
public:
    WriterContext(Session& session, GenerationEvents& events);
    ~WriterContext();
    WriterContext(const WriterContext&) = delete;
    WriterContext& operator=(const WriterContext&) = delete;

    Session& session() { return *session_; }
    db::Connection& connection() { return session_->connection(); }
    GenerationEvents& events() { return *events_; }

    // --- run state -----------------------------------------------------------------
    GenerationInput input;
    std::string FiscalYear;
    Date PeriodStart;
    Date PeriodEnd;
    std::filesystem::path MonthFolder;
    std::string CurrentFile;
    std::string UnitCode;
    std::string FileStatus = "1";
    int FileErrorCount = 0;
    int RunErrorCount = 0;
    std::vector<std::string> ErrorFileList;
    bool withErrors = false;
    std::atomic<bool> stopRequested{false};
    // The user's stop request (the cancel button, Ctrl+C): ends the whole run, not only
    // the month in progress. Safe to call from any thread.
    void cancel() {
        cancelled_ = true;
        stopRequested = true;
    }
    bool cancelRequested() const { return cancelled_; }
    Progress progress;
    ErrorLog log;
    std::vector<FileEntry> files;

    // --- what a writer reads of the run ----------------------------------------------------
    long long entity() const { return std::stoll(input.entity); }
    const std::string& unitCode() const { return UnitCode; }
    const std::string& fiscalYear() const { return FiscalYear; }
    const Date& periodStart() const { return PeriodStart; }
    const Date& periodEnd() const { return PeriodEnd; }
    // The destination unit's code; empty for none.
    const std::string& destinationUnit() const { return input.destinationUnit; }
    const std::string& responsibleCpf() const { return input.responsibleCpf; }
    // The start of the responsible person's term, as typed (dd/mm/yyyy or empty).
    const std::string& termStart() const { return input.termStart; }
    bool relatedAccountsOnly() const { return input.relatedAccountsOnly; }
    bool omitsProcurementNumber() const { return input.omitProcurementNumber; }
    bool monthAccountsOnly() const { return input.monthAccountsOnly; }
    bool checksCnpj() const { return input.checkCnpj; }

    int periodYear() const { return PeriodEnd.year; }
    // The month being generated (1 to 12), also in an all-months run.
    int periodMonth() const { return PeriodEnd.month; }
    // '01.03.2018' as the court's SQL texts write it, for echoes and messages.
    static std::string sqlDateLiteral(const Date& date);

    // Clears the state that each month starts without.
    void resetMonth();

    // --- files -------------------------------------------------------------------------
    bool fileStage(std::string_view status);
    void dropEmptyFile();
    void writeRecord(const Record& record);
    void closeFile();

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

    // --- parameter tables ----------------------------------------------------------------
    void loadParameterTable(std::string_view kind);
    const DataPacket& parameterTable() const { return parameterTable_; }
    // Validates an account's relationship with the "PLANO" table loaded; logs a blank TCE
    // code. An empty PlanSeq in the answer means the code has no analytic row.
    AccountCheck checkAccountCode(std::string_view account, std::string_view tceCode,
                                  std::string_view bankName, std::string_view bankNumber,
                                  std::string_view source);
    std::string generalizeParamCode(std::string_view code);
    // A row of the loaded table with ANO = DMExercicio and CODIGO = code.
    std::optional<std::size_t> findParameter(std::string_view code) const;

    // --- errors -------------------------------------------------------------------------
    void logError(int number, std::string id, std::string solution, std::string error);
    static std::string errorCountLabel(int count);

    void notifyProgress();

    // Told every query a writer runs through RunQuery, before it runs (the benchmark records
    // them to measure the database alone).
    std::function<void(const std::string& file, const SqlQuery& query)> queryObserver;

private:
    void addEntry(FileEntry entry);

    Session* session_;
    GenerationEvents* events_;
    std::unique_ptr<CourtTextFile> file_;
    std::size_t lastRecordCount_ = 0;
    std::atomic<bool> cancelled_{false};
    std::optional<db::ResultSet> rows_;
    DataPacket parameterTable_;
    std::unique_ptr<KeyIndex> byCode_;
    std::unique_ptr<KeyIndex> byCodeAndSource_;
};

} // namespace tcerj::sigfis

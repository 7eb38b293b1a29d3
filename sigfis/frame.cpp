/*
 * Carries a writer through a month of SIGFIS files: resetMonth clears the report and the run's
 * progress, beginFile gives a marked file its list entry and a fresh target, runQuery and
 * nextRecord walk the rows, and beginRecord, writeRecord and endRecord frame each record.
 * closeFile then commits the output, and finishFile turns the entry into written, with errors or
 * empty. logError fills the month's log; while a record is open its events wait for endRecord so
 * they can carry the written line. Stop and abort flags from RunControl are checked when a file
 * begins and on each query and row.
 */
#include "sigfis/frame.h"

#include "common/decimal.h"
#include "common/text_filters.h"
#include "db/connection.h"
#include "sigfis/catalog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

namespace tcerj::sigfis {
namespace {

// Renders one query parameter for the SQL echo only; a DateTime shows just its date, in the same
// quoted dd.mm.yyyy form as a Date.
std::string describeParam(const db::Param& p) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "NULL";
            else if constexpr (std::is_same_v<T, std::string>)
                return "'" + v + "'";
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<T, Decimal>)
                return v.toPlainString();
            else if constexpr (std::is_same_v<T, Date>)
                return WriterContext::sqlDateLiteral(v);
            else if constexpr (std::is_same_v<T, DateTime>)
                return WriterContext::sqlDateLiteral(v.date);
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "TRUE" : "FALSE";
            else
                return std::to_string(v);
        },
        p.value());
}

// tm_year counts from 1900 and tm_mon from 0, hence the corrections; localtime_r gives the local
// calendar date.
std::string todayBrazilian() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}.toBrazilian();
}

// Bytes in kilobytes, two decimals at most, shortest form, decimal comma.
std::string sizeInKb(const std::filesystem::path& file) {
    // A size that cannot be read is shown as "1 Kb" rather than failing the file's entry.
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    if (ec)
        return "1 Kb";
    // 1536 bytes give 1536 * 1000 / 1024 = 1500 thousandths, that is 1.500 Kb, which is then
    // brought to two decimals.
    const Int128 hundredths =
        Decimal::fromScaled(static_cast<Int128>(bytes) * 1000 / 1024, 3).scaledUnits(2);
    std::string text = Decimal::fromScaled(hundredths, 2).toPlainString();
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text + " Kb";
}

// "73-88": where the field stands in each record of the layout.
std::string fieldColumns(const FileLayout& layout, std::string_view field) {
    // The last column is first + width - 1: a field starting at 73 with width 16 ends at 88.
    const std::size_t index = layout.indexOf(field);
    const int first = layout.firstColumn(index);
    return std::to_string(first) + "-" + std::to_string(first + layout.fields()[index].width - 1);
}

} // namespace

namespace {

Progress monthStart() {
    Progress progress;
    // The bar's length is one step per catalogued file, so each file, whether written or skipped,
    // moves it once through advance.
    progress.overallMaximum = static_cast<int>(writerCatalog().size()) * Progress::kStepsPerFile;
    return progress;
}

} // namespace

RunControl::RunControl(GenerationEvents& events) : events_(&events), progress_(monthStart()) {}

void RunControl::resetMonth() {
    progress_ = monthStart();
    // A stop from stopMonth lasts only for its month, while a user's cancel carries on into the
    // next one.
    stopped_ = cancelled_.load();
}

WriterContext::WriterContext(Session& session, RunControl& control)
    : session_(&session), control_(&control) {}

WriterContext::~WriterContext() = default;

std::string WriterContext::sqlDateLiteral(const Date& date) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "'%02d.%02d.%04d'", date.day, date.month, date.year);
    return buf;
}

const std::string& WriterContext::destinationUnit() const {
    // A function-local static gives the returned reference something to point to when there is no
    // destination unit.
    static const std::string none;
    return request().destinationUnit ? *request().destinationUnit : none;
}

void WriterContext::resetMonth() {
    report_ = MonthReport{};
    control_->resetMonth();
    file_.name.clear();
    file_.errorCount = 0;
}

void WriterContext::addEntry(FileEntry entry) {
    report_.files.push_back(std::move(entry));
    // The event gets the index the new entry just took at the end of the list.
    control_->events().fileAdded(report_.files.size() - 1, report_.files.back());
}

void WriterContext::advance() {
    control_->progress().overall += Progress::kStepsPerFile;
    control_->notifyProgress();
}

bool WriterContext::beginFile(std::string_view fileName, const FileLayout* layout) {
    file_.name = std::string(fileName);
    file_.layout = layout;
    file_.linesWritten = 0;
    file_.inRecord = false;
    file_.recordErrors.clear();
    file_.begun = false;
    control_->events().statusChanged(fileTitle(file_.name));
    // Abort is checked before stop: it throws, while a plain stop returns false without moving the
    // bar.
    if (control_->abortRequested())
        throw RunAborted();
    if (control_->stopRequested())
        return false;
    if (!request().selects(file_.name)) {
        advance();
        return false;
    }
    file_.errorCount = 0;
    addEntry({file_.name, fileTitle(file_.name), {}, {}, {}, {}, FileState::Filling});
    // A begun file heads for Written until logError or dropEmptyFile changes its state.
    file_.state = FileState::Written;
    file_.output.reset();
    file_.recordCount = 0;
    if (!request().options.validateOnly) {
        const auto target = month().monthFolder / file_.name;
        month().begunFiles->add(file_.name);
        // This overload throws when the removal fails, unlike the error_code one in dropEmptyFile.
        std::filesystem::remove(target); // a file of that name from an earlier run goes
        file_.output = std::make_unique<CourtTextFile>(target);
    }
    file_.begun = true;
    return true;
}

bool WriterContext::finishFile() {
    control_->events().statusChanged(fileTitle(file_.name));
    // A file that began is finished even after a stop: it was written to its end, so its
    // entry tells its records and size, not "being filled".
    if (!file_.begun) {
        if (control_->stopRequested())
            return false;
        advance();
        return false;
    }
    file_.begun = false;
    // The entry to end is taken to be the last one, the one beginFile added.
    if (report_.files.empty())
        return false;
    const std::size_t index = report_.files.size() - 1;
    FileEntry& entry = report_.files[index];
    if (file_.state == FileState::Empty) {
        entry.state = FileState::Empty;
        // With filledFilesOnly an empty file leaves the list altogether, and the form is told
        // which index went.
        if (request().options.filledFilesOnly) {
            report_.files.pop_back();
            control_->events().fileRemoved(index);
        } else {
            control_->events().fileUpdated(index, entry);
        }
    } else {
        const bool errors = file_.state == FileState::WithErrors;
        entry.records = std::to_string(file_.recordCount);
        entry.date = todayBrazilian();
        if (!request().options.validateOnly)
            entry.size = sizeInKb(month().monthFolder / file_.name);
        entry.errors =
            errors ? std::to_string(file_.errorCount) + " REGISTROS COM ERROS!" : std::string();
        entry.state = errors ? FileState::WithErrors : FileState::Written;
        control_->events().fileUpdated(index, entry);
    }
    advance();
    return true;
}

void WriterContext::dropEmptyFile() {
    rows_.reset();
    // The output is reset before the removal so that only the already emptied target is left to
    // delete.
    file_.output.reset(); // the temporary file goes; the target was removed when it began
    if (!request().options.validateOnly) {
        std::error_code ec;
        std::filesystem::remove(month().monthFolder / file_.name, ec);
    }
    file_.recordCount = 0;
    file_.state = FileState::Empty;
}

void WriterContext::beginRecord() {
    file_.inRecord = true;
    file_.recordErrors.clear();
}

void WriterContext::endRecord(bool written) {
    file_.inRecord = false;
    // Each deferred row, once its record is written, learns the line it stands on; the event tells
    // the month's error count as it was when the row was logged.
    for (const auto& [index, count] : file_.recordErrors) {
        if (written)
            report_.log.locate(index, file_.linesWritten);
        control_->events().errorLogged(report_.log.rows()[index], count);
    }
    file_.recordErrors.clear();
}

void WriterContext::writeRecord(const Record& record) {
    // Lines are counted even when only validating, so logged rows can still be located.
    ++file_.linesWritten;
    // When only validating, the record count is kept here; otherwise closeFile takes it from the
    // output's line count.
    if (request().options.validateOnly && file_.begun) {
        ++file_.recordCount;
        return;
    }
    if (!file_.output)
        throw std::logic_error("registro gravado fora de um arquivo: " + file_.name);
    file_.output->writeLine(record.render());
}

void WriterContext::closeFile() {
    rows_.reset();
    if (!file_.output)
        return; // validating only: the records were counted as they came
    // The count is read before commit and reset, while the output still exists.
    file_.recordCount = file_.output->lineCount();
    file_.output->commit();
    file_.output.reset();
}

void WriterContext::observeQuery(const SqlQuery& query) {
    if (control_->queryObserver)
        control_->queryObserver(file_.name, query);
}

bool WriterContext::runQuery(const SqlQuery& query) {
    std::string echo = "\n--############ " + upperAscii(file_.name) + " (" + fileTitle(file_.name) +
                       ") ############\n\n" + query.sql;
    if (!query.params.empty()) {
        echo += "\n-- valores:";
        for (std::size_t i = 0; i < query.params.size(); ++i)
            echo += (i ? ", " : " ") + describeParam(query.params[i]);
    }
    if (control_->abortRequested())
        throw RunAborted();
    control_->events().sqlEchoed(echo);
    observeQuery(query);
    rows_.reset();
    // The rows are streamed, not held. A query whose rest fits the read-ahead budget tells
    // the progress its maximum; a bigger one leaves it unknown until its last row.
    Progress& progress = control_->progress();
    progress.part = 0;
    rows_.emplace(connection().query(query.sql, query.params));
    // With 16 MB of read-ahead, a query whose remaining rows fit the budget reports their count;
    // otherwise the maximum stays kUnknownRows.
    const auto count = rows_->rowsLeftWithin(readAheadBytes);
    progress.partMaximum = count ? static_cast<int>(*count) : Progress::kUnknownRows;
    // The query is left on its first row, so the writer reads row() before calling nextRecord.
    const bool any = rows_->next();
    control_->notifyProgress();
    return any;
}

bool WriterContext::nextRecord() {
    if (control_->abortRequested())
        throw RunAborted();
    if (!rows_)
        return false;
    Progress& progress = control_->progress();
    // With three rows and an unknown maximum, the third call raises part to 3, next fails, and 3
    // becomes the maximum, so the bar ends full.
    ++progress.part;
    const bool more = rows_->next();
    if (!more && progress.partMaximum == Progress::kUnknownRows)
        progress.partMaximum = progress.part;
    control_->notifyProgress();
    return more;
}

db::ResultSet& WriterContext::row() {
    // Reading a row outside an open query is a programming error, not a user one.
    if (!rows_)
        throw std::logic_error("nenhuma consulta aberta em " + file_.name);
    return *rows_;
}

std::string WriterContext::fieldText(std::string_view column) {
    return row().text(column).value_or("");
}

std::string WriterContext::errorCountLabel(int count) {
    // Only counts above one take the plural, so 0 also reads "Erro Encontrado.".
    return std::to_string(count) + (count > 1 ? " Erros Encontrados." : " Erro Encontrado.");
}

void WriterContext::logError(int number, std::string id, std::string solution, std::string error,
                             std::string_view field) {
    // Texts from the database may carry control characters: no reader of the log (the form,
    // the terminal, LOG_ERROS.XML) should receive them.
    ErrorRow row{number,
                 "E",
                 file_.name,
                 controlCharsAsSpaces(id),
                 controlCharsAsSpaces(error),
                 controlCharsAsSpaces(solution)};
    // Columns are given only inside a record of a file that has a layout; otherwise the row names
    // no field.
    if (!field.empty() && file_.inRecord && file_.layout) {
        row.campo = std::string(field);
        row.colunas = fieldColumns(*file_.layout, field);
    }
    // A row the log rejects, such as one already present, adds no count and no event, yet the file
    // is still marked with errors below.
    if (report_.log.add(row)) {
        ++report_.errorCount;
        ++file_.errorCount;
        auto& listed = report_.filesWithErrors;
        if (std::find(listed.begin(), listed.end(), file_.name) == listed.end())
            listed.push_back(file_.name);
        if (file_.inRecord)
            file_.recordErrors.emplace_back(report_.log.rows().size() - 1, report_.errorCount);
        else
            control_->events().errorLogged(row, report_.errorCount);
    }
    // Every logged failure marks the file as written with errors.
    file_.state = FileState::WithErrors;
    report_.withErrors = true;
}

void WriterContext::logPrecheck(const std::string& pseudoFile, const std::string& solution,
                                const std::string& error) {
    // The pseudo name is set only for the duration of the log call, so the row is filed under it;
    // the name is then cleared and no real file is left current.
    file_.name = pseudoFile;
    logError(0, "VAZIO", solution, error);
    control_->stopMonth();
    file_.name.clear();
}

} // namespace tcerj::sigfis

#include "sigfis/frame.h"

#include "common/decimal.h"
#include "common/text_filters.h"
#include "db/connection.h"
#include "sigfis/catalog.h"

#include <chrono>
#include <cstdio>
#include <system_error>

namespace tcerj::sigfis {
namespace {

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

std::string todayBrazilian() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}.toBrazilian();
}

// Bytes in kilobytes, two decimals at most, shortest form, decimal comma.
std::string sizeInKb(const std::filesystem::path& file) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    if (ec)
        return "1 Kb";
    const Int128 hundredths =
        Decimal::fromScaled(static_cast<Int128>(bytes) * 1000 / 1024, 3).scaledUnits(2);
    std::string text = Decimal::fromScaled(hundredths, 2).toPlainString();
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text + " Kb";
}

} // namespace

WriterContext::WriterContext(Session& session, GenerationEvents& events)
    : session_(&session), events_(&events) {}

WriterContext::~WriterContext() = default;

std::string WriterContext::sqlDateLiteral(const Date& date) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "'%02d.%02d.%04d'", date.day, date.month, date.year);
    return buf;
}

void WriterContext::resetMonth() {
    ErrorFileList.clear();
    log.clear();
    progress = Progress{};
    withErrors = false;
    stopRequested = cancelled_.load();
    FileErrorCount = 0;
    RunErrorCount = 0;
    files.clear();
    CurrentFile.clear();
}

void WriterContext::notifyProgress() {
    events_->progressChanged(progress);
}

void WriterContext::addEntry(FileEntry entry) {
    files.push_back(std::move(entry));
    events_->fileAdded(files.size() - 1, files.back());
}

bool WriterContext::fileStage(std::string_view status) {
    events_->statusChanged(fileTitle(CurrentFile));
    if (stopRequested)
        return false;
    if (!input.selectedFiles.contains(upperAscii(CurrentFile))) {
        progress.overall += 2;
        notifyProgress();
        return false;
    }
    if (status == "0") {
        FileErrorCount = 0;
        addEntry({CurrentFile, fileTitle(CurrentFile), {}, {}, {}, {}, FileState::Filling});
        FileStatus = "1";
        const auto target = MonthFolder / CurrentFile;
        std::filesystem::remove(target); // a file of that name from an earlier run goes
        file_ = std::make_unique<CourtTextFile>(target);
        return true;
    }
    if (files.empty())
        return false;
    const std::size_t index = files.size() - 1;
    FileEntry& entry = files[index];
    if (status == "1" || status == "2") {
        const auto target = MonthFolder / CurrentFile;
        entry.records = std::to_string(lastRecordCount_);
        entry.date = todayBrazilian();
        entry.size = sizeInKb(target);
        entry.errors = status == "2" ? std::to_string(FileErrorCount) + " REGISTROS COM ERROS!"
                                     : std::string();
        entry.state = status == "2" ? FileState::WithErrors : FileState::Written;
        events_->fileUpdated(index, entry);
    } else if (status == "3") {
        entry.state = FileState::Empty;
        if (input.filledFilesOnly) {
            files.pop_back();
            events_->fileRemoved(index);
        } else {
            events_->fileUpdated(index, entry);
        }
    }
    progress.overall += 2;
    notifyProgress();
    return true;
}

void WriterContext::dropEmptyFile() {
    rows_.reset();
    file_.reset(); // the temporary file goes; the target was removed when the file began
    std::error_code ec;
    std::filesystem::remove(MonthFolder / CurrentFile, ec);
    lastRecordCount_ = 0;
    FileStatus = "3";
}

void WriterContext::writeRecord(const Record& record) {
    if (!file_)
        throw std::logic_error("registro gravado fora de um arquivo: " + CurrentFile);
    file_->writeLine(record.render());
}

void WriterContext::closeFile() {
    rows_.reset();
    if (!file_)
        return;
    lastRecordCount_ = file_->lineCount();
    file_->commit();
    file_.reset();
}

bool WriterContext::runQuery(const SqlQuery& query) {
    std::string echo = "\n--############ " + upperAscii(CurrentFile) + " (" +
                       fileTitle(CurrentFile) + ") ############\n\n" + query.sql;
    if (!query.params.empty()) {
        echo += "\n-- valores:";
        for (std::size_t i = 0; i < query.params.size(); ++i)
            echo += (i ? ", " : " ") + describeParam(query.params[i]);
    }
    events_->sqlEchoed(echo);
    if (queryObserver)
        queryObserver(CurrentFile, query);
    rows_.reset();
    // The rows are streamed, not held. A query whose rest fits the read-ahead budget tells
    // the progress its maximum; a bigger one leaves it unknown until its last row.
    progress.part = 0;
    rows_.emplace(connection().query(query.sql, query.params));
    const auto count = rows_->rowsLeftWithin(readAheadBytes);
    progress.partMaximum = count ? static_cast<int>(*count) : Progress::kUnknownRows;
    const bool any = rows_->next();
    notifyProgress();
    return any;
}

bool WriterContext::nextRecord() {
    if (!rows_)
        return false;
    ++progress.part;
    const bool more = rows_->next();
    if (!more && progress.partMaximum == Progress::kUnknownRows)
        progress.partMaximum = progress.part;
    notifyProgress();
    return more;
}

db::ResultSet& WriterContext::row() {
    if (!rows_)
        throw std::logic_error("nenhuma consulta aberta em " + CurrentFile);
    return *rows_;
}

std::string WriterContext::fieldText(std::string_view column) {
    return row().text(column).value_or("");
}

std::string WriterContext::errorCountLabel(int count) {
    return std::to_string(count) + (count > 1 ? " Erros Encontrados." : " Erro Encontrado.");
}

void WriterContext::logError(int number, std::string id, std::string solution, std::string error) {
    ErrorRow row{number, "E", CurrentFile, std::move(id), std::move(error), std::move(solution)};
    if (log.add(row)) {
        ++RunErrorCount;
        ++FileErrorCount;
        bool listed = false;
        for (const auto& f : ErrorFileList)
            listed = listed || f == CurrentFile;
        if (!listed)
            ErrorFileList.push_back(CurrentFile);
        events_->errorLogged(row, RunErrorCount);
    }
    // Every logged failure marks the file as written with errors.
    FileStatus = "2";
    withErrors = true;
}

} // namespace tcerj::sigfis

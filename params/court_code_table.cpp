/*
 * Wraps a DataPacket of court codes and indexes its rows by year and code, and also by year, code
 * and source when the table has FONCODIGO2. Rows can be narrowed to TIPO "1" at construction, and
 * with optional fields a table lacking ANO or CODIGO gets no index, so every lookup finds nothing.
 * findAccount tries the source index first and falls back to year and code; resolveAccount uses it
 * to fill a CourtAccount step by step.
 */
#include "params/court_code_table.h"

#include "common/text_filters.h"

namespace tcerj {

bool hasCourtCode(std::string_view courtCode) {
    // True when the code holds at least one digit.
    return !digitsOnly(courtCode).empty();
}

// An empty packet with no index, so find always returns nullopt.
CourtCodeTable::CourtCodeTable() : table_(std::make_unique<DataPacket>()) {}

CourtCodeTable::CourtCodeTable(DataPacket table, Rows rows, Fields fields) : fields_(fields) {
    if (rows == Rows::AnalyticOnly) {
        const auto tipo = table.findField("TIPO");
        table =
            table.filtered([&](const RowRef& r) { return tipo && trim(r.text("TIPO")) == "1"; });
    }
    table_ = std::make_unique<DataPacket>(std::move(table));
    if (fields == Fields::Optional && !(table_->findField("ANO") && table_->findField("CODIGO")))
        return;
    // Under Fields::Required the index is built whether or not ANO and CODIGO exist.
    byCode_ = std::make_unique<KeyIndex>(*table_, "ANO;CODIGO");
    if (table_->findField("FONCODIGO2"))
        byCodeAndSource_ = std::make_unique<KeyIndex>(*table_, "ANO;CODIGO;FONCODIGO2");
}

CourtCodeTable::CourtCodeTable(CourtCodeTable&&) noexcept = default;
CourtCodeTable& CourtCodeTable::operator=(CourtCodeTable&&) noexcept = default;
CourtCodeTable::~CourtCodeTable() = default;

std::optional<std::size_t> CourtCodeTable::find(std::string_view year,
                                                std::string_view code) const {
    if (!byCode_)
        return std::nullopt;
    // Key cells follow the index order: year, then code.
    return byCode_->find({Cell(std::string(year)), Cell(std::string(code))});
}

std::optional<std::size_t> CourtCodeTable::findAccount(std::string_view year, std::string_view code,
                                                       std::string_view source) const {
    std::optional<std::size_t> row;
    // A blank source or a table without FONCODIGO2 skips straight to the year-and-code lookup.
    if (!isBlank(source) && byCodeAndSource_)
        row = byCodeAndSource_->find(
            {Cell(std::string(year)), Cell(std::string(code)), Cell(std::string(source))});
    // A miss on the source key also falls back to year and code.
    if (!row)
        row = find(year, code);
    return row;
}

CourtAccount CourtCodeTable::resolveAccount(std::string_view year, std::string_view ledger,
                                            std::string_view courtCode, std::string_view bankName,
                                            std::string_view bankNumber,
                                            std::string_view source) const {
    CourtAccount account;
    // Without digits in the court code the account stays empty, ledgerDigits included.
    if (!hasCourtCode(courtCode))
        return account;
    account.ledgerDigits = digitsOnly(ledger);
    // The court code is looked up as given, not reduced to its digits.
    const auto row = findAccount(year, courtCode, source);
    if (!row)
        return account;
    account.bankAccount = alnumOnly(bankNumber);
    account.bankAccountName = std::string(bankName);
    // SEQ is read only when fields are required or the table has it.
    if (fields_ == Fields::Required || table_->findField("SEQ"))
        account.chartSequence = table_->text(*row, "SEQ");
    return account;
}

} // namespace tcerj

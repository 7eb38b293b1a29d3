// A court parameter table (chart of accounts, revenue and expense items, resource sources)
// looked up by fiscal year and code: how the monthly files and the registers find a court code
// and, for an account, the chart row and what a bank account carries from it.
#pragma once

#include "params/datapacket.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tcerj {

// What an account's court code finds in the court's chart.
struct CourtAccount {
    std::string ledgerDigits;    // digits of the local ledger account; empty without a court code
    std::string chartSequence;   // SEQ of the chart row found; empty when the code has none
    std::string bankAccount;     // the bank account, letters and digits only; empty without a row
    std::string bankAccountName; // the bank account's description; empty without a row
};

// An account whose court code has no digit was never related to the court's chart.
bool hasCourtCode(std::string_view courtCode);

class CourtCodeTable {
public:
    // AnalyticOnly keeps the rows whose TIPO is "1" (a table without TIPO keeps none).
    enum class Rows { All, AnalyticOnly };
    // Required: a table without ANO or CODIGO, or an account row found without SEQ, throws (a
    // damaged parameter file stops what reads it). Optional: such a table finds nothing and a
    // row without SEQ gives an empty sequence.
    enum class Fields { Required, Optional };

    // No table: nothing is found.
    CourtCodeTable();
    CourtCodeTable(DataPacket table, Rows rows, Fields fields);
    CourtCodeTable(CourtCodeTable&&) noexcept;
    CourtCodeTable& operator=(CourtCodeTable&&) noexcept;
    ~CourtCodeTable();

    // The rows kept.
    const DataPacket& table() const { return *table_; }

    // The first row with ANO = year and CODIGO = code.
    std::optional<std::size_t> find(std::string_view year, std::string_view code) const;
    // The row of an account's court code: with a source given and the table having FONCODIGO2,
    // first the row of year, code and source; else (or when there is none) the row of year and
    // code.
    std::optional<std::size_t> findAccount(std::string_view year, std::string_view code,
                                           std::string_view source) const;
    // ledger: the local ledger account; courtCode: its court code; bankName and bankNumber:
    // the bank account's description and number; source: its resource source. Without a court
    // code, nothing; with one, the ledger digits, and the rest only when the chart has the row.
    CourtAccount resolveAccount(std::string_view year, std::string_view ledger,
                                std::string_view courtCode, std::string_view bankName,
                                std::string_view bankNumber, std::string_view source) const;

private:
    // On the heap, so that the indexes keep pointing at it when the table moves.
    std::unique_ptr<DataPacket> table_;
    std::unique_ptr<KeyIndex> byCode_;
    std::unique_ptr<KeyIndex> byCodeAndSource_;
    Fields fields_ = Fields::Optional;
};

} // namespace tcerj

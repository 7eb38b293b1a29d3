// The chart relationship's exchange file: local account (BALCO) and court code (SIGFIS) in a
// data packet, written by one installation and read by another, and the maker's standard
// relationship PLANO_PADRAO_RJ.XML, read the same way.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tcerj {
class DataPacket;
}

namespace tcerj::relations {

class ChartRelationship;

struct ExchangeRow {
    std::string balco;
    std::string sigfis; // the court code as stored, untrimmed
    friend bool operator==(const ExchangeRow&, const ExchangeRow&) = default;
};

// Fields BALCO (string 20), SIGFIS (string 30) and SEQTCE (string 10, left empty), one row
// per given row whose code is not blank. No row still gives the three fields.
DataPacket exchangePacket(const std::vector<ExchangeRow>& rows);
// The packet above, in the XML form (whatever the name's extension).
void writeExchangeFile(const std::filesystem::path& file, const std::vector<ExchangeRow>& rows);
// An XML or binary packet with the fields BALCO and SIGFIS (a UserError otherwise).
std::vector<ExchangeRow> readExchangeFile(const std::filesystem::path& file);

// The given rows of the list (the rows shown) as exchange rows.
std::vector<ExchangeRow> exchangeRowsOf(const ChartRelationship& relationship,
                                        const std::vector<std::size_t>& rows);
// What applying an exchange file did.
struct ExchangeApplication {
    std::size_t applied = 0;
    std::vector<ExchangeRow> unmatched; // no given row has their BALCO
    std::vector<ExchangeRow> refused;   // their row takes no such code (a synthetic account)
};

// Each file row gives its code to the row of the same BALCO among the given rows (the rows
// shown); file rows without one are skipped, and so are rows that take no code. Nothing
// reaches the database until the list is saved.
ExchangeApplication applyExchangeRows(ChartRelationship& relationship,
                                      const std::vector<ExchangeRow>& fileRows,
                                      const std::vector<std::size_t>& rows);

// Offered when no account has a court code yet (every CODIGO_TCE read was NULL).
bool needsStandardModel(const ChartRelationship& relationship);
// PLANO_PADRAO_RJ.XML of the definitions folder; nullopt when the file is missing.
std::optional<std::vector<ExchangeRow>>
readStandardModel(const std::filesystem::path& definitionsFolder);

} // namespace tcerj::relations

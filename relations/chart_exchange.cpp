/*
 * Moves codes between the chart relationship list and exchange files. exchangeRowsOf and
 * writeExchangeFile turn the rows shown into a packet, while readExchangeFile and
 * applyExchangeRows bring a file back as edits that stay unsaved. readStandardModel reads the
 * standard relationship the same way, and needsStandardModel tells whether to offer it.
 */
#include "relations/chart_exchange.h"

#include "app/session.h"
#include "common/text_filters.h"
#include "params/datapacket.h"
#include "params/datapacket_io.h"
#include "relations/chart_relationship.h"

#include <system_error>
#include <unordered_map>

namespace tcerj::relations {

namespace {

// The first of the given rows for each BALCO.
std::unordered_map<std::string, std::size_t> rowsByBalco(const ChartRelationship& relationship,
                                                         const std::vector<std::size_t>& rows) {
    // emplace keeps the first row of a BALCO, so a later row with the same BALCO never receives a
    // code from a file.
    std::unordered_map<std::string, std::size_t> byBalco;
    for (std::size_t row : rows)
        byBalco.emplace(relationship.balco(row), row);
    return byBalco;
}

} // namespace

DataPacket exchangePacket(const std::vector<ExchangeRow>& rows) {
    DataPacket packet(
        {stringField("BALCO", 20), stringField("SIGFIS", 30), stringField("SEQTCE", 10)});
    for (const auto& row : rows) {
        // A file written here carries no blank code, so applying it never clears a code. SEQTCE is
        // never filled.
        if (trim(row.sigfis).empty())
            continue;
        const std::size_t r = packet.appendRow();
        packet.setValue(r, "BALCO", Value{row.balco});
        packet.setValue(r, "SIGFIS", Value{row.sigfis});
    }
    return packet;
}

void writeExchangeFile(const std::filesystem::path& file, const std::vector<ExchangeRow>& rows) {
    saveDataPacketFile(exchangePacket(rows), file);
}

std::vector<ExchangeRow> readExchangeFile(const std::filesystem::path& file) {
    const DataPacket packet = loadDataPacketFile(file);
    const std::size_t balco = packet.fieldIndex("BALCO");
    const std::size_t sigfis = packet.fieldIndex("SIGFIS");
    std::vector<ExchangeRow> rows;
    rows.reserve(packet.rowCount());
    for (std::size_t r = 0; r < packet.rowCount(); ++r)
        rows.push_back({packet.text(r, packet.fields()[balco].name),
                        packet.text(r, packet.fields()[sigfis].name)});
    return rows;
}

std::vector<ExchangeRow> exchangeRowsOf(const ChartRelationship& relationship,
                                        const std::vector<std::size_t>& rows) {
    std::vector<ExchangeRow> out;
    for (std::size_t row : rows)
        out.push_back({relationship.balco(row), relationship.code(row)});
    return out;
}

ExchangeApplication applyExchangeRows(ChartRelationship& relationship,
                                      const std::vector<ExchangeRow>& fileRows,
                                      const std::vector<std::size_t>& rows) {
    const auto byBalco = rowsByBalco(relationship, rows);
    ExchangeApplication outcome;
    // File rows are applied in file order. A later row with the same BALCO overwrites the earlier
    // one's edit, and both count as applied.
    for (const auto& fileRow : fileRows) {
        const auto it = byBalco.find(fileRow.balco);
        if (it == byBalco.end())
            outcome.unmatched.push_back(fileRow);
        else if (relationship.setText(it->second, ChartRelationship::kCode, fileRow.sigfis))
            ++outcome.applied;
        else
            outcome.refused.push_back(fileRow);
    }
    return outcome;
}

// Only originals are looked at, so codes typed but not saved do not count. A single non-NULL
// original, even empty text, means the model is not offered.
bool needsStandardModel(const ChartRelationship& relationship) {
    for (std::size_t row = 0; row < relationship.rowCount(); ++row)
        if (relationship.originalCode(row))
            return false;
    return true;
}

std::optional<std::vector<ExchangeRow>>
readStandardModel(const std::filesystem::path& definitionsFolder) {
    const auto file = definitionsFolder / ArqPlanoPadraoXML;
    std::error_code ec;
    // The error_code overload makes an unreadable path count as missing instead of throwing.
    if (!std::filesystem::exists(file, ec))
        return std::nullopt;
    return readExchangeFile(file);
}

} // namespace tcerj::relations

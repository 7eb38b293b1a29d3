/*
 * Builds a CourtTable from a data packet or from plain rows, and looks codes up in it. Every
 * builder ends in fromRows, which sorts the rows by code and keeps one row per code. find relies
 * on that order to binary-search rows_.
 */
#include "relations/court_table.h"

#include "common/text_filters.h"
#include "params/datapacket.h"
#include "params/datapacket_io.h"

#include <algorithm>
#include <system_error>

namespace tcerj::relations {

CourtTable CourtTable::fromPacket(const DataPacket& packet, std::string_view year) {
    // ANO and TIPO are optional lookups, while CODIGO and DESCRICAO are taken by index. Without an
    // ANO field, every row is kept whatever the year.
    const auto ano = packet.findField("ANO");
    const auto codigo = packet.fieldIndex("CODIGO");
    const auto descricao = packet.fieldIndex("DESCRICAO");
    const auto tipo = packet.findField("TIPO");
    const auto textOf = [&](std::size_t row, std::size_t field) {
        return packet.text(row, packet.fields()[field].name);
    };

    std::vector<CourtCode> rows;
    for (std::size_t row = 0; row < packet.rowCount(); ++row) {
        // Both sides are trimmed, so an ANO of " 2018" matches the year "2018".
        if (ano && trim(textOf(row, *ano)) != trim(year))
            continue;
        // Only tipo is trimmed. codigo keeps any blanks, and find must match them exactly.
        rows.push_back({textOf(row, codigo), textOf(row, descricao),
                        tipo ? trim(textOf(row, *tipo)) : std::string()});
    }
    return fromRows(std::move(rows));
}

CourtTable CourtTable::fromRows(std::vector<CourtCode> rows) {
    CourtTable table;
    table.rows_ = std::move(rows);
    // Stable: among rows of the same code the first one stays first, and then alone.
    std::stable_sort(table.rows_.begin(), table.rows_.end(),
                     [](const CourtCode& a, const CourtCode& b) { return a.codigo < b.codigo; });
    // std::unique drops each run of equal codes after its first element. For rows ("1","A"),
    // ("0","B"), ("1","C"), the sort gives ("0","B"), ("1","A"), ("1","C"), and ("1","A") is the
    // row kept.
    table.rows_.erase(
        std::unique(table.rows_.begin(), table.rows_.end(),
                    [](const CourtCode& a, const CourtCode& b) { return a.codigo == b.codigo; }),
        table.rows_.end());
    return table;
}

std::optional<CourtTable> CourtTable::loadIfPresent(const std::filesystem::path& file,
                                                    std::string_view year) {
    std::error_code ec;
    // The error_code overload does not throw, so a failure while checking for the file is reported
    // as an absent file.
    if (!std::filesystem::exists(file, ec))
        return std::nullopt;
    return fromPacket(loadDataPacketFile(file), year);
}

const CourtCode* CourtTable::find(std::string_view codigo) const {
    // The comparison uses the same < on codigo as the sort. The equality test that follows then
    // rejects the nearest larger code. The returned pointer points into rows_.
    const auto it = std::lower_bound(
        rows_.begin(), rows_.end(), codigo,
        [](const CourtCode& row, std::string_view wanted) { return row.codigo < wanted; });
    return it != rows_.end() && it->codigo == codigo ? &*it : nullptr;
}

} // namespace tcerj::relations

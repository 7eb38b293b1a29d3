// A court parameter table as the relationship forms read it: the rows of one fiscal year,
// ordered by CODIGO, one row per code (the first row of a code wins), looked up exactly and
// case-sensitively. The court's chart of accounts and its resource-source table both come
// in this shape.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj {
class DataPacket;
}

namespace tcerj::relations {

struct CourtCode {
    std::string codigo;
    std::string descricao;
    std::string tipo; // "1" analytic, "0" synthetic; empty when the table has no TIPO
};

class CourtTable {
public:
    CourtTable() = default;
    // The rows whose ANO is the year. CODIGO and DESCRICAO are required fields.
    static CourtTable fromPacket(const DataPacket& packet, std::string_view year);
    // Rows already of one year; ordered by code, the first row of a code kept.
    static CourtTable fromRows(std::vector<CourtCode> rows);
    // nullopt when the file does not exist; a damaged file throws as the packet readers do.
    static std::optional<CourtTable> loadIfPresent(const std::filesystem::path& file,
                                                   std::string_view year);

    const std::vector<CourtCode>& rows() const { return rows_; }
    bool empty() const { return rows_.empty(); }
    std::size_t size() const { return rows_.size(); }
    const CourtCode* find(std::string_view codigo) const;

private:
    std::vector<CourtCode> rows_; // ordered by codigo
};

} // namespace tcerj::relations

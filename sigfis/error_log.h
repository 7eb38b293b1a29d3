// The generation error log: one row per distinct failure of the court's rules, with where
// to correct it. Kept in memory during a month and saved as LOG_ERROS.XML.
#pragma once

#include "params/datapacket.h"

#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

namespace tcerj::sigfis {

inline constexpr const char* kErrorLogFile = "LOG_ERROS.XML";

struct ErrorRow {
    int seq = 0;
    std::string status = "E"; // "E" error ("A" warning is known to the filters only)
    std::string tipo;         // the file, or a pre-check's pseudo-file
    std::string id;           // the offending record's key, or "VAZIO"
    std::string erro;
    std::string solucao;
};

class ErrorLog {
public:
    // Adds the row unless one with the same TIPO, ID and ERRO (ignoring case) is there;
    // answers whether it was added.
    bool add(ErrorRow row);
    const std::vector<ErrorRow>& rows() const { return rows_; }
    void clear() {
        rows_.clear();
        keys_.clear();
    }

    DataPacket toDataPacket() const;
    void save(const std::filesystem::path& file) const;

    static DataPacket emptyTable();

private:
    // TIPO, ID and ERRO folded, of every row: a large month logs tens of thousands of rows,
    // and each new one must be checked against all of them.
    std::unordered_set<std::string> keys_;
    std::vector<ErrorRow> rows_;
};

// Case folding for comparisons: ASCII and the accented Latin-1 letters.
std::string foldCase(std::string_view text);

} // namespace tcerj::sigfis

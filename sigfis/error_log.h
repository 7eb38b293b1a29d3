// The generation error log: one row per distinct failure of the court's rules, with where
// to correct it. Kept in memory during a month and saved as LOG_ERROS.XML.
#pragma once

#include "params/datapacket.h"

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tcerj::sigfis {

inline constexpr const char* kErrorLogFile = "LOG_ERROS.XML";

struct ErrorRow {
    ErrorRow() = default;
    ErrorRow(int seq_, std::string status_, std::string tipo_, std::string id_, std::string erro_,
             std::string solucao_)
        : seq(seq_), status(std::move(status_)), tipo(std::move(tipo_)), id(std::move(id_)),
          erro(std::move(erro_)), solucao(std::move(solucao_)) {}

    int seq = 0;
    std::string status = "E"; // "E" error ("A" warning is known to the filters only)
    std::string tipo;         // the file, or a pre-check's pseudo-file
    std::string id;           // the offending record's key, or "VAZIO"
    std::string erro;
    std::string solucao;
    // Where the record stands in the court file, when the failure concerns a record that
    // was written: its line (1-based), the layout field and that field's columns ("73-88").
    // Written to LOG_ERROS.XML as LINHA, CAMPO and COLUNAS, which older readers ignore.
    std::optional<long long> linha;
    std::string campo;
    std::string colunas;
};

class ErrorLog {
public:
    // Adds the row unless one with the same TIPO, ID and ERRO (ignoring case) is there;
    // answers whether it was added.
    bool add(ErrorRow row);
    const std::vector<ErrorRow>& rows() const { return rows_; }
    // Tells where a logged row's record ended up in the file.
    void locate(std::size_t index, long long line);
    void clear() {
        rows_.clear();
        keys_.clear();
    }

    DataPacket toDataPacket() const;
    void save(const std::filesystem::path& file) const;

    static DataPacket emptyTable();
    // The rows of a saved log; a log written before LINHA, CAMPO and COLUNAS existed reads
    // with them empty.
    static std::vector<ErrorRow> rowsOf(const DataPacket& table);

private:
    // TIPO, ID and ERRO folded, of every row: a large month logs tens of thousands of rows,
    // and each new one must be checked against all of them.
    std::unordered_set<std::string> keys_;
    std::vector<ErrorRow> rows_;
};

// "linha 12, campo INSMF (col 73-86)": where a row's record stands in its file; empty when
// the failure has no place in a file.
std::string locationText(const ErrorRow& row);

// Case folding for comparisons: ASCII and the accented Latin-1 letters.
std::string foldCase(std::string_view text);

} // namespace tcerj::sigfis

/*
 * Keeps a generation's error rows in order of arrival, with a set of case-folded keys that rejects
 * a repeated failure. The log converts to a DataPacket with fixed columns and saves it, and a
 * saved table reads back into rows. Control characters are replaced only when rows are written to
 * the table; the rows in memory keep their text as given.
 */
#include "sigfis/error_log.h"

#include "common/text_filters.h"
#include "common/utf8.h"
#include "params/datapacket_io.h"

namespace tcerj::sigfis {
namespace {

// XML 1.0 holds no control character but TAB, CR and LF; a text read from the database may
// hold NUL, ESC, BEL…: each becomes a space.
Cell storable(const std::string& text) {
    // Example: a text with ESC between two letters is stored as the two letters with a space
    // between them. DEL (0x7F) is replaced too, while TAB, CR and LF are kept.
    std::string copy = text;
    for (char& c : copy) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F)
            c = ' ';
    }
    return Cell(std::move(copy));
}

} // namespace

// Pure ASCII skips decoding and changes only a to z. Otherwise the text is decoded to code points,
// and the Latin-1 small letters 0xE0 to 0xFE move down by 0x20 to their capitals, skipping the
// division sign 0xF7. For example, "ação" becomes "AÇÃO". Letters outside these ranges stay as
// they are.
std::string foldCase(std::string_view text) {
    if (utf8::isAscii(text)) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return out;
    }
    std::u32string chars = utf8::decode(text);
    for (char32_t& c : chars) {
        if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            c -= 0x20;
    }
    return utf8::encode(chars);
}

// Without a line the result is empty even when a field is set. The columns appear only after a
// field name.
std::string locationText(const ErrorRow& row) {
    if (!row.linha)
        return {};
    std::string text = "linha " + std::to_string(*row.linha);
    if (!row.campo.empty()) {
        text += ", campo " + row.campo;
        if (!row.colunas.empty())
            text += " (col " + row.colunas + ")";
    }
    return text;
}

bool ErrorLog::add(ErrorRow row) {
    // Each part with its length in front, so that no two rows can share a key by chance.
    std::string key;
    // Example: TIPO "X.TXT", ID "12" and ERRO "ab" give the key "5:X.TXT2:122:AB". SEQ, STATUS and
    // SOLUCAO play no part, so rows differing only there are duplicates. The row itself is stored
    // unfolded.
    for (const std::string* part : {&row.tipo, &row.id, &row.erro}) {
        const std::string folded = foldCase(*part);
        key += std::to_string(folded.size()) + ':' + folded;
    }
    if (!keys_.insert(std::move(key)).second)
        return false;
    rows_.push_back(std::move(row));
    return true;
}

void ErrorLog::locate(std::size_t index, long long line) {
    // at() throws std::out_of_range for an index past the rows; index is the row's position in
    // rows().
    rows_.at(index).linha = line;
}

DataPacket ErrorLog::emptyTable() {
    return DataPacket(std::vector<FieldDef>{
        integerField("SEQ"), stringField("STATUS", 1), stringField("TIPO", 60),
        stringField("ID", 60), stringField("ERRO", 256), memoField("SOLUCAO"),
        integerField("LINHA"), stringField("CAMPO", 40), stringField("COLUNAS", 9)});
}

std::vector<ErrorRow> ErrorLog::rowsOf(const DataPacket& table) {
    // A column missing from an older table reads as empty text for every row.
    const auto textOf = [&](std::size_t r, std::string_view field) {
        return table.findField(field) ? table.text(r, field) : std::string();
    };
    std::vector<ErrorRow> rows;
    rows.reserve(table.rowCount());
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        ErrorRow row;
        const std::string seq = trim(textOf(r, "SEQ"));
        // A SEQ that is empty, holds a non-digit, or has nine or more digits reads as 0. The
        // length limit keeps std::stoi inside int range. Example: " 42 " trims to "42" and gives
        // 42.
        row.seq = digitsOnly(seq) == seq && !seq.empty() && seq.size() < 9 ? std::stoi(seq) : 0;
        row.status = textOf(r, "STATUS");
        row.tipo = textOf(r, "TIPO");
        row.id = textOf(r, "ID");
        row.erro = textOf(r, "ERRO");
        row.solucao = textOf(r, "SOLUCAO");
        const std::string line = trim(textOf(r, "LINHA"));
        // At most 15 digits always fits long long. Any other text leaves linha empty, so the row
        // reads as having no place in a file.
        if (!line.empty() && line.size() < 16 && digitsOnly(line) == line)
            row.linha = std::stoll(line);
        row.campo = textOf(r, "CAMPO");
        row.colunas = textOf(r, "COLUNAS");
        rows.push_back(std::move(row));
    }
    return rows;
}

DataPacket ErrorLog::toDataPacket() const {
    // Rows are written in the order they were added. SEQ and LINHA are numbers and need no
    // cleaning; only text goes through storable.
    DataPacket table = emptyTable();
    for (const auto& row : rows_) {
        const std::size_t r = table.appendRow();
        table.setValue(r, "SEQ", Cell(std::int64_t{row.seq}));
        table.setValue(r, "STATUS", storable(row.status));
        table.setValue(r, "TIPO", storable(row.tipo));
        table.setValue(r, "ID", storable(row.id));
        table.setValue(r, "ERRO", storable(row.erro));
        table.setValue(r, "SOLUCAO", storable(row.solucao));
        // Left null (no attribute in the row) when the failure has no place in a file.
        if (row.linha)
            table.setValue(r, "LINHA", Cell(std::int64_t{*row.linha}));
        if (!row.campo.empty())
            table.setValue(r, "CAMPO", storable(row.campo));
        if (!row.colunas.empty())
            table.setValue(r, "COLUNAS", storable(row.colunas));
    }
    return table;
}

void ErrorLog::save(const std::filesystem::path& file) const {
    // Builds the whole table in memory before writing, so a large log is held twice while saving.
    saveDataPacketFile(toDataPacket(), file);
}

} // namespace tcerj::sigfis

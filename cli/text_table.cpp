/*
 * Lays out rows of string cells either as aligned plain text for the terminal or as CSV.
 * alignedTable passes body cells through terminalLine and measures every column in UTF-8
 * characters. It then builds the dash rule from those widths and pads each cell. csvTable passes
 * every cell through terminalText with no indent before quoting it.
 */
#include "cli/text_table.h"

#include "cli/terminal_dialogs.h"
#include "common/utf8.h"

#include <algorithm>

namespace tcerj::cli {
namespace {

std::string csvField(const std::string& text) {
    // Fields without a comma, quote, CR or LF stay bare. Example: abc stays abc, while a"b becomes
    // "a""b" inside outer quotes.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::string alignedTable(const TableRow& heads, const std::vector<TableRow>& rows,
                         const std::vector<bool>& rightAligned) {
    const std::size_t columns = heads.size();
    std::vector<std::size_t> widths(columns, 0);
    std::vector<TableRow> shown;
    shown.reserve(rows.size() + 2);
    shown.push_back(heads);
    // Placeholder for the dash rule. It is empty while the widths are measured, so it adds nothing
    // to them, and it is filled afterwards.
    shown.emplace_back();
    for (const auto& row : rows) {
        // Each body row gets exactly as many cells as there are heads: extra cells are dropped and
        // missing ones stay empty.
        TableRow cells(columns);
        for (std::size_t i = 0; i < columns && i < row.size(); ++i)
            cells[i] = terminalLine(row[i]);
        shown.push_back(std::move(cells));
    }
    for (const auto& row : shown)
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], utf8::length(row[i]));
    shown[1].clear();
    for (std::size_t i = 0; i < columns; ++i)
        shown[1].push_back(std::string(widths[i], '-'));

    std::string out;
    for (const auto& row : shown) {
        std::string line;
        for (std::size_t i = 0; i < columns; ++i) {
            if (i > 0)
                line += "  ";
            const std::size_t length = utf8::length(row[i]);
            // Example: with width 5, the cell "12" gets three spaces of fill, giving "   12"
            // right-aligned or "12   " left-aligned.
            const std::string fill(widths[i] > length ? widths[i] - length : 0, ' ');
            const bool right = i < rightAligned.size() && rightAligned[i];
            line += right ? fill + row[i] : row[i] + fill;
        }
        // Trailing spaces left by the padding are cut. On an all-blank line, npos + 1 wraps to 0
        // and the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + '\n';
    }
    return out;
}

std::string csvTable(const TableRow& heads, const std::vector<TableRow>& rows) {
    std::string out;
    const auto emit = [&](const TableRow& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            out += (i > 0 ? "," : "") + csvField(terminalText(cells[i], ""));
        out += "\r\n";
    };
    emit(heads);
    for (const auto& row : rows)
        emit(row);
    return out;
}

} // namespace tcerj::cli

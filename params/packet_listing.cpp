/*
 * Turns a data packet into text, either as an aligned table or as CSV. Both read each value
 * through displayText, so the two listings show the same strings. The aligned table collects every
 * cell before it writes a line. Each column's width is the widest of its name and its cells,
 * counted in UTF-8 characters.
 */
#include "params/packet_listing.h"

#include "common/ascii.h"
#include "common/utf8.h"
#include "params/datapacket_values.h"

#include <algorithm>

namespace tcerj {
namespace {

std::string oneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Skipping the CR of a CR LF pair lets the LF alone become the space. A lone CR, a lone LF
        // and each tab also become one space.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // CR LF shows as one space
        out.push_back(c == '\r' || c == '\n' || c == '\t' ? ' ' : c);
    }
    return out;
}

void pad(std::string& line, const std::string& text, std::size_t width, bool right) {
    const std::size_t len = utf8::length(text);
    // A text wider than the column gets no fill and is not cut.
    const std::string fill(width > len ? width - len : 0, ' ');
    line += right ? fill + text : text + fill;
}

std::string csvField(const std::string& text) {
    // Only text holding a comma, quote, CR or LF is quoted, so a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::string alignedListing(const DataPacket& packet) {
    const auto& fields = packet.fields();
    std::vector<std::vector<std::string>> cells(packet.rowCount());
    std::vector<std::size_t> widths(fields.size());
    for (std::size_t f = 0; f < fields.size(); ++f)
        widths[f] = utf8::length(fields[f].name);
    for (std::size_t r = 0; r < packet.rowCount(); ++r) {
        for (std::size_t f = 0; f < fields.size(); ++f) {
            cells[r].push_back(oneLine(displayText(fields[f], packet.value(r, f))));
            widths[f] = std::max(widths[f], utf8::length(cells[r].back()));
        }
    }
    std::string out;
    auto emit = [&](const std::vector<std::string>& values) {
        std::string line;
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (f > 0)
                line += "  ";
            // The padding side comes from isNumeric, so numeric columns are filled on the left.
            pad(line, values[f], widths[f], fields[f].isNumeric());
        }
        // Left-aligned last columns and empty cells leave padding at the end of the line, and it
        // is dropped here.
        line.resize(trimmedRight(line, " ").size());
        out += line + "\n";
    };
    std::vector<std::string> header;
    std::vector<std::string> rule;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        header.push_back(fields[f].name);
        // The rule under each column has as many dashes as the column's width.
        rule.emplace_back(widths[f], '-');
    }
    emit(header);
    emit(rule);
    for (const auto& row : cells)
        emit(row);
    return out;
}

std::string csvListing(const DataPacket& packet) {
    const auto& fields = packet.fields();
    std::string out;
    for (std::size_t f = 0; f < fields.size(); ++f)
        out += (f > 0 ? "," : "") + csvField(fields[f].name);
    out += "\r\n";
    for (std::size_t r = 0; r < packet.rowCount(); ++r) {
        for (std::size_t f = 0; f < fields.size(); ++f)
            out += (f > 0 ? "," : "") + csvField(displayText(fields[f], packet.value(r, f)));
        out += "\r\n";
    }
    return out;
}

} // namespace tcerj

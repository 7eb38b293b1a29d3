#include "cli/entity_listing.h"

#include "cli/terminal_dialogs.h"
#include "common/utf8.h"

#include <algorithm>
#include <array>

namespace tcerj::cli {
namespace {

constexpr std::size_t kColumns = 5;
const std::array<const char*, kColumns> kHeads = {"Entidade", "Nome", "Unidade", "Destino",
                                                  "Nome do Destino"};

std::array<std::string, kColumns> cellsOf(const EntityLine& line) {
    return {line.entity, line.name, line.courtCode, line.destination, line.destinationName};
}

std::string csvField(const std::string& text) {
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

std::string entityTable(const std::vector<EntityLine>& lines) {
    if (lines.empty())
        return "Nenhuma entidade cadastrada.\n";
    const std::array<bool, kColumns> right = {true, false, true, false, false};
    std::vector<std::array<std::string, kColumns>> rows;
    std::array<std::size_t, kColumns> widths{};
    for (std::size_t i = 0; i < kColumns; ++i)
        widths[i] = utf8::length(kHeads[i]);
    const auto add = [&](std::array<std::string, kColumns> cells) {
        for (std::size_t i = 0; i < kColumns; ++i)
            widths[i] = std::max(widths[i], utf8::length(cells[i]));
        rows.push_back(std::move(cells));
    };
    std::array<std::string, kColumns> rule;
    for (const auto& line : lines) {
        auto cells = cellsOf(line);
        for (auto& cell : cells)
            cell = terminalLine(cell);
        add(std::move(cells));
    }
    for (std::size_t i = 0; i < kColumns; ++i)
        rule[i] = std::string(widths[i], '-');
    std::string out;
    const auto emit = [&](const std::array<std::string, kColumns>& cells) {
        std::string text;
        for (std::size_t i = 0; i < kColumns; ++i) {
            if (i > 0)
                text += "  ";
            const std::size_t length = utf8::length(cells[i]);
            const std::string fill(widths[i] > length ? widths[i] - length : 0, ' ');
            text += right[i] ? fill + cells[i] : cells[i] + fill;
        }
        text.erase(text.find_last_not_of(' ') + 1);
        out += text + '\n';
    };
    std::array<std::string, kColumns> heads;
    std::copy(kHeads.begin(), kHeads.end(), heads.begin());
    emit(heads);
    emit(rule);
    for (const auto& row : rows)
        emit(row);
    return out;
}

std::string entityCsv(const std::vector<EntityLine>& lines) {
    std::string out;
    const auto emit = [&](const std::array<std::string, kColumns>& cells) {
        for (std::size_t i = 0; i < kColumns; ++i)
            out += (i > 0 ? "," : "") + csvField(cells[i]);
        out += "\r\n";
    };
    std::array<std::string, kColumns> heads;
    std::copy(kHeads.begin(), kHeads.end(), heads.begin());
    emit(heads);
    for (const auto& line : lines) {
        auto cells = cellsOf(line);
        // Line breaks stay inside their quoted field; control characters do not.
        for (auto& cell : cells)
            cell = terminalText(cell, "");
        emit(cells);
    }
    return out;
}

} // namespace tcerj::cli

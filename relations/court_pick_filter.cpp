/*
 * Decides, row by row, whether a court table row passes a pick list's filter, and collects the
 * indexes of the rows that pass. The search text, the code and the description are all folded
 * (accents removed, ASCII upper-cased) before they are compared.
 */
#include "relations/court_pick_filter.h"

#include "common/text_filters.h"

namespace tcerj::relations {
namespace {

std::string folded(std::string_view text) {
    return upperAscii(removeAccents(text));
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string withoutDots(std::string_view code) {
    std::string out;
    for (char c : code)
        if (c != '.')
            out += c;
    return out;
}

} // namespace

bool courtPickAccepts(const CourtPickFilter& filter, const CourtCode& row) {
    // This check comes before the search, so a ticked box drops synthetic rows and rows with an
    // empty tipo even when the search is blank.
    if (filter.analyticOnly && row.tipo != "1")
        return false;
    if (removeSpaces(filter.search).empty())
        return true;
    const std::string text = folded(filter.search);
    const std::string code = folded(row.codigo);
    // Only the row's code loses its dots, not the search. For code "1.1.2", the search "1.1"
    // matches by the plain prefix test and "112" matches by the dotless one.
    return folded(row.descricao).find(text) != std::string::npos || startsWith(code, text) ||
           startsWith(withoutDots(code), text);
}

std::vector<std::size_t> courtPickRows(const CourtPickFilter& filter, const CourtTable& table) {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (courtPickAccepts(filter, table.rows()[i]))
            rows.push_back(i);
    return rows;
}

} // namespace tcerj::relations

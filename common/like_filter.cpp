/*
 * Checks the column name, splits the typed text at ';' and builds one Upper(column) like ? term
 * per part, joined by AND, with the upper-cased parts as bound patterns.
 */
#include "common/like_filter.h"

#include "common/text_filters.h"

#include <algorithm>
#include <stdexcept>

namespace tcerj {
namespace {

bool isColumnName(std::string_view field) {
    return !field.empty() && std::all_of(field.begin(), field.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.';
    });
}

} // namespace

LikeCondition likeFilter(std::string_view field, std::string_view value) {
    if (!isColumnName(field))
        throw std::invalid_argument("nome de coluna inválido para pesquisa: " + std::string(field));

    // Parts followed by ';' are trimmed; the last one stays as typed, so a trailing space
    // still narrows the search.
    std::vector<std::string> parts;
    // Each part before a ';' is trimmed, so "abc ; de" gives "abc" and " de".
    for (std::size_t semicolon; (semicolon = value.find(';')) != std::string_view::npos;) {
        parts.push_back(trim(value.substr(0, semicolon)));
        value.remove_prefix(semicolon + 1);
    }
    parts.emplace_back(value);

    LikeCondition condition;
    const std::string term = " (Upper(" + std::string(field) + ") like ?)";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string upper = upperAscii(parts[i]);
        // Only the first part is anchored at the start: "abc ; de" gives the patterns "ABC%" and
        // "% DE%".
        condition.params.push_back(i == 0 ? upper + "%" : "%" + upper + "%");
        if (i > 0)
            condition.sql += " AND ";
        condition.sql += term;
    }
    return condition;
}

} // namespace tcerj

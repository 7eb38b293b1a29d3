/*
 * Builds the SQL and bound parameters for the resource-link and cost-centre lookups, and reads the
 * results into LookupRow values. Each builder starts from a fixed SELECT, adds a join and a WHERE
 * part chosen by which boxes hold text, then a fixed ORDER BY. Typed text reaches the statement
 * only through likeFilter's conditions and the params it returns. readLookupRows reads the columns
 * by position, so every SELECT must list group, group name, code and code name in that order.
 */
#include "relations/lookup_queries.h"

#include "common/like_filter.h"
#include "common/text_filters.h"
#include "db/connection.h"
#include "db/result_set.h"

namespace tcerj::relations {

namespace {

constexpr const char* kLinkColumns =
    "SELECT VINCODIGO.VINGRUPO, VINGRUPO.VINGRUPONOME, VINCODIGO.VINCODIGO, "
    "VINCODIGO.VINCODIGONOME FROM VINCODIGO";
constexpr const char* kLinkOrder = " ORDER BY VINCODIGO.VINGRUPO, VINCODIGO.VINCODIGO";

// INNER JOIN drops links whose group has no VINGRUPO row. kAllLinks uses a LEFT JOIN instead and
// keeps such links, whose group name then reads as "". Each EXISTS matches on both group and code.
constexpr const char* kLinksInUse = R"sql(
    INNER JOIN VINGRUPO ON VINGRUPO.VINGRUPO = VINCODIGO.VINGRUPO
    WHERE EXISTS (SELECT 1 FROM RECDIS
                  WHERE RECDIS.VINGRUPO = VINCODIGO.VINGRUPO
                    AND RECDIS.VINCODIGO = VINCODIGO.VINCODIGO)
       OR EXISTS (SELECT 1 FROM DESDIS
                  WHERE DESDIS.VINGRUPO = VINCODIGO.VINGRUPO
                    AND DESDIS.VINCODIGO = VINCODIGO.VINCODIGO)
       OR EXISTS (SELECT 1 FROM DESCON_DETALHE DD
                  WHERE DD.VINGRUPO = VINCODIGO.VINGRUPO AND DD.VINCODIGO = VINCODIGO.VINCODIGO)
)sql";

constexpr const char* kAllLinks = " LEFT JOIN VINGRUPO ON VINGRUPO.VINGRUPO = VINCODIGO.VINGRUPO";

constexpr const char* kCostCentres =
    "SELECT EVCODIGO.EVGRUPO, EVENTOGRUPO.EVGRUPONOME, EVCODIGO.EVCODIGO, EVCODIGO.EVNOME "
    "FROM EVCODIGO LEFT JOIN EVENTOGRUPO ON EVCODIGO.EVGRUPO = EVENTOGRUPO.EVGRUPO";
// Group and code last, so that equal names always come in the same order.
constexpr const char* kCostCentreOrder = " ORDER BY EVENTOGRUPO.EVGRUPONOME, EVCODIGO.EVNOME, "
                                         "EVCODIGO.EVGRUPO, EVCODIGO.EVCODIGO";

constexpr std::string_view kCategoryMask = "9.9.99.99.99";

} // namespace

LookupQuery resourceLinkQuery(std::string_view searchText, bool onlyInUse) {
    LookupQuery query{kLinkColumns, {}};
    if (!isBlank(searchText)) {
        const LikeCondition like = likeFilter("VINCODIGO.VINCODIGONOME", searchText);
        // A search text overrides onlyInUse: the matches are looked for among all links.
        query.sql += std::string(kAllLinks) + " WHERE" + like.sql;
        query.params.assign(like.params.begin(), like.params.end());
    } else {
        query.sql += onlyInUse ? kLinksInUse : kAllLinks;
    }
    query.sql += kLinkOrder;
    return query;
}

std::optional<std::string> categoryPattern(std::string_view categoryText) {
    // Dots are removed first, so "3.1" and "31" fill the same positions.
    std::string slots; // what fills the mask's digit positions, in order
    for (char c : categoryText)
        if (c != '.')
            slots += c;
    std::string pattern;
    bool typed = false;
    std::size_t next = 0;
    // Trace for "3a1": the slots are "3a1", which give '3', '.', '_' for 'a', '.', '1', '_' and
    // the rest blank, so the pattern is "3._.1_.__.__". Slots beyond the mask's eight digit
    // positions are ignored.
    for (char m : kCategoryMask) {
        if (m != '9') {
            pattern += m;
            continue;
        }
        const char c = next < slots.size() ? slots[next] : ' ';
        ++next;
        if (c >= '0' && c <= '9') {
            pattern += c;
            typed = true;
        } else {
            pattern += '_';
        }
    }
    // Without a single digit ("", "...", "ab"), no category condition is added at all.
    if (!typed)
        return std::nullopt;
    return pattern;
}

LookupQuery costCentreQuery(std::string_view nameText, std::string_view categoryText) {
    LookupQuery query{kCostCentres, {}};
    std::string where;
    if (!isBlank(nameText)) {
        const LikeCondition like = likeFilter("EVCODIGO.EVNOME", nameText);
        where = like.sql;
        // The name's params go in first and the pattern is appended after them. This follows the
        // order of the placeholders in where.
        query.params.assign(like.params.begin(), like.params.end());
    }
    if (const auto pattern = categoryPattern(categoryText)) {
        where += std::string(where.empty() ? "" : " AND") + " EVCODIGO.CATEC LIKE ?";
        query.params.emplace_back(*pattern);
    }
    if (!where.empty())
        query.sql += " WHERE" + where;
    query.sql += kCostCentreOrder;
    return query;
}

std::vector<LookupRow> readLookupRows(db::Connection& connection, const LookupQuery& query) {
    std::vector<LookupRow> rows;
    auto rs = connection.query(query.sql, query.params);
    // A null column, such as the group name of a LEFT JOIN miss, becomes "".
    while (rs.next())
        rows.push_back({rs.textTrimmed(0).value_or(""), rs.textTrimmed(1).value_or(""),
                        rs.textTrimmed(2).value_or(""), rs.textTrimmed(3).value_or("")});
    return rows;
}

} // namespace tcerj::relations

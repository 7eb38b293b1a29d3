/*
 * Builds the automatic relationship of the local chart with the court's chart. loadLocalAccounts
 * reads CONPLA_TCE, and planAutomaticRelationship masks each analytic code into seven dotted
 * segments and asks matchCourtAccount for the one court code it leads to.
 * applyAutomaticRelationship then reads the analytic accounts again into an editable table and
 * checks each planned change against the code the plan started from. Only when every change still
 * holds does it save them together. The prefix search relies on the chart's rows being kept in
 * code order.
 */
#include "relations/automatic_relationship.h"

#include "db/connection.h"
#include "db/result_set.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace tcerj::relations {

namespace {

// kZeroTails is indexed by the number of segments kept: entry 5 adds ".00.00" after five
// one-character segments, entry 7 (the whole code) adds nothing, and entry 0 is never read because
// the level never goes below 1.
constexpr std::size_t kLevels = 7;

// What follows P at each level when the court did not detail it further.
constexpr std::array<const char*, kLevels + 1> kZeroTails = {
    "", ".0.0.0.0.00.00", ".0.0.0.00.00", ".0.0.00.00", ".0.00.00", ".00.00", ".00", ""};

// A start past the end gives an empty segment, and substr clamps the length, so a short code such
// as "123" yields empty segments instead of throwing.
std::string segment(std::string_view code, std::size_t start, std::size_t length) {
    return start < code.size() ? std::string(code.substr(start, length)) : std::string();
}

// Empty parts are kept. A masked code always has six dots and so splits into seven parts, which
// matchCourtAccount indexes up to segments[6].
std::vector<std::string> splitAtDots(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t dot; (dot = text.find('.', start)) != std::string::npos; start = dot + 1)
        parts.push_back(text.substr(start, dot - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The analytic rows of the chart whose code begins with the prefix, in code order.
std::vector<const CourtCode*> analyticWithPrefix(const CourtTable& chart,
                                                 const std::string& prefix) {
    std::vector<const CourtCode*> found;
    const auto& rows = chart.rows();
    // The binary search finds the first code not less than the prefix, and the loop walks on while
    // codes still begin with it. Only rows of tipo "1" are taken.
    auto it = std::lower_bound(
        rows.begin(), rows.end(), prefix,
        [](const CourtCode& row, const std::string& wanted) { return row.codigo < wanted; });
    for (; it != rows.end() && it->codigo.compare(0, prefix.size(), prefix) == 0; ++it)
        if (it->tipo == "1")
            found.push_back(&*it);
    return found;
}

// Only TIPO 'A' rows, the only accounts a plan can name.
constexpr const char* kAnalyticAccountsQuery = R"sql(
SELECT DISTINCT
  A.BALCO,
  A.CODIGO_TCE
FROM CONPLA_TCE A
WHERE A.TIPO = 'A'
ORDER BY A.BALCO
)sql";

} // namespace

// The local synthetic accounts come too: the list shows them, locked. Left joins to the
// journal and the bank accounts would add nothing to these columns, so they are not made.
const char* const kLocalAccountsSql = R"sql(
SELECT DISTINCT
  A.BALCO,
  A.TITCO,
  A.CODIGO_TCE,
  A.TIPO
FROM CONPLA_TCE A
ORDER BY A.BALCO
)sql";

// A NULL BALCO, TITCO or TIPO becomes empty text, while a NULL CODIGO_TCE stays nullopt. TIPO is
// trimmed so that a padded 'A ' still compares equal to "A".
std::vector<LocalAccount> loadLocalAccounts(db::Connection& connection) {
    auto rs = connection.query(kLocalAccountsSql);
    std::vector<LocalAccount> accounts;
    while (rs.next())
        accounts.push_back({rs.text(0).value_or(""), rs.text(1).value_or(""), rs.text(2),
                            rs.textTrimmed(3).value_or("")});
    return accounts;
}

std::string maskAccountCode(std::string_view code) {
    std::string masked;
    for (std::size_t i = 0; i < 5; ++i)
        masked += segment(code, i, 1) + ".";
    return masked + segment(code, 5, 2) + "." + segment(code, 7, 2);
}

std::optional<std::string> matchCourtAccount(std::string_view localCode, const CourtTable& chart) {
    const std::vector<std::string> segments = splitAtDots(maskAccountCode(localCode));
    // For example, "111110100" masks to "1.1.1.1.1.01.00". At k = 7 the whole code is the prefix,
    // and a single analytic court code beginning with it is the match. No candidate, or several
    // that are not all the undetailed code, sends the loop to the shorter prefix "1.1.1.1.1.01"
    // and so on down to "1".
    for (std::size_t k = kLevels; k >= 1; --k) {
        std::string prefix = segments[0];
        for (std::size_t i = 1; i < k; ++i)
            prefix += "." + segments[i];
        const auto candidates = analyticWithPrefix(chart, prefix);
        if (candidates.size() == 1)
            return candidates.front()->codigo;
        if (candidates.size() > 1) {
            // Several candidates can only all be equal when the chart holds the same undetailed
            // code more than once.
            const std::string undetailed = prefix + kZeroTails[k];
            if (std::all_of(candidates.begin(), candidates.end(),
                            [&](const CourtCode* c) { return c->codigo == undetailed; }))
                return undetailed;
        }
    }
    return std::nullopt;
}

std::vector<AutomaticChange> planAutomaticRelationship(const std::vector<LocalAccount>& accounts,
                                                       const CourtTable& chart) {
    std::vector<AutomaticChange> plan;
    for (const auto& account : accounts) {
        if (account.tipo != "A")
            continue;
        const auto match = matchCourtAccount(account.balco, chart);
        // Comparing the optionals treats a NULL code as different from any match, so an unrelated
        // account is planned too, while an account already holding its match is left out.
        if (match && account.code != match)
            plan.push_back({account.balco, account.code, *match});
    }
    return plan;
}

db::SaveResult applyAutomaticRelationship(db::Connection& connection,
                                          const std::vector<AutomaticChange>& plan) {
    auto table = db::EditableTable::load(connection, kAnalyticAccountsQuery, {},
                                         {"CONPLA_TCE", {"BALCO"}, {"CODIGO_TCE"}});
    const std::size_t balco = table.columnIndex("BALCO");
    const std::size_t code = table.columnIndex("CODIGO_TCE");
    // Maps each BALCO to its table row; emplace keeps the first row if a BALCO repeats.
    std::unordered_map<std::string, std::size_t> rowOf;
    for (std::size_t row = 0; row < table.rowCount(); ++row)
        rowOf.emplace(std::get<std::string>(table.value(row, balco)), row);

    // The plan's change of each table row, to name the failures by the plan.
    std::unordered_map<std::size_t, std::size_t> changeOf;
    db::SaveResult result;
    // Every change is checked before anything is set, so every stale change is reported, each by
    // its index in the plan. A NULL old code is compared as an empty cell value.
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const auto it = rowOf.find(plan[i].balco);
        const db::CellValue planned =
            plan[i].oldCode ? db::CellValue(*plan[i].oldCode) : db::CellValue();
        if (it == rowOf.end() || table.original(it->second, code) != planned) {
            result.failures.push_back({i, db::SaveFailure::ChangedElsewhere, {}});
            continue;
        }
        table.set(it->second, code, plan[i].newCode);
        changeOf.emplace(it->second, i);
    }
    // One stale change is enough to stop here, and then nothing is written.
    if (!result.failures.empty())
        return result;

    result = table.save(connection);
    // The save names table rows; changeOf turns them back into plan indexes.
    for (auto& failure : result.failures)
        failure.row = changeOf.at(failure.row);
    return result;
}

} // namespace tcerj::relations

/*
 * Reads DESCON bank-account rows into BankAccountRow values, by exact account code, by exact
 * account number, or through a search built from optional filters. All three share one column list
 * and one reader, so the SELECT order and the indices in readRows must change together.
 */
#include "annexes/bank_accounts.h"

#include "common/like_filter.h"
#include "db/connection.h"
#include "db/result_set.h"

namespace tcerj::annexes {

namespace {

constexpr const char* kColumns = "SELECT BANCO, CONTA, CONTAC, EMPRESA, RECUR, DEBIT, CREDI, "
                                 "SALDO, BALCO, TIPO, VINGRUPO, VINCODIGO FROM DESCON";

// Null columns become empty text or a zero Decimal, and a null EMPRESA becomes 0.
std::vector<BankAccountRow> readRows(db::ResultSet rows) {
    std::vector<BankAccountRow> result;
    while (rows.next()) {
        BankAccountRow row;
        row.banco = rows.textTrimmed(0).value_or("");
        row.conta = rows.textTrimmed(1).value_or("");
        row.contac = rows.textTrimmed(2).value_or("");
        row.empresa = static_cast<int>(rows.integer(3).value_or(0));
        row.recur = rows.textTrimmed(4).value_or("");
        row.debit = rows.decimal(5).value_or(Decimal{});
        row.credi = rows.decimal(6).value_or(Decimal{});
        row.saldo = rows.decimal(7).value_or(Decimal{});
        row.balco = rows.textTrimmed(8).value_or("");
        row.tipo = rows.textTrimmed(9).value_or("");
        row.vingrupo = rows.textTrimmed(10).value_or("");
        row.vincodigo = rows.textTrimmed(11).value_or("");
        result.push_back(std::move(row));
    }
    return result;
}

// An empty or all-space filter counts as blank and adds no condition.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

} // namespace

// Exact match on CONTA. The given text is compared without trimming.
std::vector<BankAccountRow> accountsWithCode(db::Connection& connection, const std::string& conta) {
    return readRows(connection.query(
        std::string(kColumns) + " WHERE CONTA = CAST(? AS VARCHAR(60)) ORDER BY CONTA", {conta}));
}

std::vector<BankAccountRow> accountsWithNumber(db::Connection& connection,
                                               const std::string& contac) {
    return readRows(connection.query(
        std::string(kColumns) + " WHERE CONTAC = CAST(? AS VARCHAR(60)) ORDER BY CONTA", {contac}));
}

std::vector<BankAccountRow> searchAccounts(db::Connection& connection,
                                           const AccountSearch& search) {
    // The first condition is joined with WHERE and later ones with AND. Parameters are appended in
    // the same order as their conditions, so placeholders and values line up.
    std::string where;
    db::Params params;
    const auto add = [&](const std::string& condition) {
        where += where.empty() ? " WHERE" : " AND";
        where += condition;
    };
    const auto addPattern = [&](const char* column, const std::string& value) {
        if (isBlank(value))
            return;
        const LikeCondition like = likeFilter(column, value);
        // The parentheses keep any OR inside the pattern's SQL from breaking out of the AND chain.
        add(" (" + like.sql + ")");
        for (const auto& p : like.params)
            params.emplace_back(p);
    };
    addPattern("DESCON.EMPRESA", search.entity);
    addPattern("DESCON.CONTA", search.conta);
    addPattern("DESCON.CONTAC", search.contac);
    if (!isBlank(search.banco)) {
        add(" DESCON.BANCO = CAST(? AS VARCHAR(60))");
        params.emplace_back(search.banco);
    }
    // With every filter blank, the query returns all DESCON rows, ordered by RECUR and then CONTA.
    return readRows(
        connection.query(std::string(kColumns) + where + " ORDER BY RECUR, CONTA", params));
}

} // namespace tcerj::annexes

#include "relations/budget_unit_relationship.h"

#include "relations/fiscal_year.h"

#include <utility>

namespace tcerj::relations {

namespace {

// One query over the three ways a unit is in use, so that any number of units and any text
// in their codes work. The unit rows of each code in use are the ones shown, as many as
// share it.
constexpr const char* kUnitsInUseQuery = R"sql(
    SELECT T.PODER, T.ORGAO, T.UNIDADE, T.CODLO, T.NOME, T.CODAUDESP
    FROM (
        SELECT T1.CODLO AS CODLO
        FROM TABUNIDADE T1
        INNER JOIN DESDIS D ON D.CODLO = T1.CODLO
        INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA
        WHERE D.EXTRA = 'N' AND T1.CODLO IS NOT NULL AND T1.CODLO <> ''
        UNION
        SELECT P.CODLO_ANT
        FROM DESPES P
        LEFT JOIN DESDIS D ON D.FICHA = P.FICHA
        LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA
        WHERE E.EMPRESA IS NOT NULL AND P.CODLO_ANT IS NOT NULL AND P.CODLO_ANT <> ''
          AND EXISTS (SELECT 1 FROM TABUNIDADE T2 WHERE T2.CODLO = P.CODLO_ANT)
        UNION
        SELECT P.CODLO_ANT
        FROM CALCULA_APAGAR(?) C
        INNER JOIN DESDIS D ON D.FICHA = C.FICHA
        INNER JOIN DESPES P ON P.PKEMP = C.PKEMP
        WHERE D.BALCO LIKE '3211%' AND C.VADEM > 0
          AND P.CODLO_ANT IS NOT NULL AND P.CODLO_ANT <> ''
    ) U
    INNER JOIN TABUNIDADE T ON T.CODLO = U.CODLO
    ORDER BY T.CODLO, T.PODER, T.ORGAO, T.UNIDADE
)sql";

std::vector<RelationshipColumn> unitColumns() {
    return {{"CODLO", "Unidade", false},
            {"NOME", "Descrição da Unidade Orçamentária", false},
            {"CODAUDESP", "Código TCE", true}};
}

} // namespace

BudgetUnitRelationship::BudgetUnitRelationship(db::EditableTable table)
    : TableRelationship(std::move(table), unitColumns()) {}

BudgetUnitRelationship BudgetUnitRelationship::load(db::Connection& connection,
                                                    std::string_view fiscalYear) {
    return BudgetUnitRelationship(
        db::EditableTable::load(connection, kUnitsInUseQuery, {firstDayOfYear(fiscalYear)},
                                {"TABUNIDADE", {"PODER", "ORGAO", "UNIDADE"}, {"CODAUDESP"}}));
}

} // namespace tcerj::relations

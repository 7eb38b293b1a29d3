/*
 * Gives a contract or an agreement the budget classification of the commitment with the lowest
 * PKEMP tied to it. The constructor builds and prepares the statement once; find binds each key
 * and copies the nine returned columns into a BudgetClassification, and fill passes them on to a
 * record. A NULL key or an unmatched key leaves every member empty.
 */
#include "sigfis/writers/budget_classification.h"

#include "db/result_set.h"

namespace tcerj::sigfis {
namespace {

// Only the WHERE column differs between contracts and agreements. The key is bound to the single
// ?, and FIRST 1 with ORDER BY C.PKEMP keeps one commitment when several exist.
std::string lookupSql(BudgetClassificationLookup::By by) {
    return std::string(R"sql(
        SELECT FIRST 1
          (D.PODER||D.ORGAO) AS ORGAO,
          COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS cd_UnidadeOrcamentaria,
          D.PROGRAMA, D.PROJATIV, D.CATEC, D.FONCODIGO, D.FUNCAO, D.SUBFUNCAO,
          case
            when TP.TIPO IN('1','2','3') then TP.TIPO
            else '3'
          end as TIPO_PROJATIV
        FROM DESPES C
          INNER JOIN DESDIS D ON D.FICHA = C.FICHA
          INNER JOIN TABUNIDADE U ON U.CODLO = D.CODLO
          INNER JOIN TABPROJATIV TP ON TP.PROJATIV = D.PROJATIV
        WHERE
    )sql") +
           (by == BudgetClassificationLookup::By::Contract ? "C.CONTRATO = ? "
                                                           : "C.CONVENIO = ? ") +
           "ORDER BY C.PKEMP";
}

} // namespace

void BudgetClassification::fill(Record& record) const {
    record.set("ORGAO", ORGAO)
        .set("cd_UnidadeOrcamentaria", cd_UnidadeOrcamentaria)
        .set("PROGRAMA", PROGRAMA)
        .set("PROJATIV", PROJATIV)
        .set("CATEC", CATEC)
        .set("FONCODIGO", FONCODIGO)
        .set("FUNCAO", FUNCAO)
        .set("SUBFUNCAO", SUBFUNCAO)
        .set("TIPO_PROJATIV", TIPO_PROJATIV);
}

BudgetClassificationLookup::BudgetClassificationLookup(WriterContext& frame, By by)
    : lookup_(frame, lookupSql(by)) {}

BudgetClassification BudgetClassificationLookup::find(const db::Param& key) {
    BudgetClassification c;
    // A NULL key returns at once, without running the statement.
    if (key.isNull())
        return c;
    // With no matching commitment, next() is false and the members stay empty.
    auto found = lookup_.rows({key});
    if (found.next()) {
        c.ORGAO = found.text("ORGAO");
        c.cd_UnidadeOrcamentaria = found.text("cd_UnidadeOrcamentaria");
        c.PROGRAMA = found.text("PROGRAMA");
        c.PROJATIV = found.text("PROJATIV");
        c.CATEC = found.text("CATEC");
        c.FONCODIGO = found.text("FONCODIGO");
        c.FUNCAO = found.text("FUNCAO");
        c.SUBFUNCAO = found.text("SUBFUNCAO");
        c.TIPO_PROJATIV = found.text("TIPO_PROJATIV");
    }
    return c;
}

} // namespace tcerj::sigfis

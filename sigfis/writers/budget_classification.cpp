#include "sigfis/writers/budget_classification.h"

#include "db/result_set.h"

namespace tcerj::sigfis {
namespace {

std::string lookupSql(BudgetClassificationLookup::By by) {
    return std::string("SELECT FIRST 1 "
                       "  (D.PODER||D.ORGAO) AS ORGAO, "
                       "  COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) "
                       "AS cd_UnidadeOrcamentaria, "
                       "  D.PROGRAMA, D.PROJATIV, D.CATEC, D.FONCODIGO, D.FUNCAO, D.SUBFUNCAO, "
                       "  case "
                       "    when TP.TIPO IN('1','2','3') then TP.TIPO "
                       "    else '3' "
                       "  end as TIPO_PROJATIV "
                       "FROM DESPES C "
                       "  INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
                       "  INNER JOIN TABUNIDADE U ON U.CODLO = D.CODLO "
                       "  INNER JOIN TABPROJATIV TP ON TP.PROJATIV = D.PROJATIV "
                       "WHERE ") +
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
    if (key.isNull())
        return c;
    auto rs = lookup_.rows({key});
    if (rs.next()) {
        c.ORGAO = rs.text("ORGAO");
        c.cd_UnidadeOrcamentaria = rs.text("cd_UnidadeOrcamentaria");
        c.PROGRAMA = rs.text("PROGRAMA");
        c.PROJATIV = rs.text("PROJATIV");
        c.CATEC = rs.text("CATEC");
        c.FONCODIGO = rs.text("FONCODIGO");
        c.FUNCAO = rs.text("FUNCAO");
        c.SUBFUNCAO = rs.text("SUBFUNCAO");
        c.TIPO_PROJATIV = rs.text("TIPO_PROJATIV");
    }
    return c;
}

} // namespace tcerj::sigfis

#include "relations/unit_problem_report.h"

#include "db/connection.h"
#include "db/result_set.h"
#include "relations/fiscal_year.h"
#include "report/problem_list_report.h"

#include <algorithm>

namespace tcerj::relations {

namespace {

// Units of the register with no code are left out of the comparison: a NULL among them
// would make NOT IN false for every commitment and hide every problem.
constexpr const char* kUnitProblemsQuery = R"sql(
    SELECT DISTINCT
      D.EMPRESA,
      CAST('EMPENHO' AS VARCHAR(60)) AS TIPO,
      CAST(P.NEMPG AS VARCHAR(30)) AS CHAVE,
      CAST(P.CODLO_ANT AS VARCHAR(30)) AS VALOR,
      CAST('CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL' AS VARCHAR(250))
        AS ERRO,
      CAST('ALTERE O EMPENHO DE RESTOS A PAGAR INFORMANDO UMA UNIDADE EXISTENTE' AS VARCHAR(250))
        AS SOLUCAO
    FROM CALCULA_APAGAR(?) C
      INNER JOIN DESDIS D ON D.FICHA = C.FICHA
      INNER JOIN DESPES P ON P.PKEMP = C.PKEMP
    WHERE P.CODLO_ANT NOT IN (SELECT T.CODLO FROM TABUNIDADE T WHERE T.CODLO IS NOT NULL)
    ORDER BY 1, 2, 3, 4
)sql";

// A record is one commitment of one entity naming one unit: the same number in two
// entities, or naming two units, is two records.
constexpr const char* kRecordField = "REGISTRO";

} // namespace

std::vector<UnitProblem> unitProblems(db::Connection& connection, std::string_view fiscalYear) {
    std::vector<UnitProblem> problems;
    auto rs = connection.query(kUnitProblemsQuery, {firstDayOfYear(fiscalYear)});
    while (rs.next())
        problems.push_back({rs.textTrimmed(0).value_or(""), rs.textTrimmed(1).value_or(""),
                            rs.textTrimmed(2).value_or(""), rs.textTrimmed(3).value_or(""),
                            rs.textTrimmed(4).value_or(""), rs.textTrimmed(5).value_or("")});
    return problems;
}

report::Report unitProblemReport(const report::MunicipalityHeader& header,
                                 const std::string& exercicio) {
    return report::problemListReport(header, exercicio,
                                     {"RELAÇÃO DE PROBLEMAS ENCONTRADOS",
                                      kRecordField,
                                      {{"ID:", "CHAVE"}, {"CAMPO:", "VALOR", 18}}});
}

report::Table unitProblemTable(const std::vector<UnitProblem>& problems) {
    // Each TIPO once, in the order it first appears; the rows keep their order within it.
    std::vector<std::string> tipos;
    for (const auto& p : problems)
        if (std::find(tipos.begin(), tipos.end(), p.tipo) == tipos.end())
            tipos.push_back(p.tipo);

    report::Table table({"TIPO", kRecordField, "EMPRESA", "CHAVE", "VALOR", "ERRO", "SOLUCAO"});
    for (const auto& tipo : tipos)
        for (const auto& p : problems)
            if (p.tipo == tipo)
                table.addRow({p.tipo, p.empresa + '\x1f' + p.chave + '\x1f' + p.valor, p.empresa,
                              p.chave, p.valor, p.erro, p.solucao});
    return table;
}

} // namespace tcerj::relations

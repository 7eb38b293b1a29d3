// Dotacao.txt: the initial budget allocations, per allocation line.
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& dotacaoLayout() {
    // The widths add up to the declared 72 (4+8+4+4+1+4+4+2+4+4+16+1+6+6+4). The static is built
    // on the first call, and both the file and the catalog entry point at this one layout.
    static const FileLayout layout("Dotacao.txt", 72,
                                   {
                                       digits("UNIDADE", 4),
                                       digits("CATEC", 8),
                                       digits("cd_UnidadeOrcamentaria", 4),
                                       text("ANO", 4),
                                       text("TIPO", 1),
                                       digits("PROJATIV", 4),
                                       digits("FONCODIGO", 4),
                                       digits("FUNCAO", 2),
                                       digits("SUBFUNCAO", 4),
                                       digits("PROGRAMA", 4),
                                       amount("DOTAC", 16),
                                       constant("1", 1),
                                       constant("000000", 6),
                                       constant("000000", 6),
                                       digits("ORGAO", 4),
                                   });
    return layout;
}

// January sends every allocation created up to the end of the month, and those without a
// creation date (the budget as approved); later months only those created in the month.
SqlQuery dotacaoQuery(WriterContext& frame) {
    SqlQuery q;
    // The entity fills the `A.EMPRESA = ?` placeholder, which comes before the period filter in
    // the text. Parameters must be pushed in the order their placeholders appear.
    q.params.emplace_back(frame.entity());
    // January is found by comparing literals. For fiscal year Y, the period start must render as
    // '01.01.Y'. A period starting on 1 January of another year takes the later-month branch.
    const bool january =
        WriterContext::sqlDateLiteral(frame.periodStart()) == "'01.01." + frame.fiscalYear() + "'";
    std::string periodFilter;
    if (january) {
        // There is one placeholder here, so only the period end is pushed. Rows with a null
        // DT_INSERIR pass whatever the period is.
        periodFilter = " AND ((A.DT_INSERIR <= ?) OR (A.DT_INSERIR IS NULL)) ";
        q.params.emplace_back(frame.periodEnd());
    } else {
        // Two placeholders, filled by start and end in that order.
        periodFilter = " AND (A.DT_INSERIR >= ? AND A.DT_INSERIR <= ?)";
        q.params.emplace_back(frame.periodStart());
        q.params.emplace_back(frame.periodEnd());
    }
    // TIPO values other than '1', '2' or '3' become '3'. The unit falls back to the first four
    // characters of CODLO when CODAUDESP is null. DOTAC sums every row that shares the grouped
    // columns. The period filter is spliced in after `A.EXTRA = 'N'` and before GROUP BY, so it
    // must start with AND.
    q.sql = R"sql(
        SELECT
          A.EMPRESA,
          A.CATEC,
          A.CODLO,
          A.PROJATIV,
          case
            when TP.TIPO IN('1','2','3') then TP.TIPO
            else '3'
          end as TIPO,
          A.FONCODIGO,
          A.FUNCAO,
          A.SUBFUNCAO,
          A.PROGRAMA,
          (A.PODER||A.ORGAO) AS ORGAO,
          COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS cd_UnidadeOrcamentaria,
          SUM(A.DOTAC) AS DOTAC
        FROM
          DESDIS A
          INNER JOIN TABUNIDADE U  ON U.CODLO = A.CODLO
          inner join tabprojativ tp on tp.projativ = a.projativ
        WHERE
          A.EMPRESA = ?
          AND A.EXTRA = 'N'
    )sql" + periodFilter +
            R"sql(GROUP BY
                    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                    COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4))
            )sql";
    return q;
}

// Only UNIDADE and ANO are set here. ANO comes from the period's year, not from the row. Returning
// true keeps the record.
bool dotacaoRow(WriterContext& frame, db::ResultSet& /*row*/, Record& record) {
    record.set("UNIDADE", frame.unitCode()).set("ANO", std::to_string(frame.periodYear()));
    return true;
}

const SigfisFile& dotacaoFile() {
    // No preparation step is needed, so the third member is left empty.
    static const SigfisFile file{&dotacaoLayout(), dotacaoQuery, {}, dotacaoRow};
    return file;
}

void writeDotacao(WriterContext& frame) {
    writeSigfisFile(frame, dotacaoFile());
}

} // namespace

const CatalogEntry& dotacaoEntry() {
    // The menu label and the shared layout are listed, with writeDotacao as the action.
    static const CatalogEntry entry{"Dotacao.txt", "09. Orçamento/Dotação Orçamentária",
                                    Listing::Selectable, &dotacaoLayout(), writeDotacao};
    return entry;
}

} // namespace tcerj::sigfis

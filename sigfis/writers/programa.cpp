// Programa.txt: the budget's programmes with their budgeted totals.
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& programaLayout() {
    static const FileLayout layout("Programa.txt", 200,
                                   {digits("PROGRAMA", 4), constant("0", 1), constant("0", 1),
                                    clean("NOME", 50), digits("UNIDADE", 4), digits("ANO", 4),
                                    blank(120), amount("VALOR", 16)});
    return layout;
}

// The budget (DESORC) and the allocations (DESDIS) totalled by programme; the UNION drops
// only identical rows, so a programme whose two totals differ has two records. Sorted, so
// that the same data always gives the same file.
SqlQuery programaQuery(WriterContext& frame) {
    const long long entity = frame.entity();
    return {R"sql(
        SELECT
          A.PROGRAMA, A.NOME, SUM(COALESCE(B.DOTAC,0)) AS VALOR
        FROM
          TABPROGRAMA A
          INNER JOIN DESORC B ON A.PROGRAMA = B.PROGRAMA
        WHERE
          B.EMPRESA = ? OR B.EMPRESA IS NULL
        GROUP BY A.PROGRAMA, A.NOME

        UNION

        SELECT
          A.PROGRAMA, A.NOME, SUM(B.DOTAC) AS VALOR
        FROM
          TABPROGRAMA A
          INNER JOIN DESDIS B ON A.PROGRAMA = B.PROGRAMA
        WHERE
          B.EMPRESA = ? OR B.EMPRESA IS NULL
        GROUP BY  A.PROGRAMA, A.NOME
        ORDER BY 1, 2, 3
    )sql",
            {entity, entity}};
}

bool programaRow(WriterContext& frame, db::ResultSet& /*row*/, Record& record) {
    record.set("UNIDADE", frame.unitCode()).set("ANO", std::to_string(frame.periodYear()));
    return true;
}

const SigfisFile& programaFile() {
    static const SigfisFile file{&programaLayout(), programaQuery, {}, programaRow};
    return file;
}

void writePrograma(WriterContext& frame) {
    writeSigfisFile(frame, programaFile());
}

} // namespace

const CatalogEntry& programaEntry() {
    static const CatalogEntry entry{"Programa.txt", "03. Orçamento/Programa", Listing::Selectable,
                                    &programaLayout(), writePrograma};
    return entry;
}

} // namespace tcerj::sigfis

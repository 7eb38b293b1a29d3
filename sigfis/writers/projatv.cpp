// ProjAtv.txt: the projects and activities of the budget, and those of allocations
// without a budgeted amount.
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& projAtvLayout() {
    static const FileLayout layout(
        "ProjAtv.txt", 644,
        {digits("ANO", 4), digits("UNIDADE", 4), digits("TIPOATIV", 1), digits("PROJATIV", 4),
         clean("NOME", 255), blank(120), constant("000000", 6), digits("FUNCAO", 2),
         digits("SUBFUNCAO", 4), digits("PROGRAMA", 4), blank(120), blank(120)});
    return layout;
}

// Local kinds 3 and 4 are the court's kind 3; any other kind leaves the field blank.
// The entity condition of the allocations' branch is bracketed: without the brackets the
// AND bound only to lines without entity, and the entity's extra-budgetary lines and
// lines with an allocation were sent as well.
// Sorted, so that the same data always gives the same file.
SqlQuery projAtvQuery(WriterContext& frame) {
    const long long entity = frame.entity();
    return {R"sql(
        SELECT
          CASE
            WHEN A.TIPO  = '1' THEN '1'
            WHEN A.TIPO = '2' THEN '2'
            WHEN A.TIPO IN ('3', '4') THEN '3'
          END AS TIPOATIV,
          A.PROJATIV, A.NOME, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA
        FROM
          TABPROJATIV A
          INNER JOIN DESORC B ON B.PROJATIV = A.PROJATIV
        WHERE
          B.EMPRESA = ? OR B.EMPRESA IS NULL

        UNION

        SELECT
          CASE
            WHEN A.TIPO  = '1' THEN '1'
            WHEN A.TIPO = '2' THEN '2'
            WHEN A.TIPO IN ('3', '4') THEN '3'
          END AS TIPOATIV,
          A.PROJATIV, A.NOME, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA
        FROM
          TABPROJATIV A
          INNER JOIN DESDIS B ON B.PROJATIV = A.PROJATIV
        WHERE
          (B.EMPRESA = ? OR B.EMPRESA IS NULL)
          AND B.DOTAC = 0  AND B.EXTRA = 'N'
        GROUP BY A.PROJATIV, A.NOME, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA,
          CASE
            WHEN A.TIPO  = '1' THEN '1'
            WHEN A.TIPO = '2' THEN '2'
            WHEN A.TIPO IN ('3', '4') THEN '3'
          END
        ORDER BY 1, 2, 3, 4, 5, 6
    )sql",
            {entity, entity}};
}

bool projAtvRow(WriterContext& frame, db::ResultSet& /*row*/, Record& record) {
    record.set("ANO", std::to_string(frame.periodYear())).set("UNIDADE", frame.unitCode());
    return true;
}

const SigfisFile& projAtvFile() {
    static const SigfisFile file{&projAtvLayout(), projAtvQuery, {}, projAtvRow};
    return file;
}

void writeProjAtv(WriterContext& frame) {
    writeSigfisFile(frame, projAtvFile());
}

} // namespace

const CatalogEntry& projAtvEntry() {
    static const CatalogEntry entry{"ProjAtv.txt", "04. Orçamento/Projeto-Atividade",
                                    Listing::Selectable, &projAtvLayout(), writeProjAtv};
    return entry;
}

} // namespace tcerj::sigfis

// FolhaPgt.txt: the month's payments of personnel expense (items beginning "3.1").
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/payment_common.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

// The static layout is built on the first call and then shared by folhaPgtFile and folhaPgtEntry.
// Field order here is the order of the columns on each output line, and each field is named after
// a query column or a field that folhaPgtRow sets.
const FileLayout& folhaPgtLayout() {
    static const FileLayout layout("FolhaPgt.txt", 192,
                                   {
                                       digits("UNIDADE", 4),
                                       digits("cd_UnidadeOrcamentaria", 4),
                                       digits("NEMPG", 10),
                                       date("DTPAG"),
                                       digits("ANO", 4),
                                       digits("MES", 2),
                                       digits("ANO_EMPENHO", 4),
                                       text("PRODU", 120),
                                       amount("VAPAG", 16),
                                       digits("COMPETENCIA", 6),
                                       digits("ORGAO", 4),
                                       constant(payment::kTrailingZero, 10),
                                   });
    return layout;
}

// Sorted by commitment; payments of one commitment then by date and sub-commitment, and the
// remaining columns, so the same data gives the same file.
SqlQuery folhaPgtQuery(WriterContext& frame) {
    // The text is added only when the context checks CNPJ. It goes after the fixed WHERE
    // conditions and before ORDER BY, and it binds no placeholder, so the three parameters still
    // line up.
    const std::string cnpjFilter =
        frame.checksCnpj() ? " And (Not F.INSMF Is NULL Or F.INSMF <> '') " : "";
    // The placeholders take, in order, the entity, the period start and the period end. Rows must
    // have a positive paid value, EXTRA = 'N' and a category starting "3.1". ANO is the
    // commitment's year and COMP/MES come from the payment date. ORDER BY positions 5, 2, 12, 9,
    // 1, 11, 8 stand for ANO, cd_UnidadeOrcamentaria, ORGAO, VAPAG, EMPRESA, TPEM and PRODU.
    return {R"sql(
        SELECT
          B.EMPRESA,
          COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS cd_UnidadeOrcamentaria,
          A.NEMPG,
          A.DTPAG,
          EXTRACT(YEAR FROM D.DATAE) AS ANO,
          EXTRACT(YEAR FROM A.DTPAG) AS COMP,
          EXTRACT(MONTH FROM A.DTPAG) AS MES,
          CAST(SUBSTRING(D.PRODU FROM 1 FOR 120) AS VARCHAR(120)) AS PRODU,
          A.VAPAG,
          A.NUMSUB,
          A.TPEM,
          (B.PODER||B.ORGAO) AS ORGAO
        FROM
          VIEWVAPAG A
          INNER JOIN DESPES D ON D.PKEMP = A.PKEMP
          INNER JOIN DESDIS B ON B.FICHA = A.FICHA
          INNER JOIN DESFOR F ON F.CODIF = A.CODIF
          INNER JOIN TABUNIDADE U ON U.CODLO = B.CODLO
        WHERE
          (B.EMPRESA = ? OR B.EMPRESA IS NULL)
          AND (A.VAPAG > 0 AND B.EXTRA = 'N')
          AND (A.DTPAG >= ? AND A.DTPAG <= ?)
          AND (SUBSTRING(D.CATEC FROM 1 FOR 3) = '3.1')
    )sql" + cnpjFilter +
                R"sql(
        ORDER BY A.NEMPG, A.DTPAG, A.NUMSUB, 5, 2, 12, 9, 1, 11, 8
    )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

// ANO_EMPENHO receives the commitment year read as ANO. COMPETENCIA combines the payment's year
// (COMP) and month (MES) instead of the commitment's. PRODU is cleaned and cut to the 120
// characters of its field.
bool folhaPgtRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    record.set("UNIDADE", frame.unitCode())
        .set("ANO_EMPENHO", row.text("ANO"))
        .set("PRODU", payment::cleanedFirst(row.text("PRODU").value_or(""), 120))
        .set("COMPETENCIA", yearMonth(row, "COMP", "MES"));
    // This returns true for every row.
    return true;
}

const SigfisFile& folhaPgtFile() {
    // Holds the layout, the query and the row function; the third slot is left empty, so no step
    // runs before the rows.
    static const SigfisFile file{&folhaPgtLayout(), folhaPgtQuery, {}, folhaPgtRow};
    return file;
}

void writeFolhaPgt(WriterContext& frame) {
    writeSigfisFile(frame, folhaPgtFile());
}

} // namespace

const CatalogEntry& folhaPgtEntry() {
    // The catalog entry points at the same layout object the writer uses, and its writer is
    // writeFolhaPgt.
    static const CatalogEntry entry{
        "FolhaPgt.txt", "20. Informes/exec. orçamentária/Empenhos/Pagamentos/Folhas Pagamento",
        Listing::Selectable, &folhaPgtLayout(), writeFolhaPgt};
    return entry;
}

} // namespace tcerj::sigfis

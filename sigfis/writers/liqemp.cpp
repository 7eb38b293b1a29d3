// LiqEmp.txt: the month's liquidations, totalled per commitment and liquidation date (an
// annulled liquidation counts negative).
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/execution_fields.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& liqEmpLayout() {
    // ZERO is a ten-digit field that liqEmpRow sets to "0"; MES takes six digits.
    static const FileLayout layout("LiqEmp.txt", 66,
                                   {
                                       digits("cd_UnidadeOrcamentaria", 4),
                                       digits("NEMPG", 10),
                                       digits("UNIDADE", 4),
                                       date("DATAE"),
                                       amount("VADEM", 16),
                                       digits("ANO", 4),
                                       digits("MES", 6),
                                       digits("ORGAO", 4),
                                       digits("ZERO", 10),
                                   });
    return layout;
}

// Sorted by commitment and date, so that the same data always gives the same file.
SqlQuery liqEmpQuery(WriterContext& frame) {
    // Only the three fixed parameters are bound, so the text extraFilter returns must carry no
    // placeholder. It goes between the WHERE conditions and GROUP BY.
    const std::string procurementFilter = extraFilter(frame);
    // GROUP BY repeats the COALESCE expression instead of using its alias, and groups PODER and
    // ORGAO separately while the query selects their concatenation. ANO and MES derive from the
    // grouped DATAE. ORDER BY 2, 3, 1, 4, 5 is NEMPG, DATAE, unit, EMPRESA, ORGAO.
    return {R"sql(
        SELECT
          COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS cd_UnidadeOrcamentaria,
          DESPES.NEMPG,
          A.DATAE,
          B.EMPRESA,
          (B.PODER||B.ORGAO) AS ORGAO,
          EXTRACT(YEAR FROM A.DATAE) AS ANO,
          EXTRACT(MONTH FROM A.DATAE) AS MES,
          SUM(A.VADEM) AS VADEM
        FROM
          VIEWLIQ A
          INNER JOIN DESPES       ON DESPES.PKEMP =A.PKEMP
          INNER JOIN DESDIS B     ON B.FICHA      = DESPES.FICHA
          INNER JOIN DESFOR C     ON C.CODIF      = DESPES.CODIF
          INNER JOIN TABUNIDADE U ON U.CODLO      = B.CODLO
        WHERE
          (B.EMPRESA = ? OR B.EMPRESA IS NULL)
          AND (A.DATAE >= ? AND A.DATAE <= ?)
          AND B.EXTRA = 'N'
    )sql" + procurementFilter +
                R"sql(GROUP BY
                      COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)),
                      DESPES.NEMPG, B.EMPRESA, B.PODER, B.ORGAO, A.DATAE
                    ORDER BY 2, 3, 1, 4, 5
                )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

bool liqEmpRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    // Only UNIDADE, MES and ZERO are set here, and ZERO is the same "0" on every row.
    record.set("UNIDADE", frame.unitCode()).set("MES", yearMonth(row)).set("ZERO", "0");
    return true;
}

const SigfisFile& liqEmpFile() {
    static const SigfisFile file{&liqEmpLayout(), liqEmpQuery, {}, liqEmpRow};
    return file;
}

void writeLiqEmp(WriterContext& frame) {
    writeSigfisFile(frame, liqEmpFile());
}

} // namespace

const CatalogEntry& liqEmpEntry() {
    // Besides the name, menu path, listing, layout and writer, this entry carries a final value of
    // 2.
    static const CatalogEntry entry{
        "LiqEmp.txt",        "16. Informes/exec. orçamentária/Empenhos/Liquidações",
        Listing::Selectable, &liqEmpLayout(),
        writeLiqEmp,         2};
    return entry;
}

} // namespace tcerj::sigfis

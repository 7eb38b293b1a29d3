// EstorEmp.txt: the month's reversals of commitments (negative DESPES rows pointing at the
// commitment they reverse), written as positive amounts.
#include "common/date_routines.h"
#include "common/field_fill.h"
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/execution_fields.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& estorEmpLayout() {
    // TIPO, FLAG and similar single-character fields hold "1" or "2". NUMEST is 6 digits wide,
    // which the row check enforces.
    static const FileLayout layout("EstorEmp.txt", 193,
                                   {
                                       digits("UNIDADE", 4),
                                       digits("cd_UnidadeOrcamentaria", 4),
                                       digits("NEMPG", 10),
                                       digits("ANO", 4),
                                       digits("NUMEST", 6),
                                       date("DATAE"),
                                       text("PRODU", 120),
                                       amount("VALOR", 16),
                                       text("LIQUIDADO", 1),
                                       digits("MES", 6),
                                       digits("ORGAO", 4),
                                       digits("ZERO", 10),
                                   });
    return layout;
}

// Sorted by the reversal's key, so that the same data always gives the same file.
SqlQuery estorEmpQuery(WriterContext& frame) {
    // Here the filter comes before the date condition. It has no placeholders, so the parameter
    // order still matches.
    const std::string procurementFilter = extraFilter(frame);
    // NEMPG is fetched from the DESPES row whose PKEMP equals this row's PKEMPA, and it is null
    // when there is none. Only negative VADEM rows on non-extra lines are read. Rows without an
    // entity are included.
    return {R"sql(
        SELECT
          B.EMPRESA,
          COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS cd_UnidadeOrcamentaria,
          (SELECT DD.NEMPG FROM DESPES DD WHERE DD.PKEMP = A.PKEMPA) AS NEMPG,
          EXTRACT(YEAR FROM A.DATAE) ANO,
          A.PKEMP AS NUMEST,
          A.DATAE,
          CAST(Substring(A.PRODU from 1 for 120) as varchar(120)) as PRODU,
          A.VADEM,
          A.DTLIQ,
          EXTRACT(MONTH FROM A.DATAE) AS MES,
          (B.PODER||B.ORGAO) AS ORGAO
        FROM
          DESPES A
          INNER JOIN DESDIS B
            ON B.FICHA = A.FICHA
          INNER JOIN DESFOR C
            ON C.CODIF = A.CODIF
          INNER JOIN TABUNIDADE U ON U.CODLO = B.CODLO
        WHERE
          (B.EMPRESA = ? OR B.EMPRESA IS NULL)
          AND A.VADEM < 0 AND B.EXTRA = 'N'
    )sql" + procurementFilter +
                "  AND (A.DATAE >= ? AND A.DATAE <= ?) "
                "ORDER BY A.PKEMP",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

// NUMEST holds six digits: a longer key is not cut (two reversals would share a number),
// the reversal is logged and left out.
constexpr std::size_t kNumestDigits = 6;

bool estorEmpRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    // Digits are taken before the length test, so separators do not count. A key of 1234567 has 7
    // digits and is skipped.
    const std::string numest = digitsOnly(row.text("NUMEST").value_or(""));
    if (numest.size() > kNumestDigits) {
        frame.logError(26, numest,
                       "O NUMERO DO ESTORNO (CHAVE DO EMPENHO) NAO CABE NOS 6 DIGITOS DO CAMPO "
                       "NUMEST. CONSULTE O SUPORTE PARA RENUMERAR O ESTORNO",
                       "ESTORNO " + numest + " NAO ENVIADO: NUMERO COM MAIS DE 6 DIGITOS");
        // Returning false leaves the reversal out of the file after the error is logged.
        return false;
    }
    // VALOR is negated, so a VADEM of -150.00 is written as 150.00. A null VADEM stays null.
    const auto value = row.decimal("VADEM");
    // LIQUIDADO is "1" only when DTLIQ is present and passes isValidDate. Otherwise it is "2".
    const auto liquidated = row.date("DTLIQ");
    record.set("UNIDADE", frame.unitCode())
        .set("PRODU", padRight(120, cleanText(lineBreaksAsSpaces(row.text("PRODU").value_or("")))))
        .set("VALOR", value ? std::optional<Decimal>(-*value) : std::nullopt)
        .set("LIQUIDADO", liquidated && isValidDate(*liquidated) ? "1" : "2")
        .set("MES", yearMonth(row))
        .set("ZERO", "0");
    return true;
}

const SigfisFile& estorEmpFile() {
    // No preparation step is needed, so the third member is left empty.
    static const SigfisFile file{&estorEmpLayout(), estorEmpQuery, {}, estorEmpRow};
    return file;
}

void writeEstorEmp(WriterContext& frame) {
    writeSigfisFile(frame, estorEmpFile());
}

} // namespace

const CatalogEntry& estorEmpEntry() {
    // The entry holds the file name, the menu label and the shared layout, and names writeEstorEmp
    // as the writer.
    static const CatalogEntry entry{
        "EstorEmp.txt",      "15. Informes/exec. orçamentária/Empenhos/Estornos",
        Listing::Selectable, &estorEmpLayout(),
        writeEstorEmp,       5};
    return entry;
}

} // namespace tcerj::sigfis

// APrevRec.txt: the updates of the revenue forecast dated in the month, per court revenue
// item and day.
#include "common/text_filters.h"
#include "sigfis/writers/accounting_support.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

// The six widths add up to exactly 39, the declared length, so the record has no filler.
const FileLayout& aPrevRecLayout() {
    static const FileLayout layout("APrevRec.txt", 39,
                                   {
                                       digits("ANO", 4),
                                       digits("UNIDADE", 4),
                                       text("Cd_ItemReceita", 8),
                                       text("TIPO", 1),
                                       amount("VALOR", 16),
                                       digits("MES", 6),
                                   });
    return layout;
}

SqlQuery aPrevRecQuery(WriterContext& frame) {
    // Gives one row per launch day, company and first 10 characters of the court code, with VALOR
    // summed. Rows with a NULL company are kept. The order is by day, company and item.
    return {R"sql(
        SELECT
          A.DTLAN,
          B.EMPRESA,
          SUBSTRING(B.COD_TCE FROM 1 FOR 10) as Cd_ItemReceita,
          EXTRACT(YEAR FROM A.DTLAN) AS ANO,
          EXTRACT(MONTH FROM A.DTLAN) AS MES,
          Sum(A.VALOR) as Valor
        FROM
          RECALP A
          INNER JOIN RECDIS B ON A.FICHA = B.FICHA
        WHERE
          (B.EMPRESA = ?  OR B.EMPRESA IS NULL)
          AND A.DTLAN >= ?  AND A.DTLAN <= ?
        GROUP BY 1,2,3,4,5
        ORDER BY 1,2,3
    )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

bool aPrevRecRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    // TIPO is 1 only for a positive sum. A zero, negative or NULL sum gives 2. VALOR is passed on
    // exactly as read, sign and NULL included.
    const auto value = row.decimal("Valor");
    const bool raised = value && *value > Decimal{};
    // ANO is the period's year, while MES is built from each row's DTLAN year and month. The
    // query's 10-character cut happens before digitsOnly, so a dotted code such as 1.1.1.2.50.01
    // keeps only 111250, and an undotted code keeps its first 8 digits.
    record.set("ANO", std::to_string(frame.periodYear()))
        .set("UNIDADE", frame.unitCode())
        .set("Cd_ItemReceita", digitsOnly(row.text("Cd_ItemReceita").value_or("")).substr(0, 8))
        .set("TIPO", raised ? "1" : "2")
        .set("VALOR", value)
        .set("MES", yearMonth(row.text("ANO").value_or(""), row.text("MES").value_or("")));
    return true;
}

const SigfisFile& aPrevRecFile() {
    static const SigfisFile file{&aPrevRecLayout(), aPrevRecQuery, {}, aPrevRecRow};
    return file;
}

void writeAPrevRec(WriterContext& frame) {
    writeSigfisFile(frame, aPrevRecFile());
}

} // namespace

const CatalogEntry& aPrevRecEntry() {
    static const CatalogEntry entry{"APrevRec.txt",
                                    "11. Informes/exec. orçamentária/Atualizar Prev. Receita",
                                    Listing::Selectable, &aPrevRecLayout(), writeAPrevRec};
    return entry;
}

} // namespace tcerj::sigfis

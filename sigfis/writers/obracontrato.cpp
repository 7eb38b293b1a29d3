// ObraContrato.txt: the contracts of the works registered in the month. The court's list
// never offers it.
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"
#include "sigfis/writers/year_month.h"

namespace tcerj::sigfis {
namespace {

// MES holds six digits, the year and month produced by yearMonthWhenDated.
const FileLayout& obraContratoLayout() {
    static const FileLayout layout("ObraContrato.txt", 36,
                                   {
                                       digits("UNIDADE", 4),
                                       clean("NUMERO", 10),
                                       clean("CODIGO", 16),
                                       digits("MES", 6),
                                   });
    return layout;
}

// Sorted by works and contract, so that the same data always gives the same file.
SqlQuery obraContratoQuery(WriterContext& frame) {
    // The inner join leaves out works with no contract and gives one line per contract. ANO and
    // MES come from the works' date, not the contract's, and yearMonthWhenDated reads the row in
    // obraContratoRow.
    return {R"sql(
        SELECT
          A.EMPRESA, A.NUMERO, B.CODIGO,
          EXTRACT(YEAR FROM A.DATA) AS ANO, EXTRACT(MONTH FROM A.DATA) AS MES
        FROM
          CADOBRA A
          INNER JOIN CONTRATOS B ON B.NUMOBRA = A.NUMERO
        WHERE
          A.EMPRESA = ?
          AND A.DATA >= ? AND A.DATA <= ?
        ORDER BY A.NUMERO, B.CODIGO
    )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

// Only UNIDADE and MES are set here; the row is always written.
bool obraContratoRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    record.set("UNIDADE", frame.unitCode()).set("MES", yearMonthWhenDated(row));
    return true;
}

// No setup step is given.
const SigfisFile& obraContratoFile() {
    static const SigfisFile file{&obraContratoLayout(), obraContratoQuery, {}, obraContratoRow};
    return file;
}

void writeObraContrato(WriterContext& frame) {
    writeSigfisFile(frame, obraContratoFile());
}

} // namespace

// The entry shares the static layout with obraContratoFile.
const CatalogEntry& obraContratoEntry() {
    static const CatalogEntry entry{"ObraContrato.txt", "49. Informes/Mensais/Obra Contrato",
                                    Listing::Works, &obraContratoLayout(), writeObraContrato};
    return entry;
}

} // namespace tcerj::sigfis

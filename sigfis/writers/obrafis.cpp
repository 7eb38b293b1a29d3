// ObraFis.txt: the inspectors of the works registered in the month. The court's list never
// offers it.
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"
#include "sigfis/writers/year_month.h"

namespace tcerj::sigfis {
namespace {

// Sixteen blank positions sit between the works number and the inspector number.
const FileLayout& obraFisLayout() {
    static const FileLayout layout("ObraFis.txt", 62,
                                   {
                                       digits("UNIDADE", 4),
                                       clean("NUMERO", 10),
                                       blank(16),
                                       clean("NUMFISCAL", 10),
                                       digits("MES", 6),
                                       date("DTINI"),
                                       date("DTFIM"),
                                   });
    return layout;
}

// Sorted by works and inspector, so that the same data always gives the same file.
SqlQuery obraFisQuery(WriterContext& frame) {
    // A works with no inspector is left out by the inner join; each inspector gives one line. ANO
    // and MES come from the works' registration date.
    return {R"sql(
        SELECT
          A.EMPRESA, A.NUMERO, B.NUMFISCAL, B.DTINI, B.DTFIM,
          EXTRACT(YEAR FROM A.DATA) AS ANO, EXTRACT(MONTH FROM A.DATA) AS MES
        FROM
          CADOBRA A
          INNER JOIN CADOBRAFISCAL B ON B.NUMOBRA = A.NUMERO
        WHERE
          A.EMPRESA = ?
          AND A.DATA >= ? AND A.DATA <= ?
        ORDER BY A.NUMERO, B.NUMFISCAL
    )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

// Only UNIDADE and MES are set here, and every row is written.
bool obraFisRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    record.set("UNIDADE", frame.unitCode()).set("MES", yearMonthWhenDated(row));
    return true;
}

// No setup step is given.
const SigfisFile& obraFisFile() {
    static const SigfisFile file{&obraFisLayout(), obraFisQuery, {}, obraFisRow};
    return file;
}

void writeObraFis(WriterContext& frame) {
    writeSigfisFile(frame, obraFisFile());
}

} // namespace

// The entry shares the static layout with obraFisFile.
const CatalogEntry& obraFisEntry() {
    static const CatalogEntry entry{"ObraFis.txt", "40. Informes/Obras/Fiscais", Listing::Works,
                                    &obraFisLayout(), writeObraFis};
    return entry;
}

} // namespace tcerj::sigfis

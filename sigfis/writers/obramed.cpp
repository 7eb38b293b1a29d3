// ObraMed.txt: the measurements of the works registered in the month. The court's list
// never offers it.
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"
#include "sigfis/writers/year_month.h"

namespace tcerj::sigfis {
namespace {

// CPF is a text field of 11 positions, filled with the digits from obraMedRow.
const FileLayout& obraMedLayout() {
    static const FileLayout layout("ObraMed.txt", 229,
                                   {
                                       digits("UNIDADE", 4),
                                       clean("NUMERO", 10),
                                       clean("NUMMED", 10),
                                       digits("MES", 6),
                                       date("DTINI"),
                                       date("DTFIM"),
                                       date("DTMED"),
                                       amount("VALOR", 16),
                                       clean("NOTA", 20),
                                       date("DTNOTA"),
                                       clean("NUMFISCAL1", 10),
                                       clean("NUMFISCAL2", 10),
                                       text("CPF", 11),
                                       clean("NOME", 100),
                                   });
    return layout;
}

// Sorted by works and measurement, so that the same data always gives the same file.
SqlQuery obraMedQuery(WriterContext& frame) {
    // A works with no measurement is left out by the inner join; each measurement gives one line.
    // ANO and MES are taken from the works' date, not from the measurement dates.
    return {R"sql(
        SELECT
          A.EMPRESA, A.NUMERO, B.NUMMED,
          EXTRACT(YEAR FROM A.DATA) AS ANO, EXTRACT(MONTH FROM A.DATA) AS MES,
          B.DTINI, B.DTFIM, B.DTMED, B.VALOR, B.NOTA, B.DTNOTA, B.NUMFISCAL1,
          B.NUMFISCAL2, B.CPF, B.NOME
        FROM
          CADOBRA A
          INNER JOIN CADOBRAMEDICAO B ON B.NUMOBRA = A.NUMERO
        WHERE
          A.EMPRESA = ?
          AND A.DATA >= ? AND A.DATA <= ?
        ORDER BY A.NUMERO, B.NUMMED
    )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

// The CPF goes by its digits: one typed with dots must not be cut mid-way.
bool obraMedRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    // UNIDADE comes from the context. MES comes from the works' year and month.
    record.set("UNIDADE", frame.unitCode())
        .set("MES", yearMonthWhenDated(row))
        .set("CPF", digitsOnly(row.text("CPF").value_or("")));
    return true;
}

// No setup step is given.
const SigfisFile& obraMedFile() {
    static const SigfisFile file{&obraMedLayout(), obraMedQuery, {}, obraMedRow};
    return file;
}

void writeObraMed(WriterContext& frame) {
    writeSigfisFile(frame, obraMedFile());
}

} // namespace

// The entry shares the static layout with obraMedFile.
const CatalogEntry& obraMedEntry() {
    static const CatalogEntry entry{"ObraMed.txt", "41. Informes/medição de obras", Listing::Works,
                                    &obraMedLayout(), writeObraMed};
    return entry;
}

} // namespace tcerj::sigfis

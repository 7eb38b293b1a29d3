// ConvLict.txt: the suppliers tied to the items of procurements closed in the month.
#include "common/documents.h"
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/procurement_common.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

// Built once as a function-local static, shared by convLictEntry and convLictFile.
const FileLayout& convLictLayout() {
    static const FileLayout layout("ConvLict.txt", 119,
                                   {
                                       text("NUMLIC", 36),
                                       digits("UNIDADE", 4),
                                       digits("TIPO_PESSOA", 1),
                                       text("INSMF", 14),
                                       clean("NOME", 50),
                                       date("DTPUB"),
                                       digits("MES", 6),
                                   });
    return layout;
}

// The first publication is the earliest one, undated ones last. After the procurement and
// the supplier, the other columns order the rows, so that equal keys keep one order.
SqlQuery convLictQuery(WriterContext& frame) {
    // Parameters are pushed in the order their placeholders appear in the text. The entity comes
    // first, then whatever destinationFilter appends for the fragment it returns, then the period
    // start and end. Calling the filter after pushing the dates would bind the values to the wrong
    // placeholders. "c" is the centrocusto alias.
    SqlQuery q;
    q.params.emplace_back(frame.entity());
    const std::string destination = procurement::destinationFilter(frame, "c", q.params);
    q.params.emplace_back(frame.periodStart());
    q.params.emplace_back(frame.periodEnd());
    // Only procurements with an award date and a closing date in the period are read. ANO and MES,
    // however, come from DATAE, so MES can name another month. By position, 6, 7 and 4 in ORDER BY
    // are ANO, MES and DTPUB.
    q.sql = R"sql(
        SELECT DISTINCT
          CADLIC.PROCLIC AS NUMLIC,
          DESFOR.INSMF,
          DESFOR.NOME,
          (SELECT FIRST 1 P.dtpub FROM PUBLICLIC P WHERE P.NUMLIC = CADLIC.NUMLIC
            ORDER BY P.DTPUB NULLS LAST) AS DTPUB,
          DESDIS.EMPRESA,
          EXTRACT(YEAR FROM CADLIC.DATAE) AS ANO,
          EXTRACT(MONTH FROM CADLIC.DATAE) AS MES,
          DESFOR.CODIF
        FROM
          CADPRO
          INNER JOIN CADEST ON CADPRO.CADPRO = CADEST.CADPRO
          INNER JOIN DESFOR ON DESFOR.CODIF  = CADPRO.CODIF
          INNER JOIN CADLIC ON CADLIC.NUMLIC = CADPRO.NUMLIC
          LEFT  JOIN DESDIS ON DESDIS.FICHA  = CADPRO.FICHA
          INNER JOIN centrocusto C on C.codccusto = CADPRO.codccusto
        WHERE
          (C.EMPRESA = ? OR C.EMPRESA IS NULL)
    )sql" + destination +
            R"sql(
          AND (CADLIC.DTADJ IS NOT NULL)
          AND (CADLIC.DTENC >= ? AND CADLIC.DTENC <= ?)
        ORDER BY CADLIC.PROCLIC, DESFOR.CODIF, 6, 7, 4
    )sql";
    return q;
}

// An invalid supplier document logs error 19 keyed by the supplier's CODIF, and the row is still
// written, because the function always returns true. A null INSMF reaches the check as an empty
// string.
bool convLictRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    const std::string insmf = row.text("INSMF").value_or("");
    if (!isValidCpfCnpj(insmf)) {
        const std::string codif = row.text("CODIF").value_or("");
        frame.logError(19, codif, procurement::kSupplierSolution,
                       procurement::invalidDocumentError(codif), "INSMF");
    }
    record.set("UNIDADE", frame.unitCode())
        .set("TIPO_PESSOA", procurement::personKind(insmf))
        .set("INSMF", digitsOnly(insmf))
        .set("MES", yearMonth(row));
    return true;
}

const SigfisFile& convLictFile() {
    // No setup callback: the row handler needs nothing beyond the row and the frame.
    static const SigfisFile file{&convLictLayout(), convLictQuery, {}, convLictRow};
    return file;
}

void writeConvLict(WriterContext& frame) {
    writeSigfisFile(frame, convLictFile());
}

} // namespace

// Built once; it ties the menu path to this layout and writer.
const CatalogEntry& convLictEntry() {
    static const CatalogEntry entry{"ConvLict.txt", "02. Informes/Licitações/Convidados",
                                    Listing::Selectable, &convLictLayout(), writeConvLict};
    return entry;
}

} // namespace tcerj::sigfis

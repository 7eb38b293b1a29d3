// CpartLic.txt: the certificates of the participants of procurements closed in the month.
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/procurement_common.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

// Built once as a function-local static, shared by cpartLicEntry and cpartLicFile.
const FileLayout& cpartLicLayout() {
    static const FileLayout layout("CpartLic.txt", 150,
                                   {
                                       text("NUMLIC", 36),
                                       digits("UNIDADE", 4),
                                       text("INSMF", 14),
                                       text("CODCERT", 2),
                                       date("DATAEMI"),
                                       text("NUMCERT", 36),
                                       date("DATAVALID"),
                                       digits("MES", 6),
                                       text("DESCRICAO", 36),
                                   });
    return layout;
}

// By procurement, supplier, certificate kind and issue date, then the other columns, so that
// equal keys keep one order.
SqlQuery cpartLicQuery(WriterContext& frame) {
    // Binding follows the text order: the entity, then destinationFilter's values for alias "F",
    // then the period start and end.
    SqlQuery q;
    q.params.emplace_back(frame.entity());
    const std::string destination = procurement::destinationFilter(frame, "F", q.params);
    q.params.emplace_back(frame.periodStart());
    q.params.emplace_back(frame.periodEnd());
    // Unlike ConvLict and Cotacao, the entity must match exactly, so a null EMPRESA is not kept.
    // No award date is required either, only a closing date in the period. The CADPRO join repeats
    // each certificate once per matching CADPRO row, and DISTINCT folds those copies into one. By
    // position, 2 and 5 to 9 in ORDER BY are INSMF, NUMCERT, DATAVALID, DESCRICAO, ANO and MES.
    q.sql = R"sql(
        SELECT DISTINCT
          B.PROCLIC AS NUMLIC,
          C.INSMF,
          D.tipocert_tce AS CODCERT,
          D.dataemicrc AS DATAEMI,
          D.DOCNUMCRC AS NUMCERT,
          D.datafim AS DATAVALID,
          D.DESCCERTIDAO AS DESCRICAO,
          EXTRACT(YEAR FROM B.DATAE) AS ANO,
          EXTRACT(MONTH FROM B.DATAE) AS MES
        FROM
          PROLIC A
          INNER JOIN CADLIC B ON B.NUMLIC = A.NUMLIC
          INNER JOIN DESFOR C ON C.CODIF = A.CODIF
          INNER JOIN DESFORCRC D ON D.CODIF = C.CODIF
          INNER JOIN CADPRO E ON E.NUMLIC = B.NUMLIC
          INNER JOIN CENTROCUSTO F ON F.CODCCUSTO = E.CODCCUSTO
        WHERE
          (B.DTENC IS NOT NULL)
          AND F.EMPRESA = ?
    )sql" + destination +
            R"sql(
          AND (B.DTENC >= ?  AND B.DTENC <= ?)
        ORDER BY
          B.PROCLIC, C.CODIF, D.tipocert_tce, D.dataemicrc, 2, 5, 6, 7, 8, 9
    )sql";
    return q;
}

bool cpartLicRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    // Only UNIDADE, INSMF and MES are set here; the other field names match the query's aliases.
    // MES comes from DATAE, not from the closing date the query filters on. Every row is accepted.
    record.set("UNIDADE", frame.unitCode())
        .set("INSMF", digitsOnly(row.text("INSMF").value_or("")))
        .set("MES", yearMonth(row));
    return true;
}

const SigfisFile& cpartLicFile() {
    // No setup callback; the row handler keeps no state between rows.
    static const SigfisFile file{&cpartLicLayout(), cpartLicQuery, {}, cpartLicRow};
    return file;
}

void writeCpartLic(WriterContext& frame) {
    writeSigfisFile(frame, cpartLicFile());
}

} // namespace

// Built once; it ties the menu path to this layout and writer.
const CatalogEntry& cpartLicEntry() {
    static const CatalogEntry entry{"CpartLic.txt",
                                    "06. Informes/Licitações/Participantes/Certidões",
                                    Listing::Selectable, &cpartLicLayout(), writeCpartLic};
    return entry;
}

} // namespace tcerj::sigfis

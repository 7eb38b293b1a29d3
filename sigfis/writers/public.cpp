// PubLic.txt: the publications of procurements dated in the month, numbered in file order.
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/procurement_common.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& pubLicLayout() {
    static const FileLayout layout("PubLic.txt", 110,
                                   {
                                       text("NUMLIC", 36),
                                       digits("UNIDADE", 4),
                                       date("DTPUB"),
                                       digits("SEQUENCIA", 6),
                                       clean("TIPOPUBL", 50),
                                       digits("MES", 6),
                                   });
    return layout;
}

// The running number follows the rows, so they have a fixed order: by procurement number,
// then publication date, then vehicle (every column the record takes from the row).
SqlQuery pubLicQuery(WriterContext& frame) {
    SqlQuery q;
    q.params.emplace_back(frame.entity());
    const std::string destination = procurement::destinationFilter(frame, "C", q.params);
    q.params.emplace_back(frame.periodStart());
    q.params.emplace_back(frame.periodEnd());
    q.sql = R"sql(
        SELECT DISTINCT
          A.PROCLIC AS NUMLIC, P.DTPUB, P.TIPOPUBL,
          EXTRACT(YEAR FROM P.DTPUB) AS ANO, EXTRACT(MONTH FROM P.DTPUB) AS MES
        FROM
          PUBLICLIC P
          INNER JOIN CADLIC A ON A.numlic = P.numlic
          INNER JOIN CADPRO B on B.numlic = A.numlic
          INNER JOIN centrocusto C on C.codccusto = B.codccusto
        WHERE
          (P.DTPUB IS NOT NULL)
          AND C.empresa = ?
    )sql" + destination +
            R"sql(
          AND (P.DTPUB >= ? AND P.DTPUB <= ?)
        ORDER BY A.PROCLIC, P.DTPUB, P.TIPOPUBL
    )sql";
    return q;
}

void writePubLic(WriterContext& frame) {
    int sequence = 0; // 1, 2, 3 ... over the records of this file
    const SigfisFile file{&pubLicLayout(),
                          pubLicQuery,
                          {},
                          [&sequence](WriterContext& f, db::ResultSet& row, Record& record) {
                              record.set("UNIDADE", f.unitCode())
                                  .set("SEQUENCIA", std::to_string(++sequence))
                                  .set("MES", yearMonth(row));
                              return true;
                          }};
    writeSigfisFile(frame, file);
}

} // namespace

const CatalogEntry& pubLicEntry() {
    static const CatalogEntry entry{"PubLic.txt", "03. Informes/Licitações/Publicações",
                                    Listing::Selectable, &pubLicLayout(), writePubLic};
    return entry;
}

} // namespace tcerj::sigfis

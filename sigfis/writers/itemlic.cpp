// ItemLic.txt: the items of procurements closed in the month; for a procurement judged
// globally, its final lots instead.
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/procurement_common.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& itemLicLayout() {
    // Eight fields; ITEM takes the item in one branch and the final lot number in the other.
    static const FileLayout layout("ItemLic.txt", 139,
                                   {
                                       digits("UNIDADE", 4),
                                       text("NUMLIC", 36),
                                       digits("ITEM", 6),
                                       clean("DISC1", 60),
                                       date("DTENC"),
                                       amount("QUAN1", 16),
                                       digits("MES", 6),
                                       clean("UNID1", 3),
                                   });
    return layout;
}

// Both branches take the same restriction, so the entity, the destination and the period
// are bound twice. The rows go out by procurement number and item, then every other column.
SqlQuery itemLicQuery(WriterContext& frame) {
    // Parameter order: the entity, whatever destinationFilter appends for alias C, then the period
    // start and end. These match the placeholders of one copy of the restriction.
    SqlQuery q;
    q.params.emplace_back(frame.entity());
    const std::string destination = procurement::destinationFilter(frame, "C", q.params);
    q.params.emplace_back(frame.periodStart());
    q.params.emplace_back(frame.periodEnd());
    // Copying first is needed because inserting a vector's own range into itself is not allowed.
    // The second half of the list then feeds the second branch's placeholders.
    const db::Params once = q.params;
    q.params.insert(q.params.end(), once.begin(), once.end());
    // The same text goes into both branches, so its placeholders, in the order entity,
    // destination, start, end, must stay in step with one copy of the parameters.
    const std::string restriction = R"sql(
          (C.EMPRESA = ? OR C.EMPRESA IS NULL)
    )sql" + destination + R"sql(
          AND (L.DTENC IS NOT NULL)
          AND (L.DTENC >= ? AND L.DTENC <= ?)
    )sql";
    // The first branch takes global procurements and sums quantities per lot, naming the lot from
    // CADLOTELIC, else 'LOTE ' plus its number; item 3 is looked up as '00000003'. The second
    // branch takes the rest per item. A null DISCR7 fails the first LIKE and is caught explicitly
    // by the second, so the branches don't overlap. ORDER BY sorts the whole union by NUMLIC,
    // ITEM, DISC1, DTENC, UNID1, QUAN1, EMPRESA.
    q.sql = R"sql(
        SELECT DISTINCT
          D.EMPRESA,
          L.PROCLIC AS NUMLIC,
          CF.ITEMP AS ITEM,
          Coalesce(CL.descr, 'LOTE '||CF.ITEMP) as DISC1,
          L.DTENC,
          EXTRACT(YEAR FROM L.DTENC) AS ANO,
          EXTRACT(MONTH FROM L.DTENC) AS MES,
          '' as UNID1,
          Sum(A.QUAN1) as QUAN1
        FROM
          CADPRO A
          left join CADPRO_FINAL CF on CF.NUMLIC = A.NUMLIC AND CF.ULT_SESSAO = A.ULT_SESSAO
            AND CF.CODIF = A.CODIF AND CF.ITEMP = A.ITEMP
          left JOIN CADLOTELIC CL ON CL.NUMLIC = A.NUMLIC and CL.lotelic = LPAD(CF.itemp, 8, '0')
          INNER JOIN CADEST E ON E.CADPRO = A.CADPRO
          INNER JOIN CADLIC L ON L.NUMLIC = A.NUMLIC
          LEFT  JOIN DESDIS D ON D.FICHA  = A.FICHA
          INNER JOIN centrocusto C on C.codccusto = A.codccusto
        WHERE
    )sql" + restriction +
            R"sql(
          and TRIM(UPPER(L.DISCR7)) like '%GLOBAL%'
        group by 1,2,3,4,5,6, 7,8

        Union all

        SELECT DISTINCT
          D.EMPRESA,
          L.PROCLIC AS NUMLIC,
          A.ITEM,
          E.DISC1,
          L.DTENC,
          EXTRACT(YEAR FROM L.DTENC) AS ANO,
          EXTRACT(MONTH FROM L.DTENC) AS MES,
          E.UNID1,
          A.QUAN1
        FROM
          CADPRO A
          INNER JOIN CADEST E ON E.CADPRO = A.CADPRO
          INNER JOIN CADLIC L ON L.NUMLIC = A.NUMLIC
          LEFT  JOIN DESDIS D ON D.FICHA  = A.FICHA
          INNER JOIN centrocusto C on C.codccusto = A.codccusto
        WHERE
    )sql" + restriction +
            R"sql(
          and (L.DISCR7 IS NULL OR TRIM(UPPER(L.DISCR7)) not like '%GLOBAL%')
        ORDER BY 2, 3, 4, 5, 8, 9, 1
    )sql";
    return q;
}

bool itemLicRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    // MES takes six digits built by yearMonth from the row; UNIDADE comes from the context.
    record.set("UNIDADE", frame.unitCode()).set("MES", yearMonth(row));
    return true;
}

const SigfisFile& itemLicFile() {
    static const SigfisFile file{&itemLicLayout(), itemLicQuery, {}, itemLicRow};
    return file;
}

void writeItemLic(WriterContext& frame) {
    writeSigfisFile(frame, itemLicFile());
}

} // namespace

const CatalogEntry& itemLicEntry() {
    // The ItemLic.txt entry is Selectable and points at the same layout as the writer.
    static const CatalogEntry entry{"ItemLic.txt", "04. Informes/Licitações/Itens",
                                    Listing::Selectable, &itemLicLayout(), writeItemLic};
    return entry;
}

} // namespace tcerj::sigfis

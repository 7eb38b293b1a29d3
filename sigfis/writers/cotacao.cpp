// Cotacao.txt: the price each supplier quoted for each item (or final lot, for a
// procurement judged globally) of procurements closed in the month.
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/procurement_common.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& cotacaoLayout() {
    static const FileLayout layout("Cotacao.txt", 115,
                                   {
                                       text("NUMLIC", 36),
                                       digits("UNIDADE", 4),
                                       text("INSMF", 14),
                                       digits("ITEM", 6),
                                       blank(32),
                                       text("SITUACAO", 1),
                                       digits("MES", 6),
                                       amount("VAUN1", 16),
                                   });
    return layout;
}

// By procurement, supplier and item, then the other columns, so that equal keys keep one
// order.
SqlQuery cotacaoQuery(WriterContext& frame) {
    // Same binding order as ConvLict: the entity, then destinationFilter's own values, then the
    // period start and end. "C" is the CENTROCUSTO alias.
    SqlQuery q;
    q.params.emplace_back(frame.entity());
    const std::string destination = procurement::destinationFilter(frame, "C", q.params);
    q.params.emplace_back(frame.periodStart());
    q.params.emplace_back(frame.periodEnd());
    // When DISCR7 contains GLOBAL in any case, ITEM becomes the final lot number from
    // CADPRO_FINAL, matched on the same procurement, last session, supplier and lot. VAUN1 then
    // becomes the sum of that lot's vatof, with null values counted as 0. Otherwise the item's own
    // ITEM and VAUN1 are used. COALESCE turns a lot found nowhere into item 0 and price 0. By
    // position, 4, 5, 8, 6, 7 and 2 in ORDER BY are ITEM, SUBEM, VAUN1, ANO, MES and EMPRESA.
    q.sql = R"sql(
        SELECT DISTINCT
          CADLIC.PROCLIC AS NUMLIC,
          DESDIS.EMPRESA,
          DESFOR.INSMF,
          COALESCE(case when TRIM(UPPER(CADLIC.DISCR7)) like '%GLOBAL%' then
              (select cf.itemp from CADPRO_FINAL cf
               where
                 cf.numlic = cadpro.numlic
                 and cf.ult_sessao = cadpro.ult_sessao
                 and cf.codif = cadpro.codif
                 and cf.itemp = cadpro.itemp
             ) else CADPRO.ITEM end ,0) as ITEM,
          COALESCE(CADPRO.SUBEM, 0) AS SUBEM,
          EXTRACT(YEAR FROM CADLIC.DATAE) AS ANO,
          EXTRACT(MONTH FROM CADLIC.DATAE) AS MES,
          COALESCE(case when TRIM(UPPER(CADLIC.DISCR7)) like '%GLOBAL%' then
                   (select SUM(COALESCE(cf.vatof, 0)) from CADPRO_FINAL cf
                    where
                       cf.numlic = cadpro.numlic
                       and cf.ult_sessao = cadpro.ult_sessao
                       and cf.codif = cadpro.codif
                       and cf.itemp = cadpro.itemp
                   )
                 else COALESCE(CADPRO.VAUN1, 0) end
          ,0) AS VAUN1
        FROM CADPRO
          INNER JOIN CADLIC ON CADLIC.NUMLIC = CADPRO.NUMLIC
          INNER JOIN CADEST ON CADPRO.CADPRO = CADEST.CADPRO
          INNER JOIN DESFOR ON DESFOR.CODIF = CADPRO.CODIF
          LEFT JOIN DESDIS ON DESDIS.FICHA = CADPRO.FICHA
          INNER JOIN CENTROCUSTO C ON C.CODCCUSTO = CADPRO.CODCCUSTO
        WHERE
          (C.EMPRESA = ? OR C.EMPRESA IS NULL)
    )sql" + destination +
            R"sql(
          AND (CADLIC.DTADJ IS NOT NULL)
          AND (CADLIC.DTENC >= ? AND CADLIC.DTENC <= ?)
        ORDER BY
          CADLIC.PROCLIC, DESFOR.CODIF, CADPRO.ITEM, 4, 5, 8, 6, 7, 2
    )sql";
    return q;
}

// "1" when the supplier won the item (SUBEM 1), "6" when it quoted nothing, else "2".
std::string quoteStatus(std::int64_t subem, const Decimal& price) {
    // The win is tested first. For example, SUBEM 1 with price 0 gives "1", SUBEM 0 with price 0
    // gives "6", and SUBEM 3 with price 10.50 gives "2".
    if (subem == 1)
        return "1";
    return price.isZero() ? "6" : "2";
}

bool cotacaoRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    // A null VAUN1 and a null SUBEM both become 0, so such a row gets "6". One price value feeds
    // both the SITUACAO test and the VAUN1 field, so the two cannot disagree.
    const Decimal price = row.decimal("VAUN1").value_or(Decimal(0));
    record.set("UNIDADE", frame.unitCode())
        .set("INSMF", digitsOnly(row.text("INSMF").value_or("")))
        .set("SITUACAO", quoteStatus(row.integer("SUBEM").value_or(0), price))
        .set("MES", yearMonth(row))
        .set("VAUN1", price);
    return true;
}

const SigfisFile& cotacaoFile() {
    // No setup callback; the row handler keeps no state between rows.
    static const SigfisFile file{&cotacaoLayout(), cotacaoQuery, {}, cotacaoRow};
    return file;
}

void writeCotacao(WriterContext& frame) {
    writeSigfisFile(frame, cotacaoFile());
}

} // namespace

// Built once; it ties the menu path to this layout and writer.
const CatalogEntry& cotacaoEntry() {
    static const CatalogEntry entry{"Cotacao.txt", "07. Informes/Licitações/Cotações",
                                    Listing::Selectable, &cotacaoLayout(), writeCotacao};
    return entry;
}

} // namespace tcerj::sigfis

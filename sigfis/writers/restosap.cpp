// Restosap.txt: payments and cancellations, in the month, of the commitments carried over
// from earlier years (budget lines of account 3211...), processed (liquidated) apart from
// unprocessed. Databases of 2008 and before keep no such lines: the file is not even listed.
#include "common/utf8.h"
#include "sigfis/prepared_lookup.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/execution_fields.h"
#include "sigfis/writers/writers.h"

#include <charconv>
#include <optional>

namespace tcerj::sigfis {
namespace {

// The fields other than DATAE take 65 of the 73 characters.
const FileLayout& restosapLayout() {
    static const FileLayout layout("Restosap.txt", 73,
                                   {
                                       digits("UNIDADE", 4),
                                       digits("ANO", 4),
                                       digits("NEMPG", 10),
                                       digits("cd_UnidadeOrcamentaria", 4),
                                       digits("ORGAO", 4),
                                       date("DATAE"),
                                       digits("MES", 6),
                                       text("TIPO", 1),
                                       amount("PROCESSADO", 16),
                                       amount("NAO_PROCESSADO", 16),
                                   });
    return layout;
}

// The processed flag is spliced in twice: once as the PROCESSADO literal and once as the RPROC
// filter. Only "S" and "N" are passed to it. Negative VADEM rows on lines of account 3211... are
// the cancellations. A NULL entity on the line passes the entity filter.
std::string cancellations(const char* processed) {
    const std::string p(processed);
    return "SELECT "
           "  B.EMPRESA, "
           "  Coalesce(A.CODLO_ANT, B.CODLO) as cd_UnidadeOrcamentaria, "
           "  A.NEMPG, "
           "  A.DATAE, "
           "  EXTRACT(YEAR FROM A.DATAE) AS ANO, "
           "  EXTRACT(MONTH FROM A.DATAE) AS MES, "
           "  A.VADEM, "
           "  CAST('C' AS VARCHAR(1)) AS \"TIPO\", "
           "  CAST('" +
           p +
           R"sql(' AS VARCHAR(1)) AS "PROCESSADO" FROM   DESPES A   INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE   (B.RPROC = ')sql" +
           p +
           "') "
           "  AND (B.EMPRESA = ? OR B.EMPRESA IS NULL) "
           "  AND (A.DATAE >= ? AND A.DATAE <= ?) "
           "  AND (B.BALCO LIKE '3211%') "
           "  AND (A.VADEM < 0) ";
}

// Payments are summed per entity, unit, commitment, payment date and commitment date, for
// commitments with a positive VADEM. ANO and MES come from the commitment's date, not the
// payment's. Under UNION ALL the first SELECT names the columns, so these rows are read as
// cd_UnidadeOrcamentaria, DATAE and VADEM.
std::string payments(const char* processed) {
    const std::string p(processed);
    return "SELECT "
           "  C.EMPRESA, "
           "  Coalesce(B.CODLO_ANT, C.CODLO) as CODLO, "
           "  A.NEMPG, "
           "  A.DTPAG, "
           "  EXTRACT(YEAR FROM B.DATAE) AS ANO, "
           "  EXTRACT(MONTH FROM B.DATAE) AS MES, "
           "  SUM(A.VAPAG) AS VALOR, "
           "  CAST('P' AS VARCHAR(1)) AS \"TIPO\", "
           "  CAST('" +
           p +
           R"sql(' AS VARCHAR(1)) AS "PROCESSADO" FROM   VIEWVAPAG A   INNER JOIN DESPES B ON B.PKEMP = A.PKEMP   INNER JOIN DESFOR D ON D.CODIF = A.CODIF   INNER JOIN DESDIS C ON C.FICHA = A.FICHA WHERE   (C.RPROC = ')sql" +
           p +
           "') "
           "  AND (C.EMPRESA = ? OR C.EMPRESA IS NULL) "
           "  AND (A.DTPAG >= ? AND A.DTPAG <= ?) "
           "  AND (C.BALCO LIKE '3211%') "
           "  AND (B.VADEM > 0) "
           "GROUP BY C.EMPRESA, Coalesce(B.CODLO_ANT, C.CODLO), A.NEMPG, A.DTPAG, B.DATAE ";
}

// Sorted by commitment, date and kind, so that the same data always gives the same file.
SqlQuery restosapQuery(WriterContext& frame) {
    // The query has four SELECTs with three placeholders each, so entity, start and end repeat
    // four times in that order, twelve in all. The ORDER BY sorts on NEMPG, date, TIPO,
    // PROCESSADO, unit and value.
    const db::Param entity = frame.entity();
    const db::Param start = frame.periodStart();
    const db::Param end = frame.periodEnd();
    return {cancellations("S") + "UNION ALL " + cancellations("N") + "UNION ALL " + payments("S") +
                "UNION ALL " + payments("N") + "ORDER BY 3, 4, 8, 9, 2, 7",
            {entity, start, end, entity, start, end, entity, start, end, entity, start, end}};
}

// The court's code of the unit the commitment was made in, and its organ. The first of
// several rows is the one of the lowest key.
struct RestosapLookups {
    // Both statements are prepared once per run and reused for every row. The unit lookup turns
    // the local CODLO into the court code, or into the first four characters of CODLO when
    // CODAUDESP is NULL.
    explicit RestosapLookups(WriterContext& c)
        : unit(c, R"sql(
            select COALESCE(TU.CODAUDESP, SUBSTRING(TU.CODLO FROM 1 FOR 4)) as unidade
            from TABUNIDADE tu where tu.codlo = CAST(? AS VARCHAR(8))
            order by tu.PODER, tu.ORGAO, tu.UNIDADE
        )sql"),
          organ(c, R"sql(
              select (o.PODER||o.ORGAO) as orgao from TABORGAO O
              where O.PODER||O.ORGAO = CAST(? AS VARCHAR(8))
              order by o.PODER, o.ORGAO
          )sql") {}
    PreparedLookup unit;
    PreparedLookup organ;
};

// This cuts by decoded characters, not bytes, so a multi-byte character is never split. For
// example, "ABCDE" with n 4 gives "ABCD", and a shorter text comes back whole.
std::string firstChars(std::string_view text, std::size_t n) {
    const std::u32string chars = utf8::decode(text);
    return utf8::encode(std::u32string_view(chars).substr(0, n));
}

bool restosapRow(WriterContext& frame, RestosapLookups& lookups, db::ResultSet& row,
                 Record& record) {
    // For payment rows this column holds SUM(VAPAG), read under the first SELECT's name.
    const std::optional<Decimal> value = row.decimal("VADEM");
    // Each row's value goes to exactly one of the two amounts, and the other is zero. For example,
    // a processed row of 150 gives PROCESSADO 150 and NAO_PROCESSADO 0.
    const bool processed = row.text("PROCESSADO").value_or("") == "S";
    const std::string localUnit = row.text("cd_UnidadeOrcamentaria").value_or("");
    // ORGAO is looked up from the first four characters of the local unit, not from the court's
    // unit code. MES joins ANO and MES, so "2017" and "3" give "201703".
    record.set("UNIDADE", frame.unitCode())
        .set("cd_UnidadeOrcamentaria", lookups.unit.first({localUnit}).value_or(""))
        .set("ORGAO", lookups.organ.first({firstChars(localUnit, 4)}).value_or(""))
        .set("MES", yearMonth(row))
        .set("PROCESSADO", processed ? value : std::optional<Decimal>(Decimal(0)))
        .set("NAO_PROCESSADO", processed ? std::optional<Decimal>(Decimal(0)) : value);
    // Every row is kept.
    return true;
}

// A fiscal year that is not a number is not taken for an old one.
bool beforeCarriedOverLines(const std::string& fiscalYear) {
    int year = 0;
    const auto [end, ec] =
        std::from_chars(fiscalYear.data(), fiscalYear.data() + fiscalYear.size(), year);
    // All of the text must parse. For example, "2008" gives true, "2009" gives false, and "20x8"
    // or "" gives false, so an unreadable year still gets the file.
    return ec == std::errc() && end == fiscalYear.data() + fiscalYear.size() && year <= 2008;
}

void writeRestosap(WriterContext& frame) {
    // For 2008 and earlier no file is written at all.
    if (beforeCarriedOverLines(frame.fiscalYear()))
        return;
    // The lookups need the context handed to the setup callback, so they are created there. The
    // row callback dereferences them and therefore relies on setup having run first.
    std::optional<RestosapLookups> lookups;
    // Unlike the other writers this description is local, not static, because its lambdas capture
    // the local lookups by reference.
    const SigfisFile file{&restosapLayout(), restosapQuery,
                          [&lookups](WriterContext& f) { lookups.emplace(f); },
                          [&lookups](WriterContext& f, db::ResultSet& row, Record& record) {
                              return restosapRow(f, *lookups, row, record);
                          }};
    writeSigfisFile(frame, file);
}

} // namespace

const CatalogEntry& restosapEntry() {
    static const CatalogEntry entry{"Restosap.txt",
                                    "46. Informes/Restos a Pagar/Pagamentos/Cancelamentos",
                                    Listing::Selectable, &restosapLayout(), writeRestosap};
    return entry;
}

} // namespace tcerj::sigfis

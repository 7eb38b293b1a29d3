// Diaria.txt: the daily allowances paid or accounted for in the month, from the register
// the client setting OBRIG_DIARIA_LIQ names.
#include "common/text_filters.h"
#include "db/connection.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/payment_common.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

// Built once as a function-local static. The constant fields hold the same text in every record.
const FileLayout& diariaLayout() {
    static const FileLayout layout("Diaria.txt", 464,
                                   {
                                       digits("UNIDADE", 4),
                                       digits("cd_UnidadeOrcamentaria", 4),
                                       digits("NEMPG", 10),
                                       date("DTPAG"),
                                       clean("MATRICULA", 10),
                                       digits("ANO", 4),
                                       clean("NOMESERV", 50),
                                       blank(100),
                                       text("MOTIVO", 200),
                                       date("DATASAI"),
                                       blank(5),
                                       date("DATACHE"),
                                       blank(5),
                                       constant("  1", 3),
                                       amount("VAPAG", 16),
                                       digits("COMPETENCIA", 6),
                                       digits("ORGAO", 4),
                                       constant(payment::kTrailingZero, 10),
                                       constant("        1", 9),
                                   });
    return layout;
}

// Allowances registered with the liquidation ("S"), by payment date. Both queries sort by
// commitment and payment, then every other column: the same data, the same file.
constexpr const char* kByLiquidation =
    R"sql(
    SELECT
      C.EMPRESA,
      COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS cd_UnidadeOrcamentaria,
      EXTRACT(YEAR FROM P.DTPAG) AS ANO,
      EXTRACT(MONTH FROM P.DTPAG) AS MES,
      B.NEMPG,
      P.DTPAG,
      D.MATRICULA,
      D.NOME AS NOMESERV,
      COALESCE(D.MOTIVO, 'NAO ESPECIFICADO') AS MOTIVO,
      D.DT_SAIDA AS DATASAI,
      D.DT_CHEGADA AS DATACHE,
      (C.PODER||C.ORGAO) AS ORGAO,
      B.TPEM,
      SUM(P.VAPAG) AS VAPAG
    FROM
      TCMCE_DIARIA D
      INNER JOIN VIEWLIQ A ON A.PKEMP = D.PKEMP AND A.NUMSUB = D.NUMSUB
      INNER JOIN DESSUB P ON P.PKEMP = A.PKEMP AND P.NUMSUB = A.NUMSUB
      INNER JOIN DESPES B ON B.PKEMP = A.PKEMP
      INNER JOIN DESDIS C ON C.FICHA = B.FICHA
      INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO
    WHERE
      (C.EMPRESA = ?)
      AND (P.DTPAG >= ? AND P.DTPAG <= ?)
    GROUP BY
      1,2,3,4,5,6,7,8,9,10,11,12,13
    ORDER BY 5, 6, 7, 8, 10, 11, 9, 1, 2, 3, 4, 12, 13
)sql";

// Allowances of the expense detail register (kind 'D'), by accounting date.
constexpr const char* kByDetail =
    R"sql(
    SELECT
      C.EMPRESA,
      COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS cd_UnidadeOrcamentaria,
      EXTRACT(YEAR FROM A.DTPRESTACAO) AS ANO,
      EXTRACT(MONTH FROM A.DTPRESTACAO) AS MES,
      B.NEMPG,
      B.DTPAG,
      A.MATRICULA,
      A.NOMESERV,
      COALESCE(A.MOTIVO, 'NAO ESPECIFICADO') AS MOTIVO,
      A.DATASAI,
      A.DATACHE,
      (C.PODER||C.ORGAO) AS ORGAO,
      D.TPEM,
      SUM(B.VAPAG) AS VAPAG
    FROM
      DESPESAD A
      INNER JOIN VIEWVAPAG B ON B.PKEMP = A.PKEMP
      INNER JOIN DESPES D ON D.PKEMP = B.PKEMP
      INNER JOIN DESDIS C ON C.FICHA = B.FICHA
      INNER JOIN DESFOR F ON F.CODIF = B.CODIF
      INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO
    WHERE
      C.EMPRESA = ?
      AND (A.TIPO = 'D')
      AND (A.DTPRESTACAO >= ? AND A.DTPRESTACAO <= ?)
    GROUP BY
      1,2,3,4,5,6,7,8,9,10,11,12,13
    ORDER BY 5, 6, 7, 8, 10, 11, 9, 1, 2, 3, 4, 12, 13
)sql";

// Reads OBRIG_DIARIA_LIQ from the first row CADCLI returns, with no ORDER BY, so only one row ever
// counts. The value is trimmed and compared exactly: " S " gives true. "s", "N", a null value or
// an empty CADCLI all give false, which selects kByDetail.
bool allowancesWithLiquidation(WriterContext& frame) {
    auto setting = frame.connection().query(R"sql(SELECT OBRIG_DIARIA_LIQ FROM CADCLI)sql");
    return setting.next() && trim(setting.text(std::size_t{0}).value_or("")) == "S";
}

// The setting is read each time the query is built. kByLiquidation takes TCMCE_DIARIA allowances
// tied to liquidations, filters by payment date and sums DESSUB payments. kByDetail takes DESPESAD
// rows of kind 'D', filters by accounting date and sums VIEWVAPAG. Both texts have three
// placeholders in the same order, so one parameter list fits either. Each groups by its thirteen
// other columns, so payments equal in all of them add into one record.
SqlQuery diariaQuery(WriterContext& frame) {
    return {allowancesWithLiquidation(frame) ? kByLiquidation : kByDetail,
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

bool diariaRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    // MOTIVO is passed through payment::cleanedFirst with 200, the field's declared width.
    // COMPETENCIA follows the date the chosen branch filters on: DTPAG in one branch, DTPRESTACAO
    // in the other.
    record.set("UNIDADE", frame.unitCode())
        .set("MOTIVO", payment::cleanedFirst(row.text("MOTIVO").value_or(""), 200))
        .set("COMPETENCIA", yearMonth(row, "ANO", "MES"));
    // Every row is accepted.
    return true;
}

const SigfisFile& diariaFile() {
    // No setup callback; the branch choice is made inside diariaQuery.
    static const SigfisFile file{&diariaLayout(), diariaQuery, {}, diariaRow};
    return file;
}

void writeDiaria(WriterContext& frame) {
    writeSigfisFile(frame, diariaFile());
}

} // namespace

// Built once; it ties the menu path to this layout and writer.
const CatalogEntry& diariaEntry() {
    static const CatalogEntry entry{"Diaria.txt",
                                    "21. Informes/exec. orçamentária/Empenhos/Pagamentos/Diárias",
                                    Listing::Selectable, &diariaLayout(), writeDiaria};
    return entry;
}

} // namespace tcerj::sigfis

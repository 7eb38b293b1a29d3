// Bilhete.txt: the air tickets (expense details of kind 'V') issued in the month.
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/payment_common.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

// Leaving out the four dates, the widths add up to 557 of the 589 declared. MOTIVO, HORASAI and
// HORACHE are cut in bilheteRow to their widths of 200, 5 and 5.
const FileLayout& bilheteLayout() {
    static const FileLayout layout("Bilhete.txt", 589,
                                   {
                                       digits("UNIDADE", 4),
                                       digits("cd_UnidadeOrcamentaria", 4),
                                       digits("ANO", 4),
                                       digits("NEMPG", 10),
                                       date("DTPAG"),
                                       clean("NUMBILH", 15),
                                       text("CNPJEMI", 14),
                                       clean("NOMEEMI", 100),
                                       date("DATABILH"),
                                       text("MOTIVO", 200),
                                       clean("DESTINO", 100),
                                       date("DATASAI"),
                                       clean("HORASAI", 5),
                                       date("DATACHE"),
                                       clean("HORACHE", 5),
                                       clean("MATRICULA", 10),
                                       clean("NOMESERV", 50),
                                       amount("VALORBILH", 16),
                                       digits("COMPETENCIA", 6),
                                       digits("ORGAO", 4),
                                       constant(payment::kTrailingZero, 10),
                                   });
    return layout;
}

// By commitment, payment, ticket date and number, then every other column: the same data
// always gives the same file.
SqlQuery bilheteQuery(WriterContext& frame) {
    // With the CNPJ check on, a supplier whose INSMF is NULL fails both tests, so its tickets are
    // left out. The text spliced in is fixed, so the three bound parameters keep their order.
    const std::string cnpjFilter =
        frame.checksCnpj() ? " AND (NOT F.INSMF IS NULL OR F.INSMF <> '') " : "";
    // Tickets are chosen by their own DATABILH, not by the payment date, and ANO and MES come from
    // that date. The ORDER BY names every column except ANO and MES, which follow from DATABILH.
    // SUBEM and TPEM are selected only to complete that order, since bilheteRow never reads them.
    return {R"sql(
        SELECT
          C.EMPRESA,
          COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS cd_UnidadeOrcamentaria,
          EXTRACT(YEAR FROM A.DATABILH) AS ANO,
          EXTRACT(MONTH FROM A.DATABILH) AS MES,
          B.NEMPG,
          B.DTPAG,
          A.NUMBILH,
          A.CNPJEMI,
          A.NOMEEMI,
          A.DATABILH,
          A.MOTIVO,
          A.DESTINO,
          A.DATASAI,
          A.HORASAI,
          A.DATACHE,
          A.HORACHE,
          A.MATRICULA,
          A.NOMESERV,
          A.VALORBILH,
          (C.PODER||C.ORGAO) AS ORGAO,
          D.SUBEM,
          D.TPEM
        FROM
          DESPESAD A
          INNER JOIN VIEWVAPAG B ON B.PKEMP = A.PKEMP
          INNER JOIN DESPES D ON D.PKEMP = B.PKEMP
          INNER JOIN DESDIS C ON C.FICHA = B.FICHA
          INNER JOIN DESFOR F ON F.CODIF = B.CODIF
          INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO
        WHERE
          C.EMPRESA = ?
    )sql" + cnpjFilter +
                R"sql(
          AND (A.TIPO = 'V')
          AND (A.DATABILH >= ? AND A.DATABILH <= ?)
        ORDER BY 5, 6, 10, 7, 17, 18, 8, 9, 11, 12, 13, 14, 15, 16, 19, 1, 2, 20, 21, 22
    )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

// Every field is set from the column of the same name, except UNIDADE, which comes from the
// context, and COMPETENCIA, which is the year and month of the ticket date.
bool bilheteRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    // The 14-character CNPJEMI field holds only digits. MOTIVO goes through payment::cleanedFirst
    // with the field width 200, and HORASAI and HORACHE go through payment::firstChars with width
    // 5.
    record.set("UNIDADE", FieldValue(frame.unitCode()))
        .set("cd_UnidadeOrcamentaria", row.text("cd_UnidadeOrcamentaria"))
        .set("ANO", row.text("ANO"))
        .set("NEMPG", row.text("NEMPG"))
        .set("DTPAG", row.date("DTPAG"))
        .set("NUMBILH", row.text("NUMBILH"))
        // The issuer's CNPJ is its digits: a number typed with dots must not be cut short.
        .set("CNPJEMI", FieldValue(digitsOnly(row.text("CNPJEMI").value_or(""))))
        .set("NOMEEMI", row.text("NOMEEMI"))
        .set("DATABILH", row.date("DATABILH"))
        .set("MOTIVO", FieldValue(payment::cleanedFirst(row.text("MOTIVO").value_or(""), 200)))
        .set("DESTINO", row.text("DESTINO"))
        .set("DATASAI", row.date("DATASAI"))
        .set("HORASAI", FieldValue(payment::firstChars(row.text("HORASAI").value_or(""), 5)))
        .set("DATACHE", row.date("DATACHE"))
        .set("HORACHE", FieldValue(payment::firstChars(row.text("HORACHE").value_or(""), 5)))
        .set("MATRICULA", row.text("MATRICULA"))
        .set("NOMESERV", row.text("NOMESERV"))
        .set("VALORBILH", row.decimal("VALORBILH"))
        .set("COMPETENCIA", FieldValue(yearMonth(row, "ANO", "MES")))
        .set("ORGAO", row.text("ORGAO"));
    return true;
}

const SigfisFile& bilheteFile() {
    // No preparation step runs before the query.
    static const SigfisFile file{&bilheteLayout(), bilheteQuery, {}, bilheteRow};
    return file;
}

// Writes the file through the shared writer, using this file's layout, query and row function.
void writeBilhete(WriterContext& frame) {
    writeSigfisFile(frame, bilheteFile());
}

} // namespace

const CatalogEntry& bilheteEntry() {
    // Listed under menu path 47 as selectable, with no sixth value.
    static const CatalogEntry entry{"Bilhete.txt", "47. Informes Mensais/Empenho/Pagamento",
                                    Listing::Selectable, &bilheteLayout(), writeBilhete};
    return entry;
}

} // namespace tcerj::sigfis

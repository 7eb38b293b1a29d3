// NotaFiscal.txt: the invoices of the commitments paid in the month.
#include "common/documents.h"
#include "common/field_fill.h"
#include "common/number_format.h"
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/payment_common.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

// The fields follow each other in this order, so moving or resizing one shifts every later field;
// VALOR is a text field because the row function fills it with text already formatted to 16
// characters.
const FileLayout& notaFiscalLayout() {
    // Built once on first use and shared by the file description and the catalog entry, which both
    // take its address.
    static const FileLayout layout("NotaFiscal.txt", 291,
                                   {
                                       digits("UNIDADE", 4),
                                       digits("cd_UnidadeOrcamentaria", 4),
                                       digits("NEMPG", 10),
                                       date("DTPAG"),
                                       clean("NOTA", 10),
                                       digits("ANO", 4),
                                       clean("SERIE", 3),
                                       blank(3),
                                       clean("INSMF", 14),
                                       clean("NOME", 50),
                                       digits("PESSOA", 1),
                                       date("DTLAN"),
                                       text("VALOR", 16),
                                       blank(16),
                                       blank(120),
                                       digits("COMPETENCIA", 6),
                                       digits("ORGAO", 4),
                                       constant(payment::kTrailingZero, 10),
                                   });
    return layout;
}

// Each invoice is sent once: with the payments of the first month, from the invoice's own
// month on, in which its commitment is paid. An invoice dated before the month of its
// payment (received in February, paid in March) goes with March's payments; an invoice of a
// commitment paid in March and again in April goes in March only.
SqlQuery notaFiscalQuery(WriterContext& frame) {
    // When the context checks CNPJs, this condition is spliced into the main query just before the
    // zero-number invoice filter; otherwise nothing is added.
    const std::string cnpjFilter =
        frame.checksCnpj() ? " AND (NOT D.INSMF IS NULL OR D.INSMF <> '') " : "";
    // The five values bind in order: entity, the period's start and end for the payment date, the
    // period's end again so no invoice dated after the month is sent, and the period's start for
    // the NOT EXISTS. Inside it, DTLAN minus its day of month plus one is the first of the
    // invoice's month: for an invoice dated on day 15, that is DTLAN minus 15 plus 1. The invoice
    // is dropped when the commitment already had a payment from that day up to the start of this
    // period. Each matching payment row of the view gives its own output row.
    return {R"sql(
        SELECT
          C.EMPRESA,
          COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS cd_UnidadeOrcamentaria,
          P.NEMPG,
          P.DTPAG,
          A.NOTA,
          EXTRACT(YEAR FROM P.DTPAG) AS ANO,
          EXTRACT(MONTH FROM P.DTPAG) AS MES,
          A.SERIE,
          D.INSMF,
          D.NOME,
          A.DTLAN,
          A.VALOR,
          E.SUBEM,
          E.TPEM,
          (C.PODER||C.ORGAO) AS ORGAO
        FROM
          NOTA A
          INNER JOIN VIEWVAPAG P ON P.PKEMP = A.PKEMP
          INNER JOIN DESPES E ON E.PKEMP = A.PKEMP
          INNER JOIN DESDIS C ON C.FICHA = P.FICHA
          INNER JOIN DESFOR D ON D.CODIF = P.CODIF
          INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO
        WHERE
          (C.EMPRESA = ? OR C.EMPRESA IS NULL)
          AND (P.DTPAG >= ? AND P.DTPAG <= ? AND P.DTPAG IS NOT NULL)
          AND (A.DTLAN <= ?)
          AND NOT EXISTS (
            SELECT 1 FROM VIEWVAPAG Q
            WHERE Q.PKEMP = A.PKEMP AND Q.DTPAG IS NOT NULL AND Q.DTPAG < ?
              AND Q.DTPAG >= A.DTLAN - EXTRACT(DAY FROM A.DTLAN) + 1)
          AND (C.EXTRA = 'N')
    )sql" + cnpjFilter +
                R"sql(
          AND A.NOTA <> '000000000000'
        ORDER BY 3, 4, 11, 5, 8, 12, 1, 2, 9, 10, 13, 14, 15
    )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd(), frame.periodEnd(),
             frame.periodStart()}};
}

// The invoices dated in the month whose commitment was paid before it and not since: no
// payment carries them yet. They are logged so that none is lost without a word; a later
// payment of the commitment sends them.
void logInvoicesAfterTheLastPayment(WriterContext& frame) {
    // Five values: entity, the period's start and end for the invoice date, then the period's
    // start twice. A commitment qualifies only if it has a payment before the period and none from
    // its start on, so ULTIMO_PAGAMENTO always falls before the period.
    const SqlQuery query{R"sql(
        SELECT DISTINCT E.NEMPG, A.NOTA, A.DTLAN,
          (SELECT MAX(Q.DTPAG) FROM VIEWVAPAG Q WHERE Q.PKEMP = A.PKEMP) AS ULTIMO_PAGAMENTO
        FROM
          NOTA A
          INNER JOIN DESPES E ON E.PKEMP = A.PKEMP
          INNER JOIN DESDIS C ON C.FICHA = E.FICHA
        WHERE
          (C.EMPRESA = ? OR C.EMPRESA IS NULL)
          AND (C.EXTRA = 'N')
          AND A.DTLAN >= ? AND A.DTLAN <= ?
          AND A.NOTA <> '000000000000'
          AND EXISTS (SELECT 1 FROM VIEWVAPAG Q WHERE Q.PKEMP = A.PKEMP AND Q.DTPAG < ?)
          AND NOT EXISTS (SELECT 1 FROM VIEWVAPAG Q WHERE Q.PKEMP = A.PKEMP AND Q.DTPAG >= ?)
        ORDER BY 1, 2, 3
    )sql",
                         {frame.entity(), frame.periodStart(), frame.periodEnd(),
                          frame.periodStart(), frame.periodStart()}};
    frame.observeQuery(query);
    auto rows = frame.connection().query(query.sql, query.params);
    while (rows.next()) {
        // A null commitment number or invoice number becomes empty text, so the message is still
        // built.
        const std::string nempg = rows.text("NEMPG").value_or("");
        const std::string nota = trim(rows.text("NOTA").value_or(""));
        // When the commitment has no dated payment, the parentheses in the message are left empty.
        const auto lastPayment = rows.date("ULTIMO_PAGAMENTO");
        // Writes one log entry per returned row, keyed by commitment and invoice number.
        frame.logError(37, nempg + " - NF " + nota,
                       "A NOTA SERA ENVIADA COM O PROXIMO PAGAMENTO DO EMPENHO. CONFIRA NO MODULO "
                       "CONTAS MENU \"DESPESA\", \"EMPENHOS\", NA ABA \"NOTA\" A DATA DA NOTA",
                       "NOTA FISCAL \"" + nota + "\" DO EMPENHO \"" + nempg +
                           "\" DATADA DEPOIS DO ULTIMO PAGAMENTO (" +
                           (lastPayment ? lastPayment->toBrazilian() : std::string()) + ")");
    }
}

// Returns true on every path, so every row is written. A row with no VALOR is still written, with
// a single "0" in VALOR, after its commitment is logged.
bool notaFiscalRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    const std::string nempg = row.text("NEMPG").value_or("");
    const auto value = row.decimal("VALOR");
    // amountText is asked for 16 characters, the width of VALOR in the layout.
    const std::string valueText = value ? amountText(value, 16) : std::string(1, '0');
    if (!value) {
        std::string error = "O VALOR DA NOTA FISCAL ESTA VÁZIO PARA O EMPRENHO \"";
        error.append(nempg).append("\"");
        frame.logError(37, nempg,
                       "INFORME NO MODULO CONTAS MENU \"DESPESA\", \"EMPENHOS\", NA ABA \"NOTA\"",
                       std::move(error), "VALOR");
    }
    // The raw document chooses between "1" and "2" for PESSOA through personKind, while INSMF
    // keeps only its digits.
    const std::string document = row.text("INSMF").value_or("");
    // NOTA is cut by payment::charsBetween with 3 and 12 before it fills the 10-wide field.
    // COMPETENCIA comes from the payment date's year and month, not the invoice's.
    record.set("UNIDADE", frame.unitCode())
        .set("NEMPG", nempg)
        .set("NOTA", payment::charsBetween(row.text("NOTA").value_or(""), 3, 12))
        .set("INSMF", digitsOnly(document))
        .set("PESSOA", personKind(document, "1", "2"))
        .set("VALOR", valueText)
        .set("COMPETENCIA", yearMonth(row, "ANO", "MES"));
    return true;
}

// No setup step is given ({}), and logInvoicesAfterTheLastPayment is passed as the last member, so
// writing the file also reports the invoices the query leaves out.
const SigfisFile& notaFiscalFile() {
    static const SigfisFile file{
        &notaFiscalLayout(), notaFiscalQuery, {},
        notaFiscalRow,       std::nullopt,    logInvoicesAfterTheLastPayment};
    return file;
}

void writeNotaFiscal(WriterContext& frame) {
    writeSigfisFile(frame, notaFiscalFile());
}

} // namespace

// The entry points at the same static layout and at the writer defined above.
const CatalogEntry& notaFiscalEntry() {
    static const CatalogEntry entry{
        "NotaFiscal.txt",    "19. Informes/exec. orçamentária/Empenhos/Pagamentos/Notas Fiscais",
        Listing::Selectable, &notaFiscalLayout(),
        writeNotaFiscal,     1};
    return entry;
}

} // namespace tcerj::sigfis

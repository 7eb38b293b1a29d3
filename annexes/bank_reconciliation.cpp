/*
 * Gathers each bank account's reconciliation figures from the book entries (ORDCAI) and the
 * statement entries (ORDCAIBANCO), then turns them into a report layout, the table rows it prints,
 * or CSV lines. buildBankReconciliationAnnex parses the fiscal year, calls reconcileAccounts,
 * fills a ReconciliationPrint and builds both the report and the table from it. reconcileAccounts
 * first reads the accounts, then runs four list queries and two balance queries per account. The
 * placeholders in the report bands ({CONTA}, {VALOR}, {SOMAR} and the rest) resolve against the
 * table columns named in kFields, so the layout and the row assembly must keep the same field
 * names and column order.
 */
#include "annexes/bank_reconciliation.h"

#include "common/date_routines.h"
#include "db/connection.h"
#include "db/result_set.h"
#include "params/datapacket.h"
#include "params/packet_listing.h"

namespace tcerj::annexes {

namespace {

using report::Align;
using report::Band;
using report::Bands;
using report::Font;

// Lists 1 and 2: book entries up to the date not matched by it, plus statement entries booked
// in an earlier year and matched only after the date. The side ('D' debits, 'C' credits)
// picks the list.
constexpr const char* kBookPendingQuery = R"sql(
    SELECT CAST(DTLAN AS DATE) AS DTLAN, CHEQN, NOME,
      SUM(CREDI) AS CREDI, SUM(DEBIT) AS DEBIT
    FROM ORDCAI
    WHERE CONTA = ?
      AND (DTCONCILIA IS NULL OR DTCONCILIA > ?)
      AND DTLAN <= ?
      AND ((NOME NOT LIKE 'Saldo de B%') OR (NOME IS NULL))
      AND ((? = 'D' AND DEBIT <> 0) OR (? = 'C' AND CREDI <> 0))
    GROUP BY CONTA, DTLAN, CHEQN, NOME
    UNION
    SELECT CAST(DTCONTABILIZADO AS DATE), CHEQN, NOME, SUM(CREDI), SUM(DEBIT)
    FROM ORDCAIBANCO
    WHERE CONTA = ?
      AND (DTCONCILIA IS NULL OR (EXTRACT(YEAR FROM DTCONTABILIZADO) < ? AND DTCONCILIA > ?))
      AND ((? = 'D' AND DEBIT <> 0) OR (? = 'C' AND CREDI <> 0))
    GROUP BY CONTA, DTCONTABILIZADO, CHEQN, NOME
    ORDER BY 1, 2, 3
)sql";

// Lists 3 and 4: statement entries matched by the date and not booked by it.
constexpr const char* kStatementPendingQuery = R"sql(
    SELECT CAST(DTCONTABILIZADO AS DATE) AS DTCONTABILIZADO, CHEQN, NOME, CREDI, DEBIT
    FROM ORDCAIBANCO
    WHERE CONTA = ?
      AND DTCONCILIA <= ?
      AND (DTCONTABILIZADO > ? OR DTCONTABILIZADO IS NULL)
      AND ((? = 'D' AND DEBIT <> 0) OR (? = 'C' AND CREDI <> 0))
    ORDER BY DTCONCILIA, NLANC
)sql";

// No movement gives 0, not NULL.
constexpr const char* kBookBalanceQuery = R"sql(
    SELECT COALESCE(SUM(CREDI), 0) - COALESCE(SUM(DEBIT), 0)
    FROM ORDCAI
    WHERE DTLAN <= ? AND CONTA = ?
)sql";

// Bound in order: the account, the year start as "01.01.yyyy", the dotted balance date, the
// balance date twice, the fiscal year twice. It counts statement entries matched by the balance
// date that are either unbooked by then or booked in an earlier year, limited to matches from the
// fiscal year onward.
constexpr const char* kBankBalanceQuery = R"sql(
    SELECT COALESCE(SUM(CREDI), 0) - COALESCE(SUM(DEBIT), 0)
    FROM PROCEDURE_ORDCAIBANCO(?, ?, ?)
    WHERE DTCONCILIA <= ?
      AND ((DTCONTABILIZADO IS NULL OR DTCONTABILIZADO > ?)
        OR (EXTRACT(YEAR FROM DTCONTABILIZADO) < ?))
      AND EXTRACT(YEAR FROM DTCONCILIA) >= ?
)sql";

// The account is bound twice. When it is absent, the first test is true and every account of the
// entity is returned; otherwise only the equal CONTA is.
constexpr const char* kAccountsQuery = R"sql(
    SELECT CONTA, CONTAC, BANCO, FONCODIGO, BALCO_TCE, EMPRESA
    FROM DESCON
    WHERE EMPRESA = ? AND (CAST(? AS VARCHAR(60)) IS NULL OR CONTA = CAST(? AS VARCHAR(60)))
    ORDER BY CONTA
)sql";

// Picks which side of each query's debit/credit filter applies and which amount column is read
// back.
enum class Side { Debits, Credits };

// Each query tests this code against both 'D' and 'C', so the code is bound twice per query part.
const char* sideCode(Side side) {
    return side == Side::Debits ? "D" : "C";
}

// The suite's procedure reads its dates as "dd.mm.yyyy" texts.
std::string dottedDate(const Date& date) {
    // Only '/' separators are replaced, so a text such as 31/03/2018 becomes 31.03.2018.
    std::string text = date.toBrazilian();
    for (char& c : text)
        if (c == '/')
            c = '.';
    return text;
}

// Reads only the first column of the first row. No row or a NULL value gives a default Decimal.
// The set is closed before returning.
Decimal scalarAmount(db::ResultSet rows) {
    Decimal value;
    if (rows.next())
        value = rows.decimal(0).value_or(Decimal{});
    rows.close();
    return value;
}

// A list of book entries and unmatched earlier-year statement entries for one side, one item per
// grouped row.
std::vector<PendingItem> bookPending(db::Connection& connection, const std::string& conta,
                                     const Date& until, Side side) {
    const bool credits = side == Side::Credits;
    const char* code = sideCode(side);
    // Ten values in placeholder order: the account, the date for DTCONCILIA, the date for DTLAN,
    // the side code twice, then the account, the date's year, the date and the side code twice for
    // the statement half. Column 3 is CREDI and column 4 is DEBIT, so credits read 3.
    auto rows = connection.query(
        kBookPendingQuery, {conta, until, until, code, code, conta, until.year, until, code, code});
    std::vector<PendingItem> items;
    while (rows.next())
        items.push_back({rows.date(0), rows.textTrimmed(1).value_or(""),
                         rows.textTrimmed(2).value_or(""),
                         rows.decimal(credits ? 3 : 4).value_or(Decimal{})});
    return items;
}

// Statement entries are not grouped here, so each statement line becomes its own item. The five
// values are the account, the date twice and the side code twice.
std::vector<PendingItem> statementPending(db::Connection& connection, const std::string& conta,
                                          const Date& until, Side side) {
    const bool credits = side == Side::Credits;
    const char* code = sideCode(side);
    auto rows = connection.query(kStatementPendingQuery, {conta, until, until, code, code});
    std::vector<PendingItem> items;
    while (rows.next())
        items.push_back({rows.date(0), rows.textTrimmed(1).value_or(""),
                         rows.textTrimmed(2).value_or(""),
                         rows.decimal(credits ? 3 : 4).value_or(Decimal{})});
    return items;
}

// Starts from a default Decimal, so an empty list totals the same value used for absent amounts.
Decimal total(const std::vector<PendingItem>& items) {
    Decimal sum;
    for (const auto& item : items)
        sum = sum + item.amount;
    return sum;
}

} // namespace

// Every row with the code is counted, but only the last EMPRESA is kept. Zero or several matches
// give nullopt. A NULL EMPRESA counts as entity 0.
std::optional<int> accountEntity(db::Connection& connection, const std::string& account) {
    auto rows = connection.query("SELECT EMPRESA FROM DESCON WHERE CONTA = CAST(? AS VARCHAR(60))",
                                 {account});
    std::optional<int> entity;
    int count = 0;
    while (rows.next()) {
        ++count;
        entity = static_cast<int>(rows.integer(0).value_or(0));
    }
    return count == 1 ? entity : std::nullopt;
}

// The inner block reads all accounts first and ends that result set's lifetime before any
// per-account query runs on the same connection.
std::vector<AccountReconciliation> reconcileAccounts(db::Connection& connection,
                                                     const ReconciliationRequest& request) {
    std::vector<AccountReconciliation> accounts;
    {
        auto rows =
            connection.query(kAccountsQuery, {request.entity, request.account, request.account});
        while (rows.next()) {
            AccountReconciliation a;
            a.conta = rows.textTrimmed(0).value_or("");
            a.contac = rows.textTrimmed(1).value_or("");
            a.banco = rows.textTrimmed(2).value_or("");
            a.fonte = rows.textTrimmed(3).value_or("");
            a.balcoTce = rows.textTrimmed(4).value_or("");
            a.entity = static_cast<int>(rows.integer(5).value_or(0));
            accounts.push_back(std::move(a));
        }
    }
    // The procedure takes dotted dates, so fiscal year 2018 gives "01.01.2018".
    const std::string yearStart = "01.01." + std::to_string(request.fiscalYear);
    // Lists use request.until while both balances use request.balanceDate. lists[i] lines up with
    // totals[i], so T1 is totals[0] and T4 is totals[3].
    for (auto& a : accounts) {
        a.lists[0] = bookPending(connection, a.conta, request.until, Side::Debits);
        a.lists[1] = bookPending(connection, a.conta, request.until, Side::Credits);
        a.lists[2] = statementPending(connection, a.conta, request.until, Side::Debits);
        a.lists[3] = statementPending(connection, a.conta, request.until, Side::Credits);
        for (std::size_t i = 0; i < 4; ++i)
            a.totals[i] = total(a.lists[i]);
        a.bookBalance =
            scalarAmount(connection.query(kBookBalanceQuery, {request.balanceDate, a.conta}));
        // The balance date is passed both as dotted text for the procedure's range and as a date
        // for the outer filters. The year is passed for both year tests.
        a.bankBalance = scalarAmount(connection.query(
            kBankBalanceQuery,
            {a.conta, yearStart, dottedDate(request.balanceDate), request.balanceDate,
             request.balanceDate, request.fiscalYear, request.fiscalYear}));
    }
    return accounts;
}

// Any model other than Model6 gets the Modelo 25 name.
std::string annexName(ReconciliationModel model) {
    return model == ReconciliationModel::Model6 ? "Deliberação TCE-RJ Nº 200/96 - Modelo 6"
                                                : "Modelo 25 da Deliberação TCE-RJ nº 277/17";
}

namespace {

// Columns of the lists and of the summary box, in millimetres from the left margin.
constexpr double kDateX = 2;
// Column positions in millimetres. The value column spans kValueX to kValueX + kValueWidth, 162 to
// 197.
constexpr double kNumberX = 28;
constexpr double kNameX = 52;
constexpr double kInnerX = 128;
constexpr double kValueX = 162;
constexpr double kValueWidth = 35;

// The two formats differ only in their prefix text. kCurrency is used for list items and list
// totals, kMoney for the summary box.
const report::NumberFormat kMoney{2, false, ""};
const report::NumberFormat kCurrency{2, false, "R$ "};

// A right-aligned "{field}" placeholder in the value column width, with a number format attached.
// For example, "SUM:VALOR" becomes "{SUM:VALOR}".
report::Element amount(double x, const std::string& field, const Font& font,
                       const report::NumberFormat& format = kMoney) {
    auto e = report::text(x, kValueWidth, "{" + field + "}", font, Align::Right);
    e.number = format;
    return e;
}

// The value starts right after the bold label, at x + labelWidth.
Band labelled(double x, double labelWidth, const std::string& label, const std::string& value,
              double width = 0) {
    const Font bold{9, true};
    return Band{{report::text(x, labelWidth, label, bold),
                 report::text(x + labelWidth, width, value, Font{9})}};
}

// Two label/value pairs on one band. The left value ends at 100 mm and the right label starts at
// 102 mm. With w1 = 18 the label covers 0–18 and its value 18–100.
Band pair(const std::string& l1, double w1, const std::string& v1, const std::string& l2, double w2,
          const std::string& v2) {
    const Font bold{9, true};
    const Font body{9};
    return Band{{report::text(0, w1, l1, bold), report::text(w1, 100 - w1, v1, body),
                 report::text(102, w2, l2, bold), report::text(102 + w2, 0, v2, body)}};
}

Band rule(double width = 0.3) {
    Band b{{report::line(0, 0.5, 0, width)}};
    b.minHeight = 1.5;
    return b;
}

// One line of the summary box: caption at the left, the value in the outer or inner column,
// a rule under it.
Band summaryLine(const std::string& caption, const std::string& field, bool inner = false,
                 const std::string& mark = "") {
    // The caption width depends on the column: an inner value leaves kInnerX − 4 = 124 mm, an
    // outer value kValueX − 30 = 132 mm. A mark is right-aligned to end at kValueX − 2 = 160 mm.
    // The value is moved to y 0.8 to sit level with the caption.
    const Font body{9};
    Band b;
    b.elements.push_back(
        report::textAt(2, 0.8, inner ? kInnerX - 4 : kValueX - 30, caption, Font{9, true}));
    if (!mark.empty())
        b.elements.push_back(
            report::textAt(kValueX - 27, 0.8, 25, mark, Font{8, true}, Align::Right));
    auto value = amount(inner ? kInnerX : kValueX, field, body);
    value.y = 0.8;
    b.elements.push_back(value);
    b.elements.push_back(report::line(0, 0, 0, 0.2));
    b.minHeight = 6;
    return b;
}

// MES_ANO comes from r.values, set in bankReconciliationReport. ENTIDADE_NOME and MUNICIPIO_CIDADE
// are not table columns either.
Bands model6Header() {
    Bands bands;
    bands.push_back(
        Band{{report::text(0, 0, "CONCILIAÇÃO BANCÁRIA", Font{12, true}, Align::Center)}});
    bands.push_back(report::spacer(2));
    bands.push_back(
        pair("Entidade:", 18, "{ENTIDADE_NOME}", "Município:", 20, "{MUNICIPIO_CIDADE}"));
    bands.push_back(labelled(0, 18, "Mês:", "{MES_ANO}"));
    bands.push_back(pair("Conta Bancária nº:", 36, "{CONTAC}", "Banco:", 14, "{BANCO}"));
    bands.push_back(report::spacer(1));
    bands.push_back(labelled(0, 45, "Demonstração da Conta:", ""));
    Band doubleRule{{report::line(0, 0.5, 0, 0.3), report::line(0, 1.3, 0, 0.3)}};
    doubleRule.minHeight = 3;
    bands.push_back(doubleRule);
    return bands;
}

Bands model25Header() {
    Bands bands;
    bands.push_back(Band{
        {report::text(0, 0, "MODELO 25 - CONCILIAÇÃO BANCÁRIA", Font{12, true}, Align::Center)}});
    bands.push_back(report::spacer(2));
    bands.push_back(
        pair("Entidade:", 18, "{ENTIDADE_NOME}", "Município:", 20, "{MUNICIPIO_CIDADE}"));
    bands.push_back(pair("Banco:", 14, "{BANCO}", "Fonte:", 14, "{FONTE}"));
    // "Aplicação Financeira" always prints with an empty value.
    bands.push_back(pair("Código Contábil:", 30, "{BALCO_TCE}", "Aplicação Financeira:", 40, ""));
    bands.push_back(pair("Conta Bancária nº:", 36, "{CONTAC}", "Mês:", 14, "{MES_ANO}"));
    bands.push_back(report::spacer(1));
    bands.push_back(labelled(0, 45, "Demonstração da Conta:", ""));
    bands.push_back(rule());
    return bands;
}

// Every list prints its titles, column heads and "Total", also with no items (its one blank
// row prints nothing).
report::Group listGroup() {
    // Grouping on LISTA inside the account group repeats these headings for each list number 1 to
    // 4. The footer total reads the VALOR sum that Modelo 6 registers in r.sums.
    const Font head{9, true};
    report::Group g;
    g.field = "LISTA";
    g.header = {report::spacer(3),
                Band{{report::text(0, 0, "{LISTA_ANEXO}", Font{9, true}, Align::Center)}},
                Band{{report::text(0, 0, "{LISTA_TITULO}", Font{10, true}, Align::Center)}},
                Band{{report::text(kDateX, 24, "{COL_DATA}", head),
                      report::text(kNumberX, 22, "{COL_NUMERO}", head),
                      report::text(kNameX, 100, "{COL_NATUREZA}", head),
                      report::text(kValueX, kValueWidth, "Valor", head, Align::Right)}},
                rule(0.2)};
    Band totalLine{{report::line(kValueX, 0, kValueWidth, 0.2),
                    report::textAt(kValueX - 30, 0.8, 28, "Total", Font{9, true}, Align::Right),
                    amount(kValueX, "SUM:VALOR", Font{9, true}, kCurrency)}};
    // The last element is the amount. It is lowered after construction because amount() builds it
    // at the default height.
    totalLine.elements.back().y = 0.8;
    totalLine.minHeight = 6;
    g.footer = {totalLine};
    return g;
}

// The description column is kValueX − kNameX − 2 = 108 mm wide, so it stops 2 mm before the value
// column.
Band listDetail() {
    const Font body{9};
    Band b{{report::text(kDateX, 24, "{DATA}", body), report::text(kNumberX, 22, "{NUMERO}", body),
            report::text(kNameX, kValueX - kNameX - 2, "{NATUREZA}", body),
            amount(kValueX, "VALOR", body, kCurrency)}};
    return b;
}

// The summary fields match the last seven table columns. SOMAR is T2 + T3 and SUBTRAIR is T1 + T4.
// T1 and T4 print in the inner column as the parts of SUBTRAIR.
Bands model6Summary(const std::string& until) {
    Bands bands;
    bands.push_back(report::spacer(5));
    bands.push_back(Band{{report::line(0, 0, 0, 0.4)}});
    Band first = summaryLine("SALDO DO EXTRATO DE CONTA NO ÚLTIMO DIA DO MÊS ( " + until + " )",
                             "SALDO_BANCO");
    first.elements.push_back(
        report::textAt(2, 5, 100, "saldo dos Anexo I e Anexo II", Font{8, false, true}));
    first.minHeight = 10;
    bands.push_back(first);
    // This band carries two captions: the second sits 5 mm lower, but only the SOMAR value prints.
    Band add = summaryLine("1 - Depósitos ainda não creditados no extrato - ANEXO I", "SOMAR",
                           false, "(SOMAR)");
    add.elements.push_back(report::textAt(
        2, 5, kValueX - 30, "2 - Débitos vários não contabilizados - ANEXO II", Font{9, true}));
    add.minHeight = 10;
    bands.push_back(add);
    bands.push_back(summaryLine("3 - Cheques emitidos e ainda não apresentados", "T1", true));
    bands.push_back(summaryLine("4 - Créditos vários não contabilizados - ANEXO III", "T4", true));
    bands.push_back(summaryLine("", "SUBTRAIR", false, "(SUBTRAIR)"));
    bands.push_back(summaryLine("SUB-TOTAL", "SUBTOTAL"));
    bands.push_back(
        summaryLine("SALDO QUE TEM QUE COINCIDIR COM OS REGISTRO CONTÁBEIS:", "SALDO_CONTABIL"));
    bands.push_back(Band{{report::line(0, 0, 0, 0.4)}});
    return bands;
}

// Modelo 25 prints only the outer column: bank balance, SOMAR (T2 + T3) as Anexo I, SUBTRAIR (T1 +
// T4) as Anexo II, then the book balance.
Bands model25Summary(const std::string& until) {
    Bands bands;
    bands.push_back(report::spacer(5));
    bands.push_back(Band{{report::line(0, 0, 0, 0.4)}});
    bands.push_back(summaryLine("SALDO DO EXTRATO DE CONTA NO ÚLTIMO DIA DO MÊS ( " + until + " )",
                                "SALDO_BANCO"));
    bands.push_back(summaryLine("Débitos - Anexo I (B)", "SOMAR"));
    bands.push_back(summaryLine("Créditos - Anexo II (C)", "SUBTRAIR"));
    bands.push_back(summaryLine("Saldo ajustado correspondente ao registro contábil (A + B - C)",
                                "SALDO_CONTABIL"));
    bands.push_back(Band{{report::line(0, 0, 0, 0.4)}});
    return bands;
}

// Used only by Modelo 25, as the middle signature note.
const char* const kDeclaration =
    "Declaro que os valores acima descritos guardam paridade com o constante nos registros "
    "contábeis OU não guardam paridade com o constante nos registros contábeis,conforme "
    "apontado em Notas Explicativas.";

// An empty head hides the column. The table and CSV also blank the item's matching value when its
// head is empty.
struct ListHeads {
    const char* anexo;
    const char* title;
    const char* date;
    const char* number;
    const char* nature;
};

// The index matches lists[0] to lists[3]. List 1 has no date or nature heads, so only its numbers
// and values print. Lists 3 and 4 print no numbers.
constexpr std::array<ListHeads, 4> kListHeads = {{
    {"", "CHEQUES  EMITIDOS E AINDA NÃO PROCESSADOS ", "", "Número", ""},
    {"ANEXO I", "DEPÓSITOS AINDA NÃO CREDITADOS NO EXTRATO", "Data", "Número",
     "Natureza do Crédito"},
    {"ANEXO II", "DÉBITOS VÁRIOS NÃO CONTABILIZADOS", "Data", "", "Natureza do Crédito"},
    {"ANEXO III", "CRÉDITOS VÁRIOS NÃO CONTABILIZADOS", "Data", "", "Natureza do Crédito"},
}};

// Order matters: 5 account columns, 6 list columns, 5 item columns (ITEM to VALOR) and 7 summary
// columns, 23 in all. bankReconciliationTable assembles every row in exactly this sequence.
const std::vector<std::string> kFields = {
    "CONTA",       "CONTAC",       "BANCO",    "FONTE",      "BALCO_TCE",     "LISTA",
    "LISTA_ANEXO", "LISTA_TITULO", "COL_DATA", "COL_NUMERO", "COL_NATUREZA",  "ITEM",
    "DATA",        "NUMERO",       "NATUREZA", "VALOR",      "SALDO_BANCO",   "SOMAR",
    "T1",          "T4",           "SUBTRAIR", "SUBTOTAL",   "SALDO_CONTABIL"};

} // namespace

// Starts from the shared annex frame with its own title, footer and portrait orientation. The
// model then decides the group structure and signature captions.
report::Report bankReconciliationReport(const ReconciliationPrint& print) {
    AnnexFrame frame = print.frame;
    frame.footer = annexName(print.model);
    frame.title = print.model == ReconciliationModel::Model6 ? "CONCILIAÇÃO BANCÁRIA  (Modelo 6)"
                                                             : "CONCILIAÇÃO BANCÁRIA  (Modelo 25)";
    frame.orientation = report::Orientation::Portrait;
    report::Report r = annexReport(frame);
    r.values["MES_ANO"] = print.monthYear;

    report::Group byAccount;
    byAccount.field = "CONTA";
    byAccount.startOnNewPage = true;
    const std::string until = print.until.toBrazilian();
    SignaturePlaces places;
    // Modelo 6 nests the list group under the account group. A detail row prints only when ITEM is
    // non-empty, and VALOR is summed per list.
    if (print.model == ReconciliationModel::Model6) {
        byAccount.header = model6Header();
        byAccount.footer = model6Summary(until);
        places.captions = {"Responsável pelos Cheques", "Responsável pela Contabilidade", ""};
        r.groups = {byAccount, listGroup()};
        r.detail = {listDetail()};
        r.detailWhen = "ITEM";
        r.sums = {{"VALOR", "VALOR"}};
    } else {
        byAccount.header = model25Header();
        byAccount.footer = model25Summary(until);
        places.captions = {"Responsável pela Tesouraria", "Responsável pelo Setor Contábil", ""};
        places.notes = {"", kDeclaration, ""};
        r.groups = {byAccount};
    }
    // Signature bands go into the first group's footer, the account group, so they print after
    // each account's summary.
    for (auto& band : signatureBands(print.signatures, places))
        r.groups.front().footer.push_back(std::move(band));
    return r;
}

// Each row repeats the account columns and the seven summary figures, so every row of an account
// carries its summary.
report::Table bankReconciliationTable(const ReconciliationPrint& print,
                                      const std::vector<AccountReconciliation>& accounts) {
    report::Table table(kFields);
    for (const auto& a : accounts) {
        const std::vector<std::string> account = {a.conta, a.contac, a.banco, a.fonte, a.balcoTce};
        const std::vector<std::string> summary = {
            a.bankBalance.toPlainString(),  a.toAdd().toPlainString(),
            a.totals[0].toPlainString(),    a.totals[3].toPlainString(),
            a.toSubtract().toPlainString(), a.subtotal().toPlainString(),
            a.bookBalance.toPlainString()};
        // Joins account columns, the middle values and the summary columns into one row. The
        // middle must hold 11 values to keep the row at 23 columns.
        const auto row = [&](std::vector<std::string> middle) {
            std::vector<std::string> values = account;
            values.insert(values.end(), middle.begin(), middle.end());
            values.insert(values.end(), summary.begin(), summary.end());
            table.addRow(std::move(values));
        };
        // Modelo 25 gets one row per account, with the 6 list columns and 5 item columns blank.
        if (print.model == ReconciliationModel::Model25) {
            row({"", "", "", "", "", "", "", "", "", "", ""});
            continue;
        }
        for (std::size_t list = 0; list < 4; ++list) {
            const auto& heads = kListHeads[list];
            const std::vector<std::string> listFields = {std::to_string(list + 1),
                                                         heads.anexo,
                                                         heads.title,
                                                         heads.date,
                                                         heads.number,
                                                         heads.nature};
            const auto item = [&](std::vector<std::string> values) {
                std::vector<std::string> middle = listFields;
                middle.insert(middle.end(), values.begin(), values.end());
                row(std::move(middle));
            };
            // An empty list still gets one row with a blank ITEM. The list's headings and total
            // then print while its detail band is skipped.
            if (a.lists[list].empty())
                item({"", "", "", "", ""});
            // ITEM "1" marks a real item. The date prints only when the item has one and the list
            // has a date head.
            for (const auto& p : a.lists[list])
                item({"1", p.date && heads.date[0] ? p.date->toBrazilian() : "",
                      heads.number[0] ? p.number : "", heads.nature[0] ? p.description : "",
                      p.amount.toPlainString()});
        }
    }
    return table;
}

// Builds a packet of seven text columns, one row per line. Amounts use format(2, ',', '.') for the
// pt-BR form.
std::string bankReconciliationCsv(ReconciliationModel model,
                                  const std::vector<AccountReconciliation>& accounts,
                                  const Date& until) {
    DataPacket packet({stringField("CONTA", 12), stringField("LINHA", 10), stringField("LISTA", 2),
                       stringField("DATA", 10), stringField("NUMERO", 20),
                       stringField("DESCRICAO", 120), stringField("VALOR", 24)});
    const auto money = [](const Decimal& d) { return d.format(2, ',', '.'); };
    const auto add = [&](const std::string& conta, const std::string& kind, const std::string& list,
                         const std::string& date, const std::string& number,
                         const std::string& text, const std::string& value) {
        const auto i = packet.appendRow();
        packet.setValue(i, "CONTA", Cell(conta));
        packet.setValue(i, "LINHA", Cell(kind));
        packet.setValue(i, "LISTA", Cell(list));
        packet.setValue(i, "DATA", Cell(date));
        packet.setValue(i, "NUMERO", Cell(number));
        packet.setValue(i, "DESCRICAO", Cell(text));
        packet.setValue(i, "VALOR", Cell(value));
    };
    const std::string parenthesised = "( " + until.toBrazilian() + " )";
    for (const auto& a : accounts) {
        // The account line puts the bank in NUMERO and the full account number in DESCRICAO.
        add(a.conta, "Conta", "", "", a.banco, a.contac, "");
        if (model == ReconciliationModel::Model6) {
            for (std::size_t list = 0; list < 4; ++list) {
                const auto& heads = kListHeads[list];
                const std::string n = std::to_string(list + 1);
                for (const auto& p : a.lists[list])
                    add(a.conta, "Item", n, p.date && heads.date[0] ? p.date->toBrazilian() : "",
                        heads.number[0] ? p.number : "", heads.nature[0] ? p.description : "",
                        money(p.amount));
                // A total line is written for every list, including empty ones, with the list
                // title as its description.
                add(a.conta, "Total", n, "", "", heads.title, money(a.totals[list]));
            }
            add(a.conta, "Resumo", "", "", "",
                "SALDO DO EXTRATO DE CONTA NO ÚLTIMO DIA DO MÊS " + parenthesised,
                money(a.bankBalance));
            add(a.conta, "Resumo", "", "", "", "(SOMAR)", money(a.toAdd()));
            add(a.conta, "Resumo", "", "", "", "3 - Cheques emitidos e ainda não apresentados",
                money(a.totals[0]));
            add(a.conta, "Resumo", "", "", "", "4 - Créditos vários não contabilizados - ANEXO III",
                money(a.totals[3]));
            add(a.conta, "Resumo", "", "", "", "(SUBTRAIR)", money(a.toSubtract()));
            add(a.conta, "Resumo", "", "", "", "SUB-TOTAL", money(a.subtotal()));
            add(a.conta, "Resumo", "", "", "",
                "SALDO QUE TEM QUE COINCIDIR COM OS REGISTRO CONTÁBEIS:", money(a.bookBalance));
        } else {
            // Modelo 25 writes only the four summary lines, with no list items or list totals.
            add(a.conta, "Resumo", "", "", "",
                "SALDO DO EXTRATO DE CONTA NO ÚLTIMO DIA DO MÊS " + parenthesised,
                money(a.bankBalance));
            add(a.conta, "Resumo", "", "", "", "Débitos - Anexo I (B)", money(a.toAdd()));
            add(a.conta, "Resumo", "", "", "", "Créditos - Anexo II (C)", money(a.toSubtract()));
            add(a.conta, "Resumo", "", "", "",
                "Saldo ajustado correspondente ao registro contábil (A + B - C)",
                money(a.bookBalance));
        }
    }
    return csvListing(packet);
}

// The account's own entity wins only when accountEntity finds exactly one DESCON row for it.
// Otherwise the chosen entity is returned. For example, an account of entity 3 chosen under 0
// gives 3.
int reportEntity(db::Connection& connection, int chosenEntity,
                 const std::optional<std::string>& account) {
    if (account)
        if (const auto owner = accountEntity(connection, *account))
            return *owner;
    return chosenEntity;
}

BankAnnex buildBankReconciliationAnnex(db::Connection& connection,
                                       const BankAnnexRequest& request) {
    // Reads only the digits of the fiscal-year text and skips any other character, so "2018" gives
    // 2018 and an empty text gives 0.
    int year = 0;
    for (const char c : request.fiscalYear)
        if (c >= '0' && c <= '9')
            year = year * 10 + (c - '0');
    ReconciliationRequest figures;
    figures.entity = request.entity;
    figures.account = request.account;
    // Both the list date and the balance date are the end of the period.
    figures.until = request.end;
    figures.balanceDate = request.end;
    figures.fiscalYear = year;

    BankAnnex annex;
    annex.accounts = reconcileAccounts(connection, figures);

    ReconciliationPrint print;
    print.model = request.model;
    print.frame.entity = readEntityHeader(connection, request.entity);
    print.frame.exercicio = request.fiscalYear;
    // The place and date line uses the city and state of the entity header just read.
    print.frame.dataRef =
        placeAndDate(print.frame.entity.city, print.frame.entity.state, request.end);
    print.monthYear = monthName(request.end.month) + " de " + request.fiscalYear;
    print.until = request.end;
    print.signatures = request.signatures;
    // The report and the table are built from the same print, so both follow the same model.
    annex.report = bankReconciliationReport(print);
    annex.table = bankReconciliationTable(print, annex.accounts);
    return annex;
}

} // namespace tcerj::annexes

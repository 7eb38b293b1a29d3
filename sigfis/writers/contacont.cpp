// ContaCont.txt: the local chart of accounts related to the court's chart, with the bank
// account of each account that has one.
#include "common/documents.h"
#include "common/text_filters.h"
#include "sigfis/writers/accounting_support.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {

// The court's query joins every account with every journal line and lets a DISTINCT fold
// them back to one row per account and bank link; at a large municipality that is millions
// of joined rows for a hundred accounts. The journal only decides which accounts are sent:
//   - with the month filter, the accounts with a line of the month whose company is ours or
//     unknown (an account without lines fails the date test);
//   - without it, those with such a line anywhere, and the accounts without lines (their
//     NULL company passes).
// So the journal is read once into the set of qualifying accounts (or probed per account
// when there is no date range to read by), with the same company test as the court's.
SqlQuery contaContQuery(WriterContext& frame) {
    SqlQuery q;
    const std::string relatedOnlyFilter =
        frame.relatedAccountsOnly() ? " AND ((A.codigo_tce <> '') AND (A.codigo_tce IS NOT NULL)) "
                                    : "";
    std::string journalFilter;
    if (frame.monthAccountsOnly()) {
        journalFilter = R"sql(
            JOIN (SELECT DISTINCT B.BALCO FROM CONDIA_TCE B
                    LEFT JOIN TABEMPRESA E ON E.EMPRESA = B.UG
                    WHERE (E.EMPRESA = ? OR E.EMPRESA IS NULL)
                      AND (B.DATAE >= ? AND B.DATAE <= ?)) J ON J.BALCO = A.BALCO
        )sql";
        q.params.emplace_back(frame.entity());
        q.params.emplace_back(frame.periodStart());
        q.params.emplace_back(frame.periodEnd());
    }
    std::string where = "WHERE 1 = 1 ";
    if (!frame.monthAccountsOnly()) {
        where = R"sql(
            WHERE (EXISTS (SELECT 1 FROM CONDIA_TCE B
                           LEFT JOIN TABEMPRESA E ON E.EMPRESA = B.UG
                           WHERE B.BALCO = A.BALCO AND (E.EMPRESA = ? OR E.EMPRESA IS NULL))
                   OR NOT EXISTS (SELECT 1 FROM CONDIA_TCE B WHERE B.BALCO = A.BALCO))
        )sql";
        q.params.emplace_back(frame.entity());
    }
    // The original order is by account only; an account with several bank links needs the
    // rest of the key for the same file every time.
    q.sql = R"sql(
        SELECT DISTINCT
          A.BALCO as cd_ContaContabil,
          A.CODIGO_TCE as nu_SequencialTC,
          DD.foncodigo as foncodigo,
          Coalesce(c.banco, '')||Coalesce(c.agencia, '')||Coalesce(c.conta, '') as contaCorrente,
          c.recur as descrCorrente,
          C.BALCO as BALCO2,
          coalesce(C.BANCO,'  0') as BANCO,
          coalesce(C.AGENCIA, 0) as AGENCIA,
          coalesce(C.CONTA,0) as CONTA,
          A.TITCO,
          A.D_C,
          CASE
            WHEN A.TIPO = 'A' THEN 1
            ELSE 2
          END AS cd_RecebeLanc
        FROM
          CONPLA_TCE A
    )sql" + journalFilter +
            R"sql(
                left join DESCON_DETALHE DD on DD.balco_tce = A.balco
                  left join DESCON C on C.CONTA = DD.conta
            )sql" +
            where + relatedOnlyFilter + "ORDER BY 1, 2, 3, 4, 5, 6";
    return q;
}

namespace {

const FileLayout& contaContLayout() {
    static const FileLayout layout("ContaCont.txt", 314,
                                   {
                                       digits("ANO", 4),
                                       digits("UNIDADE", 4),
                                       text("CONTA", 34),
                                       digits("TIPO_CONTA", 1),
                                       digits("MES", 6),
                                       blank(34),
                                       clean("SEQ", 4),
                                       blank(4),
                                       clean("TITCO", 50),
                                       blank(4),
                                       text("NATUREZA", 1),
                                       text("cd_RecebeLanc", 1),
                                       text("BANCO", 4),
                                       clean("AGENCIA", 12),
                                       clean("CONTA_BANCO", 10),
                                       constant("N", 1),
                                       digits("FONCODIGO", 4),
                                       text("TEM_BANCO", 1),
                                       text("CONTA_CORRENTE", 30),
                                       clean("NOME_CONTA_CORRENTE", 100),
                                       digits("SEQUENCIA", 5),
                                   });
    return layout;
}

bool contaContRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    const std::string dc = row.textTrimmed("D_C").value_or("");
    const std::string nature = dc == "D" || dc == "C" ? dc : "M";
    const std::string tceCode = row.text("nu_SequencialTC").value_or("");
    const AccountCheck account = checkRowAccount(frame, row);
    const bool hasBank = !isBlank(account.bankAccount);
    record.set("ANO", std::to_string(frame.periodYear()))
        .set("UNIDADE", frame.unitCode())
        .set("CONTA", account.ledgerDigits)
        .set("TIPO_CONTA", accountKindCode(row.text("BALCO2").value_or("")))
        .set("MES", yearMonth(frame.periodYear(), frame.periodMonth()))
        .set("SEQ", account.chartSequence)
        .set("TITCO", lineBreaksAsSpaces(row.text("TITCO").value_or("")))
        .set("NATUREZA", nature)
        .set("CONTA_BANCO", row.text("CONTA"))
        .set("FONCODIGO", row.text("foncodigo"))
        .set("TEM_BANCO", hasBank ? "1" : "0")
        .set("CONTA_CORRENTE", account.bankAccount)
        .set("NOME_CONTA_CORRENTE", account.bankAccountName)
        .set("SEQUENCIA", account.chartSequence);
    if (account.chartSequence.empty())
        frame.logError(15, tceCode, "Menu Relacionamento > Plano de Contas",
                       "Informação de Relacionamento de Código inválido.", "SEQUENCIA");
    return true;
}

const SigfisFile& contaContFile() {
    static const SigfisFile file{&contaContLayout(), contaContQuery,
                                 [](WriterContext& frame) { frame.loadParameterTable("PLANO"); },
                                 contaContRow};
    return file;
}

void writeContaCont(WriterContext& frame) {
    writeSigfisFile(frame, contaContFile());
}

} // namespace

const CatalogEntry& contaContEntry() {
    static const CatalogEntry entry{"ContaCont.txt",     "02. Cadastro/Plano de Contas",
                                    Listing::Selectable, &contaContLayout(),
                                    writeContaCont,      6};
    return entry;
}

} // namespace tcerj::sigfis

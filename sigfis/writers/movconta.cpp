// MovConta.txt: the month's journal movement per account, bank account, source, kind of
// movement and month. January takes the bank accounts' opening balances from the bank
// register instead of the journal's opening entries.
#include "sigfis/writers/accounting_support.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& movContaLayout() {
    static const FileLayout layout("MovConta.txt", 111,
                                   {
                                       digits("ANO", 4),
                                       digits("UNIDADE", 4),
                                       text("CONTA", 34),
                                       text("tp_MovContabil", 1),
                                       digits("MES", 6),
                                       amount("DEBIT", 16),
                                       amount("CREDI", 16),
                                       text("CONTA_CORRENTE", 30),
                                   });
    return layout;
}

// The bank account, its source and its name only for cash and bank accounts (111, 114).
// An annulment (text beginning "ANULAÇÃO") counts against the other side: its credit as a
// negative debit, its debit as a negative credit, so neither side of it is lost.
constexpr const char* kMovementSelect =
    R"sql(
        SELECT
          A.BALCO as cd_ContaContabil,
          B.CODIGO_TCE as nu_SequencialTC,
          case
            when ((substring(A.BALCO from 1 for 3) = '111') OR (substring(A.BALCO from 1 for 3) = '114')) then d.foncodigo
            else null
          end as foncodigo,
          case
            when ((substring(A.BALCO from 1 for 3) = '111') OR (substring(A.BALCO from 1 for 3) = '114')) then Coalesce(d.banco, '')||Coalesce(d.agencia, '')||Coalesce(d.conta, '')
            else null
          end as contaCorrente,
          case
            when ((substring(A.BALCO from 1 for 3) = '111') OR (substring(A.BALCO from 1 for 3) = '114')) then d.recur
            else null
          end as descrCorrente,
          CASE
            WHEN (A.IE IN (1,2)) THEN '1'
            WHEN (A.IE IN (35,36)) THEN '2'
            ELSE '3'
          END AS tp_MovContabil,
          EXTRACT(YEAR FROM A.DATAE) AS ANO,
          EXTRACT(MONTH FROM A.DATAE) AS MES,
          sum(case when A.DISCRI like 'ANULAÇÃO%' then (A.CREDI * -1) else A.DEBIT end) as DEBIT,
          sum(case when A.DISCRI like 'ANULAÇÃO%' then (A.DEBIT * -1) else A.CREDI end) as CREDI
        FROM
          CONDIA_TCE A
          INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO
          LEFT JOIN DESCON D ON D.conta = a.conta and d.empresa = a.ug
          LEFT JOIN TABEMPRESA E ON E.EMPRESA = A.UG
        WHERE
          (A.DATAE >= ? AND A.DATAE <= ?)   AND (E.EMPRESA = ? OR E.EMPRESA IS NULL)
    )sql";

// The opening balance of each bank account whose court account begins with 11111 but not
// with 1111101, as a kind-"1" movement of the fiscal year's month 1.
constexpr const char* kOpeningBalances =
    R"sql(
        select T.balco_tce as CD_CONTACONTABIL,
        B.CODIGO_TCE as NU_SEQUENCIALTC,
        T.FONCODIGO as FONCODIGO,
        coalesce(T.BANCO, '') || coalesce(T.AGENCIA, '') || coalesce(T.CONTA, '') as CONTACORRENTE,
        T.RECUR as DESCRCORRENTE,
        1 AS TP_MOVCONTABIL,
        (SELECT CADCLI.mexer FROM CADCLI) as ANO,
        '1' AS MES,
        T.SALDOINICIAL AS DEBIT,
        0 AS CREDI
        from descon T
        inner join CONPLA_TCE B on B.BALCO = T.BALCO_TCE
        where
        (T.BALCO_TCE like('11111%') and not(balco_tce like('1111101%')))
          AND (T.EMPRESA = ? OR T.EMPRESA IS NULL)
        UNION
    )sql";

SqlQuery movContaQuery(WriterContext& frame) {
    const long long entity = frame.entity();
    const std::string relatedOnlyFilter =
        frame.relatedAccountsOnly() ? " AND ((b.codigo_tce <> '') AND (b.codigo_tce IS NOT NULL)) "
                                    : "";
    // The month being generated, also when every month up to the last closed one is
    // generated in one run.
    const bool january = frame.periodMonth() == 1;
    SqlQuery q;
    if (january) {
        q.sql = std::string(kOpeningBalances) + kMovementSelect + relatedOnlyFilter +
                " and  not((A.BALCO like('11111%') and not(A.BALCO like ('1111101%'))) and "
                "A.ie in (1, 2)) ";
        q.params = {entity, frame.periodStart(), frame.periodEnd(), entity};
    } else {
        q.sql = std::string(kMovementSelect) + relatedOnlyFilter;
        q.params = {frame.periodStart(), frame.periodEnd(), entity};
    }
    // The whole key, so that rows of the same account come out in the same order every time.
    q.sql += "GROUP BY  1,2,3,4,5,6,7,8 order by 1, 2, 3, 4, 5, 6, 7, 8 ";
    return q;
}

struct DebitCredit {
    Decimal debit;
    Decimal credit;
};

// Opening and closing balances go out as one net amount in one column; ordinary movements
// with both totals.
DebitCredit debitAndCredit(const std::string& kind, const std::string& account, Decimal debit,
                           Decimal credit) {
    if (kind != "1" && kind != "2")
        return {debit, credit};
    if (kind == "1" && account.starts_with("11111")) {
        if (debit > Decimal{})
            return {debit, Decimal{}};
        return {Decimal{}, debit};
    }
    const Decimal net = credit - debit;
    if (net > Decimal{})
        return {Decimal{}, net};
    return {net, Decimal{}};
}

bool movContaRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    const AccountCheck account = checkRowAccount(frame, row);
    const std::string kind = row.textTrimmed("tp_MovContabil").value_or("");
    const std::string year = row.text("ANO").value_or("");
    const auto amounts = debitAndCredit(kind, row.text("cd_ContaContabil").value_or(""),
                                        row.decimal("DEBIT").value_or(Decimal{}),
                                        row.decimal("CREDI").value_or(Decimal{}));
    record.set("ANO", year)
        .set("UNIDADE", frame.unitCode())
        .set("CONTA", account.ledgerDigits)
        .set("tp_MovContabil", kind)
        .set("MES", yearMonth(year, row.text("MES").value_or("")))
        .set("DEBIT", amounts.debit)
        .set("CREDI", amounts.credit)
        .set("CONTA_CORRENTE", account.bankAccount);
    return true;
}

const SigfisFile& movContaFile() {
    static const SigfisFile file{&movContaLayout(), movContaQuery,
                                 [](WriterContext& frame) { frame.loadParameterTable("PLANO"); },
                                 movContaRow};
    return file;
}

void writeMovConta(WriterContext& frame) {
    writeSigfisFile(frame, movContaFile());
}

} // namespace

const CatalogEntry& movContaEntry() {
    static const CatalogEntry entry{"MovConta.txt",      "12. Informes/Movimento Contábil",
                                    Listing::Selectable, &movContaLayout(),
                                    writeMovConta,       9};
    return entry;
}

} // namespace tcerj::sigfis

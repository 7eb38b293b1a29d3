// PagEmp.txt: the month's payments per commitment and day, each with up to three of the
// bank accounts it was paid from.
#include "common/text_filters.h"
#include "sigfis/prepared_lookup.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/payment_common.h"
#include "sigfis/writers/writers.h"

#include <array>
#include <optional>

namespace tcerj::sigfis {
namespace {

// The three CONTA and three BANCO fields match kAccountSlots. Any further account of a payment has
// no place in the record.
const FileLayout& pagEmpLayout() {
    static const FileLayout layout("PagEmp.txt", 309,
                                   {
                                       digits("UNIDADE", 4),
                                       digits("cd_UnidadeOrcamentaria", 4),
                                       digits("NEMPG", 10),
                                       date("DTPAG"),
                                       digits("ANO", 4),
                                       amount("VALOR", 16),
                                       text("CONTA1", 34),
                                       text("CONTA2", 34),
                                       text("CONTA3", 34),
                                       blank(41),
                                       digits("COMPETENCIA", 6),
                                       digits("ORGAO", 4),
                                       constant(payment::kTrailingZero, 10),
                                       blank(10),
                                       text("BANCO1", 30),
                                       text("BANCO2", 30),
                                       text("BANCO3", 30),
                                   });
    return layout;
}

// The apportioned payments per commitment and day, and a zero-valued row for each
// liquidation settled in the month only by retentions. Sorted by commitment and day, then
// every other column, so the same data always gives the same file.
SqlQuery pagEmpQuery(WriterContext& frame) {
    // The entity is read once, then bound in both halves of the union.
    const long long entity = frame.entity();
    // The first half sums the apportioned movements, leaving out cheques marked DESCON. The second
    // half adds a zero-valued row for each settled order whose cheque is zero and whose
    // liquidation value equals its discount. ANO is the commitment's year (DATAE), while COMP and
    // MES are the payment's year and month. The six values are two triples of entity, start and
    // end.
    return {R"sql(
        SELECT
          C.EMPRESA,
          COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS cd_UnidadeOrcamentaria,
          (C.PODER||C.ORGAO) AS ORGAO,
          A.NEMPG,
          CAST(A.DTLAN AS DATE) AS DTPAG,
          SUM(A.VALOR) AS VALOR,
          EXTRACT(YEAR FROM B.DATAE) AS ANO,
          EXTRACT(YEAR FROM A.DTLAN) AS COMP,
          EXTRACT(MONTH FROM A.DTLAN) AS MES
        FROM
          RATEIO_PAGAMENTO A
          INNER JOIN DESPES B ON B.PKEMP = A.PKEMP
          INNER JOIN DESFOR D ON D.CODIF = B.CODIF
          INNER JOIN DESDIS C ON C.FICHA = B.FICHA
          INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO
        WHERE
          (C.EMPRESA = ? OR C.EMPRESA IS NULL)
          AND (A.DTLAN >= ? AND A.DTLAN <= ?)
          AND (C.EXTRA = 'N')
          AND ((B.VADEM > 0) OR (B.TPEM = 'DA' AND B.VADEM < 0))
          AND (NOT COALESCE(A.CHEQN,'') LIKE 'DESCON%')
        GROUP BY
          C.EMPRESA, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)),
          (C.PODER||C.ORGAO), A.NEMPG, A.DTLAN, B.DATAE
        UNION ALL
        SELECT DISTINCT C.EMPRESA,
          COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS CD_UNIDADEORCAMENTARIA,
          (C.PODER || C.ORGAO) AS ORGAO, B.NEMPG, CAST(O.DTPAG AS DATE) AS DTPAG,
          0 AS VALOR, EXTRACT(YEAR FROM B.DATAE) AS ANO,
          EXTRACT(YEAR FROM O.DTPAG) AS COMP, EXTRACT(MONTH FROM O.DTPAG) AS MES
        FROM DESSUB A
          INNER JOIN VIEWLIQ V ON V.PKEMP = A.PKEMP AND V.NUMSUB = A.NUMLIQ
          INNER JOIN DESPES B ON B.PKEMP = V.PKEMP
          INNER JOIN DESDIS C ON C.FICHA = B.FICHA
          INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO
          INNER JOIN SUBORD S ON S.PKEMP = A.PKEMP AND S.NUMSUB = A.NUMSUB
          INNER JOIN ORDPAG O ON O.ORDPG = S.ORDPG
          INNER JOIN CHEQORD H ON H.ORDPG = O.ORDPG
        WHERE
          (C.EMPRESA = ? OR C.EMPRESA IS NULL)
          AND (O.DTPAG >= ? AND O.DTPAG <= ?)
          AND (C.EXTRA = 'N')
          AND O.COMP = 'S'
          AND ((B.VADEM > 0) OR (B.TPEM = 'DA' AND B.VADEM < 0))
          AND ((H.VALOR = 0) AND (A.VADEM <> 0 AND A.VADEM = A.DESCO))
          AND (COALESCE(H.CHEQN,'') NOT LIKE '%DESCON%')
        GROUP BY C.EMPRESA, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)),
          (C.PODER || C.ORGAO), B.NEMPG, O.DTPAG, B.DATAE
        ORDER BY 4, 5, 7, 2, 3, 1, 6
    )sql",
            {entity, frame.periodStart(), frame.periodEnd(), entity, frame.periodStart(),
             frame.periodEnd()}};
}

// The bank accounts a payment was made from, one row per apportioned movement of the
// commitment in the month; the bank account is its parts joined, a missing part counting as
// empty. In the order of the movements (day, account, source).
std::string accountsSql(const std::string& relatedOnlyFilter) {
    // The four placeholders are entity, commitment number, period start and period end, in the
    // order fillAccounts binds them. Because the day is not a key, every PagEmp row of one
    // commitment in the month gets the same account list.
    return R"sql(
        SELECT
          P.BALCO AS cd_ContaContabil,
          P.CODIGO_TCE AS nu_SequencialTC,
          C.FONCODIGO,
          COALESCE(E.BANCO, '')||COALESCE(E.AGENCIA, '')||COALESCE(E.CONTA, '')
            AS contaCorrente,
          E.RECUR AS descrCorrente
        FROM
          RATEIO_PAGAMENTO A
          INNER JOIN DESPES B ON B.PKEMP = A.PKEMP
          INNER JOIN DESFOR D ON D.CODIF = B.CODIF
          INNER JOIN DESDIS C ON C.FICHA = B.FICHA
          INNER JOIN DESCON E ON E.CONTA = A.CONTA
          INNER JOIN CONPLA_TCE P ON P.BALCO = E.BALCO_TCE
        WHERE
          (C.EMPRESA = ? OR C.EMPRESA IS NULL)
          AND (A.NEMPG = ?)
          AND (A.DTLAN >= ? AND A.DTLAN <= ?)
          AND (C.EXTRA = 'N')
          AND (NOT D.INSMF IS NULL OR D.INSMF <> '')
          AND ((B.VADEM > 0) OR (B.TPEM = 'DA' AND B.VADEM < 0))
    )sql" + relatedOnlyFilter +
           R"sql(
        ORDER BY A.DTLAN, A.CONTA, C.FONCODIGO
    )sql";
}

// The accounts query, prepared once for the file and run per payment with bound values.
using PaymentAccounts = PreparedLookup;

// Raising this also needs new CONTA and BANCO fields in the layout and new sets in fillAccounts.
constexpr std::size_t kAccountSlots = 3;

void fillAccounts(WriterContext& frame, PaymentAccounts& accounts, db::ResultSet& row,
                  Record& record) {
    // Slots left unfilled stay empty strings, so a payment with fewer accounts gets blank CONTA
    // and BANCO fields.
    std::array<std::string, kAccountSlots> account, bank;
    // The commitment number is bound as an integer, read from the current payment row.
    auto rows = accounts.rows(
        {frame.entity(), row.integer("NEMPG"), frame.periodStart(), frame.periodEnd()});
    // Every account is checked; the layout has room for the first three.
    for (std::size_t k = 0; rows.next(); ++k) {
        const std::string tceCode = rows.text("nu_SequencialTC").value_or("");
        const AccountCheck check = frame.checkAccountCode(
            rows.text("cd_ContaContabil").value_or(""), tceCode,
            rows.text("descrCorrente").value_or(""), rows.text("contaCorrente").value_or(""),
            rows.text("FONCODIGO").value_or(""));
        // The fourth and later accounts are still checked above but are not written.
        if (k < kAccountSlots) {
            // CONTA keeps only the digits of the TCE code; BANCO takes the bank account returned
            // by the check.
            account[k] = digitsOnly(tceCode);
            bank[k] = check.bankAccount;
        }
    }
    record.set("CONTA1", account[0])
        .set("CONTA2", account[1])
        .set("CONTA3", account[2])
        .set("BANCO1", bank[0])
        .set("BANCO2", bank[1])
        .set("BANCO3", bank[2]);
}

// The lookup starts empty because it can only be prepared inside the setup step, once PLANO is
// loaded. The row step dereferences it, so setup must run before any row. The lambdas capture by
// reference, so this file is local rather than static.
void writePagEmp(WriterContext& frame) {
    std::optional<PaymentAccounts> accounts;
    const SigfisFile file{
        &pagEmpLayout(), pagEmpQuery,
        [&](WriterContext& f) {
            f.loadParameterTable("PLANO");
            // When only related accounts are wanted, this filter drops plan accounts without a TCE
            // code.
            const std::string relatedOnlyFilter =
                f.relatedAccountsOnly()
                    ? " AND ((P.CODIGO_TCE <> '') AND (P.CODIGO_TCE IS NOT NULL)) "
                    : "";
            // The accounts query is prepared once here and reused for every payment row.
            accounts.emplace(f, accountsSql(relatedOnlyFilter));
        },
        [&](WriterContext& f, db::ResultSet& row, Record& record) {
            // COMPETENCIA is the payment's year and month, while ANO keeps the commitment's year
            // from the query.
            record.set("UNIDADE", f.unitCode()).set("COMPETENCIA", yearMonth(row, "COMP", "MES"));
            fillAccounts(f, *accounts, row, record);
            return true;
        }};
    writeSigfisFile(frame, file);
}

} // namespace

// The entry shares the static layout and names writePagEmp as its writer.
const CatalogEntry& pagEmpEntry() {
    static const CatalogEntry entry{
        "PagEmp.txt",        "17. Informes/exec. orçamentária/Empenhos/Pagamentos",
        Listing::Selectable, &pagEmpLayout(),
        writePagEmp,         4};
    return entry;
}

} // namespace tcerj::sigfis

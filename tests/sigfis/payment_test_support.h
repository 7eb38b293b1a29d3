// Helpers shared by the payment files' tests: the registers a payment goes through
// (units, budget lines, suppliers, commitments, liquidations, payments, apportioned
// movements, bank accounts) inserted with bound values.
#pragma once

#include "budget_test_support.h"
#include "fixture_rows.h"

namespace tcerj::test::payment {

// Two budget units: 02001010 with its court code 1234, 02002010 without one.
inline void addPaymentUnits(SigfisFixture& fx) {
    addOtherEntity(fx);
    fx.db().execute("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) "
                    "VALUES ('02', '001', '01', '02001010', 'GABINETE', 1234)");
    fx.db().execute("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) "
                    "VALUES ('02', '002', '01', '02002010', 'SECRETARIA', NULL)");
}

// A budget line of a unit and organ; entity, expense item and extra-budgetary mark vary.
inline void addPaymentLine(SigfisFixture& fx, int ficha, db::Param entity, const char* catec,
                           const char* codlo = "02001010", const char* power = "02",
                           const char* organ = "01", const char* extra = "N") {
    addAllocationLine(fx, {.ficha = ficha,
                           .entity = 1,
                           .catec = catec,
                           .codlo = codlo,
                           .power = power,
                           .organ = organ,
                           .dotac = money("100000"),
                           .extra = extra});
    fx.db().execute("UPDATE DESDIS SET EMPRESA = ? WHERE FICHA = ?", {entity, ficha});
}

inline void addLiquidation(SigfisFixture& fx, int pkemp, int numliq, const Date& date,
                           const char* value) {
    fx.db().execute("INSERT INTO DESLIQ (PKEMP, NUMLIQ, DATAE, VALOR) VALUES (?, ?, ?, ?)",
                    {pkemp, numliq, date, money(value)});
}

// A sub-commitment paid (or not, with a NULL date) on a liquidation.
inline void addSubPayment(SigfisFixture& fx, int pkemp, int numsub, db::Param dtpag,
                          const char* vapag, const char* desco = "0", int numliq = 0) {
    fx.db().execute(
        "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, VADEM, DESCO, DTPAG, VAPAG) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {pkemp, numsub, numliq ? numliq : numsub, money(vapag), money(desco), dtpag, money(vapag)});
}

struct Apportionment {
    int pkemp = 0;
    int nempg = 0;
    Date dtlan;
    const char* valor = "0";
    const char* cheqn = "000001";
    const char* conta = "0001";
    const char* ordpg = "000001/2018";
    int numsub = 1;
};

inline void addApportionment(SigfisFixture& fx, const Apportionment& a) {
    fx.db().execute(
        "INSERT INTO RATEIO_PAGAMENTO (PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA, "
        "ORDPG, NUMSUB) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {a.pkemp, a.nempg, a.dtlan, money(a.valor), a.cheqn, a.conta, a.ordpg, a.numsub});
}

inline void addBankAccount(SigfisFixture& fx, const char* conta, db::Param banco, db::Param agencia,
                           const char* balcoTce, const char* recur) {
    fx.db().execute("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, EMPRESA, BALCO_TCE, RECUR) "
                    "VALUES (?, ?, ?, 1, ?, ?)",
                    {conta, banco, agencia, balcoTce, recur});
}

} // namespace tcerj::test::payment

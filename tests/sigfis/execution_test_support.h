// Helpers shared by the tests of the budget execution files: the units and organs a
// commitment's line points at, suppliers, commitments, liquidations and payments.
#pragma once

#include "budget_test_support.h"
#include "fixture_rows.h"

namespace tcerj::test::execution {

// Two organs of power 02; unit 020101 has its court code, 020201 has none and 030101 has no
// organ row.
inline void addExecutionRegisters(SigfisFixture& fx) {
    addOtherEntity(fx);
    auto& db = fx.db();
    db.execute("INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('02', '01', 'SECRETARIA UM')");
    db.execute("INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('02', '02', 'SECRETARIA DOIS')");
    db.execute("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) "
               "VALUES ('02', '01', '01', '020101', 'GABINETE', 1234)");
    db.execute("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) "
               "VALUES ('02', '02', '01', '020201', 'FUNDO', NULL)");
    db.execute("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) "
               "VALUES ('03', '01', '01', '030101', 'SEM ORGAO', 77)");
    db.execute("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('1001', 'OBRA', '1')");
    db.execute("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2001', 'MANUT', '2')");
    db.execute("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2002', 'SEM', NULL)");
    db.execute("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('0001', 'OUTRO', '9')");
}

// A budget line of unit 020101 (organ 02 01) unless told otherwise.
struct ExecutionLine {
    int ficha = 0;
    db::Param entity = 1;
    const char* codlo = "020101";
    const char* organ = "01";
    const char* projativ = "2001";
    const char* extra = "N";
    db::Param rproc = nullptr;
    db::Param balco = "331100";
};

inline void addLine(SigfisFixture& fx, const ExecutionLine& l) {
    addAllocationLine(fx, {.ficha = l.ficha,
                           .catec = "3.3.90.30.00",
                           .codlo = l.codlo,
                           .projativ = l.projativ,
                           .organ = l.organ,
                           .extra = l.extra});
    fx.db().execute("UPDATE DESDIS SET EMPRESA = ?, RPROC = ?, BALCO = ? WHERE FICHA = ?",
                    {l.entity, l.rproc, l.balco, l.ficha});
}

inline void addLiquidation(SigfisFixture& fx, int pkemp, int numliq, const Date& date,
                           db::Param value) {
    fx.db().execute("INSERT INTO DESLIQ (PKEMP, NUMLIQ, DATAE, VALOR) VALUES (?, ?, ?, ?)",
                    {pkemp, numliq, date, value});
}

// A payment (DESSUB, seen through VIEWVAPAG once it has a date).
inline void addPayment(SigfisFixture& fx, int pkemp, int numsub, db::Param date, db::Param value) {
    fx.db().execute("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, VADEM, DESCO, DTPAG, VAPAG) "
                    "VALUES (?, ?, ?, ?, 0, ?, ?)",
                    {pkemp, numsub, numsub, value, date, value});
}

} // namespace tcerj::test::execution

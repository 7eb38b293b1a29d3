// Bank accounts of the trial year 2018 for the reconciliation annexes, reconciled at
// 31/03/2018, with every kind of pending item and figures worked out by hand:
//
// Account 1001 (entity 1):
//   list 1  28/12/2017 "99"  CHEQUE ANTIGO  40,00  (statement entry booked in 2017, matched in
//   April)
//           05/03/2018 "123" CHEQUE 123    100,00  (never matched)
//           10/03/2018 "124" CHEQUE 124     50,00  (matched in April)              T1 = 190,00
//   list 2  07/03/2018       DEPOSITO      200,00  (never matched)                 T2 = 200,00
//   list 3  (not booked)     TARIFA          5,00  (on the statement 12/03)        T3 =   5,00
//   list 4  05/04/2018       RENDIMENTO      8,00  (on the statement 14/03)        T4 =   8,00
//   never listed: the matched opening entry, "Saldo de Banco" (999,00, unmatched), a cheque
//   of April, a charge on April's statement, a charge booked in March.
//   book balance at 31/03: 1000 + 200 + 999 - 100 - 50 - 30 = 2.019,00
//   bank balance: 1000 - 30 (matched book entries) - 5 + 8 (statement, not booked by the
//   date) = 973,00; the charge booked in March is already in the books.
//   T2 + T3 = 205,00; T1 + T4 = 198,00; (T2 + T3) - (T1 + T4) = 7,00.
// Account 1002 (entity 1): no movement at all; everything 0,00.
// Account 2001 (entity 2): one cheque, never printed for entity 1.
#pragma once

#include "common/date.h"
#include "common/decimal.h"
#include "db/connection.h"
#include "db/param.h"

#include <vector>

namespace tcerj::test {

inline void addBankAnnexFixture(db::Connection& c) {
    const auto money = [](const char* text) { return *Decimal::parse(text); };
    const auto day = [](int d, int m, int y = 2018) { return Date{y, m, d}; };
    c.execute("UPDATE CADCLI SET CLNT1 = 'MUNICIPIO DE TESTE', CID = 'Niterói', EST = 'RJ', "
              "ENDERE = 'RUA DA PRAIA, 10'");
    c.execute("UPDATE TABEMPRESA SET MNOME = 'T', NOME = 'PREFEITURA MUNICIPAL DE TESTE', "
              "ENDERECO = 'PRAÇA CENTRAL, 1', CGC = '12.345.678/0001-90' WHERE EMPRESA = 1");
    c.execute("DELETE FROM TABEMPRESA WHERE EMPRESA = 2");
    c.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CAMARA', 2222)");
    const auto account = [&](const char* conta, const char* contac, int entity) {
        c.execute("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, CONTAC, EMPRESA, FONCODIGO, "
                  "BALCO_TCE, RECUR) VALUES (?, '001', '1234-5', ?, ?, '0100', '111110600', "
                  "'MOVIMENTO')",
                  {conta, contac, entity});
    };
    account("1001", "12345-6", 1);
    account("1002", "99999-0", 1);
    account("2001", "55555-5", 2);

    struct Book {
        int seq;
        const char* conta;
        Date dtlan;
        const char* cheqn;
        const char* nome;
        const char* credi;
        const char* debit;
        db::Param dtconcilia;
    };
    const std::vector<Book> books = {
        {1, "1001", day(2, 1), "", "SALDO INICIAL", "1000", "0", day(2, 1)},
        {2, "1001", day(5, 3), "123", "CHEQUE 123", "0", "100", nullptr},
        {3, "1001", day(10, 3), "124", "CHEQUE 124", "0", "50", day(5, 4)},
        {4, "1001", day(7, 3), "", "DEPOSITO", "200", "0", nullptr},
        {5, "1001", day(15, 3), "", "Saldo de Banco", "999", "0", nullptr},
        {6, "1001", day(10, 4), "125", "CHEQUE ABRIL", "0", "70", nullptr},
        {7, "1001", day(20, 2), "120", "CHEQUE 120", "0", "30", day(25, 2)},
        {8, "2001", day(6, 3), "7", "CHEQUE CAMARA", "0", "60", nullptr},
    };
    for (const auto& b : books)
        c.execute("INSERT INTO ORDCAI (SEQ_ORDCAI, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, "
                  "DTCONCILIA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                  {b.seq, b.conta, b.dtlan, b.cheqn, b.nome, money(b.credi), money(b.debit),
                   b.dtconcilia});

    struct Statement {
        int nlanc;
        Date dtconcilia;
        const char* cheqn;
        const char* nome;
        const char* debit;
        const char* credi;
        db::Param dtcontabilizado;
    };
    const std::vector<Statement> statement = {
        {1, day(12, 3), "", "TARIFA", "5", "0", nullptr},
        {2, day(14, 3), "", "RENDIMENTO", "0", "8", day(5, 4)},
        {3, day(20, 2), "", "TARIFA FEV", "3", "0", day(2, 3)},
        {4, day(5, 4), "99", "CHEQUE ANTIGO", "40", "0", day(28, 12, 2017)},
        {5, day(20, 4), "", "TARIFA ABRIL", "2", "0", nullptr},
    };
    for (const auto& s : statement)
        c.execute("INSERT INTO ORDCAIBANCO (NLANC, CONTA, DTCONCILIA, CHEQN, NOME, DEBIT, CREDI, "
                  "DTCONTABILIZADO) VALUES (?, '1001', ?, ?, ?, ?, ?, ?)",
                  {s.nlanc, s.dtconcilia, s.cheqn, s.nome, money(s.debit), money(s.credi),
                   s.dtcontabilizado});
}

} // namespace tcerj::test

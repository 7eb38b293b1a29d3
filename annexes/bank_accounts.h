// The bank accounts (DESCON) the reconciliation dialog picks from: by an exact account code
// or full account number typed in its fields, and the search of "Pesquisa de contas". Every
// typed text travels as a bound value.
#pragma once

#include "common/decimal.h"

#include <string>
#include <vector>

namespace tcerj::db {
class Connection;
}

namespace tcerj::annexes {

// A row of the lookup's grid.
struct BankAccountRow {
    std::string banco;
    std::string conta;
    std::string contac;
    int empresa = 0;
    std::string recur;
    Decimal debit;
    Decimal credi;
    Decimal saldo;
    std::string balco;
    std::string tipo;
    std::string vingrupo;
    std::string vincodigo;
};

// The accounts whose CONTA (or CONTAC) is exactly the text; the dialog takes the account when
// there is exactly one.
std::vector<BankAccountRow> accountsWithCode(db::Connection& connection, const std::string& conta);
std::vector<BankAccountRow> accountsWithNumber(db::Connection& connection,
                                               const std::string& contac);

// The filters of "Pesquisa de contas". The entity, the account and the full number are
// patterns split at ';': the first part starts the column, every later part occurs in it
// (case-insensitive), so the entity "3" also finds 30 to 39. The bank is an exact match. A
// blank filter is left out.
struct AccountSearch {
    std::string entity;
    std::string conta;
    std::string banco;
    std::string contac;
};

// The matching accounts ordered by RECUR.
std::vector<BankAccountRow> searchAccounts(db::Connection& connection, const AccountSearch& search);

} // namespace tcerj::annexes

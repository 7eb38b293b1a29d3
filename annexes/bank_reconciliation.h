// The bank reconciliation of an entity's accounts at a date, and its two printed forms:
// Modelo 6 (Deliberação 200/96: the four lists of pending items and the summary box) and
// Modelo 25 (Deliberação 277/17: the summary box only). Both print the same figures.
//
// Per account, the pending items up to the date:
//   list 1: book debits not matched by the statement (cheques not yet presented),
//   list 2: book credits not matched (deposits not yet credited),
//   lists 1 and 2 also take statement entries booked in an earlier year and matched only
//   after the date, and never book lines whose description begins with "Saldo de B";
//   list 3: statement debits matched by the date and not yet booked by it,
//   list 4: statement credits matched by the date and not yet booked by it;
// the book balance (ORDCAI up to the balance date) and the bank balance (the suite's
// PROCEDURE_ORDCAIBANCO from the first day of the fiscal year to the balance date). An
// account with no movement has empty lists and balances of 0,00.
#pragma once

#include "annexes/annex_frame.h"
#include "common/date.h"
#include "common/decimal.h"
#include "report/report_model.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tcerj::db {
class Connection;
}

namespace tcerj::annexes {

struct PendingItem {
    std::optional<Date> date;
    std::string number;
    std::string description;
    Decimal amount;
};

struct AccountReconciliation {
    std::string conta;
    std::string contac;
    std::string banco;
    std::string fonte;
    std::string balcoTce;
    int entity = 0;
    std::array<std::vector<PendingItem>, 4> lists; // lists 1 to 4
    std::array<Decimal, 4> totals;                 // T1 to T4
    Decimal bookBalance;
    Decimal bankBalance;

    Decimal toAdd() const { return totals[1] + totals[2]; }      // T2 + T3
    Decimal toSubtract() const { return totals[0] + totals[3]; } // T1 + T4
    Decimal subtotal() const { return toAdd() - toSubtract(); }
};

struct ReconciliationRequest {
    int entity = 0;
    std::optional<std::string> account; // none: every account of the entity
    Date until;                         // "Conciliação até a data": the lists
    Date balanceDate;                   // end of the reference period: the two balances
    int fiscalYear = 0;                 // the bank balance counts from its first day
};

// The entity a typed account code belongs to: its DESCON.EMPRESA when exactly one account has
// that code; none otherwise.
std::optional<int> accountEntity(db::Connection& connection, const std::string& account);

// The accounts of the request in account order, each with its lists, totals and balances.
// Empty when the entity has no such account ("Nenhuma Conta Encontrada para Essa Entidade!").
std::vector<AccountReconciliation> reconcileAccounts(db::Connection& connection,
                                                     const ReconciliationRequest& request);

enum class ReconciliationModel { Model6, Model25 };

struct ReconciliationPrint {
    ReconciliationModel model = ReconciliationModel::Model6;
    AnnexFrame frame;      // title and footer are set by bankReconciliationReport
    std::string monthYear; // "Março de 2018"
    Date until;            // the date shown in parentheses
    std::optional<SignatureRecord> signatures;
};

// The report and the rows it prints. The report groups on CONTA, one account per page.
report::Report bankReconciliationReport(const ReconciliationPrint& print);
report::Table bankReconciliationTable(const ReconciliationPrint& print,
                                      const std::vector<AccountReconciliation>& accounts);

// The same figures as lines for a spreadsheet: a header, then per account its line, for
// Modelo 6 every list item and list total, and the summary lines; pt-BR numbers.
std::string bankReconciliationCsv(ReconciliationModel model,
                                  const std::vector<AccountReconciliation>& accounts,
                                  const Date& until);

// The annex's footer name and title.
std::string annexName(ReconciliationModel model);

// The entity an annex prints for: the chosen one, or the typed account's own entity when the
// account is known (an account of entity 3 chosen under the consolidated 0 prints as 3's).
// Its signature record is the one the gate checks.
int reportEntity(db::Connection& connection, int chosenEntity,
                 const std::optional<std::string>& account);

// What the annex window and the command line give to print one of the two models.
struct BankAnnexRequest {
    ReconciliationModel model = ReconciliationModel::Model6;
    int entity = 0;                     // as reportEntity answers
    std::optional<std::string> account; // none: every account of the entity
    Date start;
    Date end; // the reconciliation date and the date of both balances
    std::string fiscalYear;
    std::optional<SignatureRecord> signatures; // none: no signature block
};

struct BankAnnex {
    std::vector<AccountReconciliation> accounts; // empty: nothing to print
    report::Report report;
    report::Table table;
};

// Reads the entity's header and accounts and builds the report with its rows; the same
// definition serves the preview, the printer, the PDF file and (through the accounts) the CSV.
BankAnnex buildBankReconciliationAnnex(db::Connection& connection, const BankAnnexRequest& request);

} // namespace tcerj::annexes

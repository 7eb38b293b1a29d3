// The reconciliation dialog's steps without widgets: leaving "Conta:" or "Conta Compl.:"
// takes the one account with that code or number, or opens "Pesquisa de contas" with the
// typed texts; the search button opens it without them; "&OK" checks the account and the date
// and builds the annex of the chosen account (or of all the entity's accounts), which the
// dialog shows in the report preview and stays open.
#pragma once

#include "annexes/bank_accounts.h"
#include "annexes/bank_reconciliation.h"
#include "gui/annexes/annex_window_controller.h"

#include <functional>
#include <optional>
#include <string>

namespace tcerj::gui {

// What the lookup opens with: its filter texts (the bank is always blank here).
struct AccountLookupRequest {
    std::string conta;
    std::string contac;
};

enum class BankAnnexField { Account, Search, Date };

struct BankAnnexHooks {
    // "Pesquisa de contas", modal: the row under the cursor on "&Ok", none on "&Cancela".
    std::function<std::optional<annexes::BankAccountRow>(const AccountLookupRequest&)> lookup;
    std::function<void(BankAnnexField)> focus;
    // The check before the report, for an entity other than the window's.
    std::function<bool(int entity)> signaturesReady;
    // Shows the built annex (the report preview).
    std::function<void(annexes::BankAnnex&)> show;
    // Runs the reading of the accounts, which may take a while (the wait cursor).
    std::function<void(const std::function<void()>&)> busy;
};

enum class BankAnnexOutcome { Shown, AccountMissing, DateMissing, DateInvalid, NoAccount, Stopped };

class BankAnnexController {
public:
    BankAnnexController(Session& session, UserDialogs& dialogs, annexes::ReconciliationModel model,
                        AnnexSelection selection, BankAnnexHooks hooks);

    // "CONCILIAÇÃO BANCÁRIA  (Modelo 6)" / "(Modelo 25)".
    std::string title() const;
    // The dialog's date at the start: the end of the window's period.
    std::string initialDate() const;

    const std::string& conta() const { return conta_; }
    const std::string& contac() const { return contac_; }
    // "Cód. Entidade: 3" once an account is chosen; empty before.
    std::string entityCaption() const;
    int reportEntity() const { return reportEntity_; }

    // Leaving the fields with their texts; the search button.
    void leaveAccount(const std::string& conta, const std::string& contac);
    void leaveNumber(const std::string& conta, const std::string& contac);
    void search();

    // "&OK": `accountText` is what "Conta:" shows.
    BankAnnexOutcome confirm(const std::string& accountText, const std::string& dateText,
                             bool allAccounts);

    // The last annex built by "&OK", for the tests.
    const std::optional<annexes::BankAnnex>& lastAnnex() const { return lastAnnex_; }

private:
    void take(const annexes::BankAccountRow& row, bool withNumber);
    void lookUp(const AccountLookupRequest& request, bool withNumber);

    Session& session_;
    UserDialogs& dialogs_;
    annexes::ReconciliationModel model_;
    AnnexSelection selection_;
    BankAnnexHooks hooks_;
    std::string conta_;
    std::string contac_;
    std::optional<int> accountEntity_;
    int reportEntity_ = 0;
    std::optional<annexes::BankAnnex> lastAnnex_;
};

} // namespace tcerj::gui

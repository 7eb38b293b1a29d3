/*
 * Runs the reconciliation dialog's account and report steps apart from its widgets. Leaving a
 * field or searching sets conta_, contac_ and the chosen account's entity, from the single
 * matching account or from the lookup hook, and the dialog reads them back after each step.
 * confirm checks the account and the date, and asks for signatures when the entity differs from
 * the window's. It then builds the annex for that entity and hands it to the show hook. Empty
 * hooks are skipped.
 */
#include "gui/annexes/bank_annex_controller.h"

#include "app/session.h"
#include "app/signatures.h"
#include "common/user_dialogs.h"

namespace tcerj::gui {

using annexes::ReconciliationModel;

namespace {

// Only spaces count as blank: an empty string is blank, a tab is not.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// Strips spaces at both ends: "  12 " gives "12", and only spaces give an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

// The report's entity starts as the window's and changes only when an account is taken; no account
// entity is known until then.
BankAnnexController::BankAnnexController(Session& session, UserDialogs& dialogs,
                                         ReconciliationModel model, AnnexSelection selection,
                                         BankAnnexHooks hooks)
    : session_(session), dialogs_(dialogs), model_(model), selection_(std::move(selection)),
      hooks_(std::move(hooks)), reportEntity_(selection_.entity) {}

std::string BankAnnexController::title() const {
    return model_ == ReconciliationModel::Model6 ? "CONCILIAÇÃO BANCÁRIA  (Modelo 6)"
                                                 : "CONCILIAÇÃO BANCÁRIA  (Modelo 25)";
}

std::string BankAnnexController::initialDate() const {
    return selection_.period.end.toBrazilian();
}

std::string BankAnnexController::entityCaption() const {
    return accountEntity_ ? "Cód. Entidade: " + std::to_string(*accountEntity_) : std::string();
}

// With withNumber false the typed full number stays; the account's entity becomes both the
// caption's and the report's.
void BankAnnexController::take(const annexes::BankAccountRow& row, bool withNumber) {
    conta_ = row.conta;
    if (withNumber)
        contac_ = row.contac;
    accountEntity_ = row.empresa;
    reportEntity_ = row.empresa;
}

// With no lookup hook nothing changes.
void BankAnnexController::lookUp(const AccountLookupRequest& request, bool withNumber) {
    if (!hooks_.lookup)
        return;
    // Cancelled: the fields stay as typed and the entity as it was.
    if (const auto row = hooks_.lookup(request))
        take(*row, withNumber);
}

// The typed texts are stored first, so they stay when the lookup is cancelled. A blank code stops
// here; exactly one account with the trimmed code is taken at once, and none or several open the
// lookup with both texts as filters.
void BankAnnexController::leaveAccount(const std::string& conta, const std::string& contac) {
    conta_ = conta;
    contac_ = contac;
    if (isBlank(conta))
        return;
    const auto rows = annexes::accountsWithCode(session_.connection(), trimmed(conta));
    if (rows.size() == 1)
        take(rows.front(), true);
    else
        lookUp({conta, contac}, true);
}

// Same as leaveAccount, but matched on the trimmed full number instead of the code.
void BankAnnexController::leaveNumber(const std::string& conta, const std::string& contac) {
    conta_ = conta;
    contac_ = contac;
    if (isBlank(contac))
        return;
    const auto rows = annexes::accountsWithNumber(session_.connection(), trimmed(contac));
    if (rows.size() == 1)
        take(rows.front(), true);
    else
        lookUp({conta, contac}, true);
}

void BankAnnexController::search() {
    // The search button takes the account and its entity; the full number stays as it is.
    lookUp({}, false);
}

BankAnnexOutcome BankAnnexController::confirm(const std::string& accountText,
                                              const std::string& dateText, bool allAccounts) {
    // An account counts as chosen only when the field has text and some account was taken before;
    // typed text alone fails, unless all accounts print.
    if (!allAccounts && (isBlank(accountText) || !accountEntity_)) {
        dialogs_.show({"Atenção", "Conta precisa ser Informada. Pesquise uma Conta!",
                       MessageIcon::Information});
        if (hooks_.focus)
            hooks_.focus(BankAnnexField::Search);
        return BankAnnexOutcome::AccountMissing;
    }
    const std::string date = trimmed(dateText);
    // Text made only of spaces and slashes, such as "  /  /    ", counts as missing, not invalid.
    if (date.find_first_not_of(" /") == std::string::npos) {
        dialogs_.show({"Atenção", "Data precisa ser Informada.", MessageIcon::Information});
        if (hooks_.focus)
            hooks_.focus(BankAnnexField::Date);
        return BankAnnexOutcome::DateMissing;
    }
    // The message quotes the date as given, untrimmed.
    const auto until = Date::parseBrazilian(date);
    if (!until) {
        dialogs_.show({"Atenção",
                       "A data \"" + dateText +
                           "\" não é uma data válida. Informe-a como "
                           "dd/mm/aaaa.",
                       MessageIcon::Warning});
        if (hooks_.focus)
            hooks_.focus(BankAnnexField::Date);
        return BankAnnexOutcome::DateInvalid;
    }

    // The window's entity, or the chosen account's own (also when all accounts print).
    const int entity = reportEntity_;
    // The window's click already asked about its own entity's signatures, so only a different
    // entity is asked here; a false answer stops without building.
    if (entity != selection_.entity && hooks_.signaturesReady && !hooks_.signaturesReady(entity))
        return BankAnnexOutcome::Stopped;

    annexes::BankAnnexRequest request;
    request.model = model_;
    request.entity = entity;
    // Left unset when all accounts print.
    if (!allAccounts)
        request.account = trimmed(accountText);
    // The period runs from the window's start date to the date given here.
    request.start = selection_.period.start;
    request.end = *until;
    request.fiscalYear = selection_.fiscalYear;
    // Signatures are read for the report's entity, which may differ from the window's.
    request.signatures = readSignature(session_.dataFolder(), std::to_string(entity));
    annexes::BankAnnex annex;
    const auto build = [&] {
        annex = annexes::buildBankReconciliationAnnex(session_.connection(), request);
    };
    // The busy hook runs the build itself; without it the build runs directly.
    if (hooks_.busy)
        hooks_.busy(build);
    else
        build();
    if (annex.accounts.empty()) {
        dialogs_.show(
            {"Atenção", "Nenhuma Conta Encontrada para Essa Entidade!", MessageIcon::Information});
        // Cleared so that lastAnnex never holds an annex from an earlier confirm after one that
        // found no account.
        lastAnnex_.reset();
        return BankAnnexOutcome::NoAccount;
    }
    // Copied before show, which gets the local annex and may move its parts out; lastAnnex_ keeps
    // the whole.
    lastAnnex_ = annex;
    if (hooks_.show)
        hooks_.show(annex);
    return BankAnnexOutcome::Shown;
}

} // namespace tcerj::gui

/*
 * Turns the chart-of-accounts window's extra actions into operations on the in-memory
 * ChartRelationship or the database, each returning a UserMessage for the window to display.
 * Export and import go through the exchange file and only touch the rows the window passes as
 * shown. The standard model is applied to every row in memory, and the automatic relationship is
 * first planned, then optionally questioned, then written to the database in one step. Any failure
 * is reported in the returned message rather than thrown.
 */
#include "gui/relations/chart_form_controller.h"

#include "app/session.h"
#include "common/utf8_path.h"
#include "relations/chart_exchange.h"
#include "relations/chart_relationship.h"

namespace tcerj::gui {

ChartFormController::ChartFormController(Session& session, relations::ChartRelationship& chart)
    : session_(session), chart_(chart) {}

UserMessage ChartFormController::exportTo(const std::filesystem::path& file,
                                          const std::vector<std::size_t>& shown) {
    // Any std::exception from building or writing the file becomes an error message carrying its
    // what() text, so the caller only has to show the result.
    try {
        relations::writeExchangeFile(file, relations::exchangeRowsOf(chart_, shown));
    } catch (const std::exception& e) {
        return {"Atenção", std::string("Arquivo não gravado: ") + e.what(), MessageIcon::Error};
    }
    return {"Atenção", "Arquivo:\r\n\r\n" + pathToUtf8(file) + "\r\n\r\nSalvo com Sucesso!",
            MessageIcon::Information};
}

UserMessage ChartFormController::importFrom(const std::filesystem::path& file,
                                            const std::vector<std::size_t>& shown) {
    // Declared outside the try so the counts are still available after a successful read and
    // apply.
    relations::ExchangeApplication applied;
    try {
        applied = relations::applyExchangeRows(chart_, relations::readExchangeFile(file), shown);
    } catch (const std::exception& e) {
        return {"Atenção", std::string("Arquivo não importado: ") + e.what(), MessageIcon::Error};
    }
    std::string text = "Operação Concluída com Sucesso!";
    // For example 5 applied, 2 unmatched and no refused rows gives the success line, "5 conta(s)
    // recebeu(ram) código." and "2 conta(s) do arquivo não está(ão) na lista mostrada.", then the
    // note about saving.
    text += "\r\r" + std::to_string(applied.applied) + " conta(s) recebeu(ram) código.";
    if (!applied.unmatched.empty())
        text += "\r" + std::to_string(applied.unmatched.size()) +
                " conta(s) do arquivo não está(ão) na lista mostrada.";
    if (!applied.refused.empty())
        text += "\r" + std::to_string(applied.refused.size()) +
                " conta(s) sintética(s) não recebe(m) código.";
    text += "\rAs alterações só vão para o banco de dados ao Salvar.";
    return {"Atenção", text, MessageIcon::Information};
}

bool ChartFormController::needsStandardModel() const {
    return relations::needsStandardModel(chart_);
}

std::optional<UserMessage> ChartFormController::applyStandardModel() {
    const auto model = relations::readStandardModel(session_.definitionsFolder());
    // The warning names the expected file path under the session's definitions folder.
    if (!model)
        return UserMessage{"Atenção",
                           std::string("Modelo padrão não encontrado: ") +
                               pathToUtf8(session_.definitionsFolder() / ArqPlanoPadraoXML),
                           MessageIcon::Warning};
    // Every row index from 0 to rowCount()-1 is listed so applyExchangeRows treats the whole chart
    // as shown; its counts are not reported here.
    std::vector<std::size_t> all(chart_.rowCount());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    relations::applyExchangeRows(chart_, *model, all);
    return std::nullopt;
}

std::vector<relations::AutomaticChange> ChartFormController::planAutomatic() {
    return relations::planAutomaticRelationship(relations::loadLocalAccounts(session_.connection()),
                                                chart_.chart());
}

std::optional<UserMessage>
ChartFormController::automaticQuestion(const std::vector<relations::AutomaticChange>& plan,
                                       bool pendingEdits) const {
    // Only changes whose old code exists and is non-empty count as replacements; a missing or
    // empty old code is a new relation.
    std::size_t replaced = 0;
    for (const auto& change : plan)
        if (change.oldCode && !change.oldCode->empty())
            ++replaced;
    // For example a plan of 10 changes, 3 with old codes, and pending edits gives the 10-account
    // line, the 3-replaced line, the discard line and the question.
    if (replaced == 0 && !pendingEdits)
        return std::nullopt;
    std::string text = std::to_string(plan.size()) + " conta(s) serão correlacionada(s).";
    if (replaced > 0)
        text +=
            "\r" + std::to_string(replaced) + " delas já têm código do TCE, que será substituído.";
    if (pendingEdits)
        text += "\rAs alterações não salvas da lista serão descartadas.";
    text += "\r\rDeseja continuar?";
    return UserMessage{"Atenção", text, MessageIcon::Warning};
}

ChartFormController::AutomaticOutcome
ChartFormController::runAutomatic(const std::vector<relations::AutomaticChange>& plan) {
    const db::SaveResult result =
        relations::applyAutomaticRelationship(session_.connection(), plan);
    // The true flag tells the window the database changed, so it can close.
    if (result.committed)
        return {{"Atenção", "Correlação Efetuada com Sucesso. O Sistema irá fechar a janela!",
                 MessageIcon::Information},
                true};
    std::string text = "Correlação não efetuada: nada foi gravado.";
    if (result.error)
        text += "\r" + *result.error;
    for (const auto& failure : result.failures) {
        // failure.row indexes the plan passed in, so each failing change is listed by its local
        // account code with the described failure and any database text.
        text += "\r" + plan[failure.row].balco + ": " + db::describeFailure(failure.failure);
        if (!failure.dbMessage.empty())
            text += " (" + failure.dbMessage + ")";
    }
    return {{"Atenção", text, MessageIcon::Error}, false};
}

} // namespace tcerj::gui

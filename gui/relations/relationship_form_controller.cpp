/*
 * Keeps the relationship being edited together with the connection it is saved on. It saves
 * through the relationship and turns the outcome into a UserMessage. Replacing the relationship
 * frees the old one.
 */
#include "gui/relations/relationship_form_controller.h"

#include "relations/relationship_texts.h"

namespace tcerj::gui {

RelationshipFormController::RelationshipFormController(
    db::Connection& connection, std::unique_ptr<relations::CodeRelationship> relationship)
    : connection_(connection), relationship_(std::move(relationship)) {}

void RelationshipFormController::replace(
    std::unique_ptr<relations::CodeRelationship> relationship) {
    relationship_ = std::move(relationship);
}

relations::RelationshipSave RelationshipFormController::save() {
    return relationship_->save(connection_);
}

UserMessage
RelationshipFormController::saveMessage(const relations::RelationshipSave& outcome) const {
    // There are four outcomes. An error gives the error's text. Failures give the summary followed
    // by one line per failed row. Kept-out rows give the success text plus their count, as a
    // warning. Otherwise the success text alone is shown as information.
    const auto& result = outcome.result;
    if (result.error)
        return {"Atenção", relations::saveProblemText(*result.error), MessageIcon::Error};
    if (!result.failures.empty()) {
        std::string text = outcome.summary();
        for (const auto& line : relationship_->failureLines(outcome))
            text += "\r" + line;
        return {"Atenção", text, MessageIcon::Error};
    }
    std::string text = successText_.empty() ? relations::kSaveSucceededText : successText_;
    if (!outcome.keptOut.empty()) {
        // For example, 3 kept-out rows append "\r\r3 linhas não gravadas: …", while exactly 1 uses
        // the singular wording.
        text += "\r\r" + std::to_string(outcome.keptOut.size()) +
                (outcome.keptOut.size() == 1
                     ? " linha não gravada: o código não existe no plano do TCE do exercício."
                     : " linhas não gravadas: os códigos não existem no plano do TCE do "
                       "exercício.");
        return {"Atenção", text, MessageIcon::Warning};
    }
    return {"Atenção", text, MessageIcon::Information};
}

std::string RelationshipFormController::pendingEditsQuestion() {
    return "Há alterações não salvas nesta lista.\rDeseja salvá-las?";
}

} // namespace tcerj::gui

#include "gui/relations/relationship_form_controller.h"

namespace tcerj::gui {

RelationshipFormController::RelationshipFormController(
    db::Connection& connection, std::unique_ptr<relations::CodeRelationship> relationship)
    : connection_(connection), relationship_(std::move(relationship)) {}

relations::RelationshipSave RelationshipFormController::save() {
    return relationship_->save(connection_);
}

UserMessage
RelationshipFormController::saveMessage(const relations::RelationshipSave& outcome) const {
    const auto& result = outcome.result;
    if (result.error)
        return {"Atenção",
                "Problemas ao salvar o Arquivo! O seguinte erro ocorreu: \"" + *result.error + "\"",
                MessageIcon::Error};
    if (!result.failures.empty()) {
        std::string text = outcome.summary();
        for (const auto& failure : result.failures) {
            text += "\r" + relationship_->text(failure.row, 0) + ": " +
                    db::describeFailure(failure.failure);
            if (!failure.dbMessage.empty())
                text += " (" + failure.dbMessage + ")";
        }
        return {"Atenção", text, MessageIcon::Error};
    }
    std::string text = "Alteração Salva Com Sucesso!";
    if (!outcome.keptOut.empty()) {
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
    return "Há alterações não salvas.\rDeseja salvá-las antes de fechar?";
}

} // namespace tcerj::gui

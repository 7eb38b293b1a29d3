#include "relations/code_relationship.h"

namespace tcerj::relations {

std::string RelationshipSave::summary() const {
    std::string text = db::saveSummary(result);
    if (!keptOut.empty()) {
        const std::string count = std::to_string(keptOut.size());
        text += keptOut.size() == 1 ? " " + count + " linha não gravada: código inválido."
                                    : " " + count + " linhas não gravadas: códigos inválidos.";
    }
    return text;
}

} // namespace tcerj::relations

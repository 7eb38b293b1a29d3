/*
 * Formats the messages shared by the relationship forms.
 */
#include "relations/relationship_texts.h"

namespace tcerj::relations {

std::string saveOutcomeText(const RelationshipSave& save, const char* successText) {
    return save.result.committed ? successText : save.summary();
}

std::string saveProblemText(const std::string& error) {
    return "Problemas ao salvar o Arquivo! O seguinte erro ocorreu: \"" + error + "\"";
}

std::string pickListCountText(std::size_t rows) {
    // The wording is kept as the users know it, with the same text for one row as for many.
    return std::to_string(rows) + " Registro Encontrados";
}

} // namespace tcerj::relations

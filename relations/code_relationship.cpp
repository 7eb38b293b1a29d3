/*
 * Builds the texts every code relationship shows after a save: a one-line summary, and failure
 * lines that name each row through rowName.
 */
#include "relations/code_relationship.h"

#include "relations/relationship_texts.h"

namespace tcerj::relations {

std::string RelationshipSave::summary() const {
    std::string text = db::saveSummary(result);
    if (!keptOut.empty()) {
        const std::string count = std::to_string(keptOut.size());
        // With two rows kept out, the summary gains " 2 linhas não gravadas: códigos inválidos.";
        // a single row takes the singular form.
        text += keptOut.size() == 1 ? " " + count + " linha não gravada: código inválido."
                                    : " " + count + " linhas não gravadas: códigos inválidos.";
    }
    return text;
}

std::vector<std::string> CodeRelationship::failureLines(const RelationshipSave& save) const {
    std::vector<std::string> lines;
    for (const auto& failure : save.result.failures) {
        std::string line = rowName(failure.row) + ": " + db::describeFailure(failure.failure);
        if (!failure.dbMessage.empty())
            line += " (" + failure.dbMessage + ")";
        lines.push_back(std::move(line));
    }
    // The whole save's error comes after the per-row lines.
    if (save.result.error)
        lines.push_back(saveProblemText(*save.result.error));
    return lines;
}

} // namespace tcerj::relations

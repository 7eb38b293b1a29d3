// What a relationship form does, without its widgets: keeps the relationship being edited,
// saves it on the program's connection and words the outcome for the person at the screen.
#pragma once

#include "common/error_translation.h"
#include "relations/code_relationship.h"

#include <memory>
#include <optional>
#include <string>

namespace tcerj::db {
class Connection;
}

namespace tcerj::gui {

class RelationshipFormController {
public:
    RelationshipFormController(db::Connection& connection,
                               std::unique_ptr<relations::CodeRelationship> relationship);

    relations::CodeRelationship& relationship() { return *relationship_; }
    const relations::CodeRelationship& relationship() const { return *relationship_; }

    relations::RelationshipSave save();
    // Another list in the same window (another entity's, for instance).
    void replace(std::unique_ptr<relations::CodeRelationship> relationship);
    // "Alteração Salva Com Sucesso!" after a commit; after a rollback the number of rows
    // that failed and, for each, its code and why. Never the success text when nothing
    // was committed.
    UserMessage saveMessage(const relations::RelationshipSave& outcome) const;

    static std::string pendingEditsQuestion();
    // The text after a committed save ("Alteração Salva Com Sucesso!" unless set).
    void setSuccessText(std::string text) { successText_ = std::move(text); }

private:
    std::string successText_;
    db::Connection& connection_;
    std::unique_ptr<relations::CodeRelationship> relationship_;
};

} // namespace tcerj::gui

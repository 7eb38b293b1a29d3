// What the chart-of-accounts window does beyond the shared relationship window, without its
// widgets: the exchange file, the standard model and the automatic relationship, each
// worded for the person at the screen.
#pragma once

#include "common/error_translation.h"
#include "relations/automatic_relationship.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace tcerj {
class Session;
}

namespace tcerj::relations {
class ChartRelationship;
}

namespace tcerj::gui {

class ChartFormController {
public:
    ChartFormController(Session& session, relations::ChartRelationship& chart);

    // Writes the rows shown that have a court code.
    UserMessage exportTo(const std::filesystem::path& file, const std::vector<std::size_t>& shown);
    // Gives the rows shown the codes of the file; nothing reaches the database before a save.
    UserMessage importFrom(const std::filesystem::path& file,
                           const std::vector<std::size_t>& shown);

    bool needsStandardModel() const;
    // The maker's standard relationship applied to every account; a message when the file
    // is missing, nothing otherwise (the save that follows says how it went).
    std::optional<UserMessage> applyStandardModel();

    std::vector<relations::AutomaticChange> planAutomatic();
    // Asked before an automatic relationship that would replace codes already given or
    // drop edits not saved; nullopt when there is nothing to ask.
    std::optional<UserMessage>
    automaticQuestion(const std::vector<relations::AutomaticChange>& plan, bool pendingEdits) const;
    struct AutomaticOutcome {
        UserMessage message;
        bool committed = false;
    };
    AutomaticOutcome runAutomatic(const std::vector<relations::AutomaticChange>& plan);

private:
    Session& session_;
    relations::ChartRelationship& chart_;
};

} // namespace tcerj::gui

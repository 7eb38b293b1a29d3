/*
 * Groups a flat list of lookup rows into group nodes with code nodes under them, and maps between
 * node positions and (group, code) keys. Grouping only compares each row with the previous one, so
 * the rows must arrive grouped, as the queries' ORDER BY delivers them.
 */
#include "relations/lookup_tree.h"

namespace tcerj::relations {

LookupTree LookupTree::build(const std::vector<LookupRow>& rows) {
    LookupTree tree;
    std::string previousGroup;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LookupRow& row = rows[i];
        std::string groupText = row.group + "   " + row.groupName;
        // Groups "1", "1", "2", "1" give three group nodes, because group "1" gets a second node
        // when it reappears.
        if (tree.groups_.empty() || groupText != previousGroup) {
            tree.groups_.push_back({groupText, {}});
            previousGroup = std::move(groupText);
        }
        tree.groups_.back().codes.push_back(
            {row.group + " " + row.code + "   " + row.codeName, {row.group, row.code}, i});
    }
    return tree;
}

const LookupKey& LookupTree::keyAt(const LookupPosition& position) const {
    const GroupNode& group = groups_.at(position.group);
    // A group node resolves to code 0. at() throws std::out_of_range for a position that does not
    // exist.
    return group.codes.at(position.code.value_or(0)).key;
}

std::optional<LookupPosition> LookupTree::find(const LookupKey& key) const {
    // The search is linear and returns the first match, always as a code-node position.
    for (std::size_t g = 0; g < groups_.size(); ++g)
        for (std::size_t c = 0; c < groups_[g].codes.size(); ++c)
            if (groups_[g].codes[c].key == key)
                return LookupPosition{g, c};
    return std::nullopt;
}

} // namespace tcerj::relations

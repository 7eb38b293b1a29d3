// The two-level pick lists of the resource links and the cost centres: rows of (group, code)
// shown as a tree of groups with their codes under them. Every code node keeps its own
// (group, code) key, so the choice never depends on how the node's text is cut; a group
// node stands for its first code.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tcerj::relations {

struct LookupRow {
    std::string group;
    std::string groupName;
    std::string code;
    std::string codeName;
};

struct LookupKey {
    std::string group;
    std::string code;
    friend bool operator==(const LookupKey&, const LookupKey&) = default;
};

// Where a node is: its group and, for a code node, its place under the group.
struct LookupPosition {
    std::size_t group = 0;
    std::optional<std::size_t> code; // none: the group node itself
    friend bool operator==(const LookupPosition&, const LookupPosition&) = default;
};

class LookupTree {
public:
    struct CodeNode {
        std::string text; // group + " " + code + "   " + code name
        LookupKey key;
        std::size_t row = 0; // in the rows the tree was built from
    };
    struct GroupNode {
        std::string text; // group + "   " + group name
        std::vector<CodeNode> codes;
    };

    // Rows in their order: a new group node whenever the group's text differs from the
    // previous row's, and a code node for every row under the current group.
    static LookupTree build(const std::vector<LookupRow>& rows);

    const std::vector<GroupNode>& groups() const { return groups_; }
    bool empty() const { return groups_.empty(); }

    // The code a node chooses: a code node its own key, a group node its first code's.
    const LookupKey& keyAt(const LookupPosition& position) const;
    // Where a code is, to select it again after the tree is rebuilt.
    std::optional<LookupPosition> find(const LookupKey& key) const;

private:
    std::vector<GroupNode> groups_;
};

} // namespace tcerj::relations

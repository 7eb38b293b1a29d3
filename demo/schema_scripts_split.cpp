/*
 * Splits the compiled schema scripts, keeping their order, into those run before a bulk load and
 * those run after it, by whether the script name contains "_indexes". Each script lands in exactly
 * one of the two lists.
 */
#include "demo/schema_scripts.h"

#include <string_view>

namespace tcerj::demo {

namespace {

bool isAfterLoad(const SchemaScript& s) {
    return std::string_view(s.name).find("_indexes") != std::string_view::npos;
}

} // namespace

std::vector<SchemaScript> scriptsBeforeLoad() {
    std::vector<SchemaScript> out;
    for (const auto& s : schemaScripts())
        if (!isAfterLoad(s))
            out.push_back(s);
    return out;
}

std::vector<SchemaScript> scriptsAfterLoad() {
    std::vector<SchemaScript> out;
    for (const auto& s : schemaScripts())
        if (isAfterLoad(s))
            out.push_back(s);
    return out;
}

} // namespace tcerj::demo

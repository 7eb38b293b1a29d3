// The DDL of the trial database, compiled into the program in file-name order
// (01_tables, 02_views, 03_procedures, 04_grants, 05_indexes).
#pragma once

#include <string>
#include <vector>

namespace tcerj::demo {

struct SchemaScript {
    const char* name;
    const char* text;
};

const std::vector<SchemaScript>& schemaScripts();

// The scripts to run before a bulk load (everything but the indexes and foreign keys) and
// after it.
std::vector<SchemaScript> scriptsBeforeLoad();
std::vector<SchemaScript> scriptsAfterLoad();

} // namespace tcerj::demo

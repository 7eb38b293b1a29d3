// The 65 SIGFIS files in the order the run calls their writers. The payroll, works and
// cession files are registered but never offered, so they are never written.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace tcerj::sigfis {

class WriterContext;

enum class Listing {
    Selectable, // an item of the form's list
    Payroll,    // listed as "NAME (FOLHA PAGTO)", disabled
    Works,      // listed as "NAME (VETADO)", disabled
    Unlisted,   // no item at all
};

struct CatalogEntry {
    std::string_view fileName;
    Listing listing;
    // Empty while the file's writer is still to be built: such a file cannot be chosen.
    std::function<void(WriterContext&)> write;
    bool available() const { return listing == Listing::Selectable && static_cast<bool>(write); }
};

const std::vector<CatalogEntry>& writerCatalog();

// The entry of a file name (any case), or nullptr.
const CatalogEntry* findCatalogEntry(std::string_view fileName);

} // namespace tcerj::sigfis

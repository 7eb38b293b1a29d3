// The 65 SIGFIS files in the order the run calls their writers. Each writer declares its
// file's entry (sigfis/writers/); everything else about a file (its title, its item in the
// form's list, whether it can be chosen) is read from that entry. The payroll, works and
// cession files are registered but never offered, so they are never written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tcerj::sigfis {

class FileLayout;
class WriterContext;

enum class Listing {
    Selectable, // an item of the form's list
    Payroll,    // listed as "NAME (FOLHA PAGTO)", disabled
    Works,      // listed as "NAME (VETADO)", disabled
    Unlisted,   // no item at all
};

using WriteFn = void (*)(WriterContext&);

struct CatalogEntry {
    std::string_view fileName;
    // Shown while the file is written and in the file lists.
    std::string_view title;
    Listing listing = Listing::Unlisted;
    // Null for a file the system never fills.
    const FileLayout* layout = nullptr;
    // Null while the file's writer is still to be built: such a file cannot be chosen.
    WriteFn write = nullptr;
    // The parallel run starts the heaviest files first before it has timed a month: the
    // larger, the sooner, by the file's share of a large municipality's month (the
    // benchmark's "por arquivo" table); 0 for the files that take no noticeable time.
    int weight = 0;
    bool available() const { return listing == Listing::Selectable && write != nullptr; }
};

const std::vector<CatalogEntry>& writerCatalog();

// The entry of a file name (any case), or nullptr.
const CatalogEntry* findCatalogEntry(std::string_view fileName);

// The entry's title; empty for a name outside the catalogue.
std::string fileTitle(std::string_view fileName);

} // namespace tcerj::sigfis

// What the catalogue says a file's records are, for the tests that build hostile rows.
#pragma once

#include "sigfis/catalog.h"
#include "sigfis/layout.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tcerj::test {

// The record length of the file's layout.
inline std::size_t layoutLength(std::string_view fileName) {
    const sigfis::CatalogEntry* entry = sigfis::findCatalogEntry(fileName);
    if (entry == nullptr || entry->layout == nullptr)
        throw std::logic_error("no layout for " + std::string(fileName));
    return static_cast<std::size_t>(entry->layout->recordLength());
}

} // namespace tcerj::test

// The manifest kept beside a month folder (never inside it: the folder is what is sent):
// for each file its record count, size, SHA-256 and, for the files with amount fields, the
// exact sum of each amount field. The same folder content always gives the same bytes: no
// dates or times inside, files in name order.
#pragma once

#include "common/decimal.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tcerj::sigfis {

struct AmountSum {
    std::string field;   // the layout's field name
    int firstColumn = 0; // 1-based, so that two fields of the same name stay apart
    int lastColumn = 0;
    Decimal sum; // in reais: the field holds hundredths
};

struct ManifestEntry {
    std::string file;
    std::size_t records = 0; // lines
    std::uintmax_t size = 0; // bytes
    std::string sha256;
    std::vector<AmountSum> amounts;
};

// The entries of every file of the folder, in name order. Throws UserError when the folder or
// a file cannot be read.
std::vector<ManifestEntry> describeMonthFolder(const std::filesystem::path& monthFolder);

// The manifest's text for the folder name and entries.
std::string manifestText(const std::string& name, const std::vector<ManifestEntry>& entries);

// "<pasta>.manifesto.txt" beside the folder: "MENSAL (03 - Março).manifesto.txt".
std::filesystem::path manifestPath(const std::filesystem::path& monthFolder);

// Writes (or replaces) the folder's manifest; returns its path. Throws UserError on failure.
std::filesystem::path writeMonthManifest(const std::filesystem::path& monthFolder);

struct StoredManifest {
    std::filesystem::path path;
    std::string text;
    bool matchesFolder = false; // the folder still has the content the manifest describes
};

// The manifest beside the folder, when there is one.
std::optional<StoredManifest> readMonthManifest(const std::filesystem::path& monthFolder);

} // namespace tcerj::sigfis

/*
 * Compares two folders of the same month, pairing files by name and records by a key built from
 * their layout. compareMonthFolders walks the sorted union of names and hands each file present in
 * both folders to compareFileRecords. That function queues the second file's lines by key, pairs
 * each line of the first file with the earliest unpaired line of the same key, and reports
 * unpaired second-file lines last.
 */
#include "sigfis/send_compare.h"

#include "common/cp1252.h"
#include "common/error.h"
#include "common/file_io.h"
#include "common/utf8_path.h"
#include "sigfis/catalog.h"
#include "sigfis/layout.h"
#include "sigfis/month_folder_reading.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <system_error>

namespace tcerj::sigfis {
namespace {

namespace fs = std::filesystem;

const FileLayout* layoutOf(std::string_view fileName) {
    const CatalogEntry* entry = findCatalogEntry(fileName);
    return entry == nullptr ? nullptr : entry->layout;
}

bool fits(const FileLayout* layout, std::string_view line) {
    return layout != nullptr && static_cast<int>(line.size()) == layout->recordLength();
}

// A line of any other length, or any line of a file without a layout, is keyed by its whole text.
std::string keyOf(const FileLayout* layout, std::string_view line) {
    if (!fits(layout, line))
        return "\n" + std::string(line); // never equal to a key made of fields
    std::string key;
    std::size_t column = 0;
    for (const auto& field : layout->fields()) {
        const auto width = static_cast<std::size_t>(field.width);
        if (field.format != Format::Amount && field.format != Format::Blank)
            key.append(line.substr(column, width));
        column += width;
    }
    return key;
}

std::string shown(std::string_view bytes) {
    return cp1252::toUtf8(bytes);
}

std::map<std::string, fs::path> filesOf(const fs::path& folder) {
    std::map<std::string, fs::path> files;
    for (const auto& path : monthFolderFiles(folder))
        files.emplace(pathToUtf8(path.filename()), path);
    return files;
}

} // namespace

std::vector<Difference> compareFileRecords(std::string_view fileName, std::string_view bytesA,
                                           std::string_view bytesB) {
    const FileLayout* layout = layoutOf(fileName);
    const auto linesA = recordLines(bytesA);
    const auto linesB = recordLines(bytesB);
    // Each key maps to the second file's line indexes in file order. Popping the front pairs equal
    // keys in order: with two first-file lines and one second-file line of key K, the first is
    // paired and the second is reported as removed.
    std::map<std::string, std::deque<std::size_t>> unmatchedB;
    for (std::size_t i = 0; i < linesB.size(); ++i)
        unmatchedB[keyOf(layout, linesB[i])].push_back(i);

    std::vector<Difference> out;
    const std::string file(fileName);
    std::set<std::size_t> matchedB;
    for (std::size_t i = 0; i < linesA.size(); ++i) {
        // operator[] adds an empty queue for a key the second file never had, which reads as no
        // candidate.
        auto& candidates = unmatchedB[keyOf(layout, linesA[i])];
        if (candidates.empty()) {
            out.push_back({file, Change::RecordRemoved, i + 1, 0, {}, 0, 0, shown(linesA[i]), {}});
            continue;
        }
        const std::size_t j = candidates.front();
        candidates.pop_front();
        matchedB.insert(j);
        // Equal keys with different lines occur only when both lines fit the layout, because an
        // unfitted line's key is its whole text; this is why layout is not null below.
        if (linesA[i] == linesB[j])
            continue;
        std::size_t column = 0;
        for (const auto& field : layout->fields()) {
            const auto width = static_cast<std::size_t>(field.width);
            const auto before = linesA[i].substr(column, width);
            const auto after = linesB[j].substr(column, width);
            if (before != after)
                out.push_back({file, Change::RecordChanged, i + 1, j + 1, field.name,
                               static_cast<int>(column) + 1, static_cast<int>(column + width),
                               shown(before), shown(after)});
            column += width;
        }
    }
    // Second-file lines that were never paired count as added; they follow every entry from the
    // first file, in second-file order.
    for (std::size_t j = 0; j < linesB.size(); ++j)
        if (!matchedB.count(j))
            out.push_back({file, Change::RecordAdded, 0, j + 1, {}, 0, 0, {}, shown(linesB[j])});
    return out;
}

std::vector<Difference> compareMonthFolders(const fs::path& folderA, const fs::path& folderB) {
    const auto filesA = filesOf(folderA);
    const auto filesB = filesOf(folderB);
    // The set gives name order and lists each name once, even when it is in both folders.
    std::set<std::string> names;
    for (const auto& [name, path] : filesA)
        names.insert(name);
    for (const auto& [name, path] : filesB)
        names.insert(name);
    std::vector<Difference> out;
    for (const auto& name : names) {
        const auto a = filesA.find(name);
        const auto b = filesB.find(name);
        // A file missing from the first folder is new and one missing from the second was removed;
        // neither lists its records.
        if (a == filesA.end()) {
            out.push_back({name, Change::FileAdded, 0, 0, {}, 0, 0, {}, {}});
            continue;
        }
        if (b == filesB.end()) {
            out.push_back({name, Change::FileRemoved, 0, 0, {}, 0, 0, {}, {}});
            continue;
        }
        auto found = compareFileRecords(name, readFileBytes(a->second), readFileBytes(b->second));
        out.insert(out.end(), std::make_move_iterator(found.begin()),
                   std::make_move_iterator(found.end()));
    }
    return out;
}

std::string changeText(Change change) {
    switch (change) {
    case Change::FileAdded:
        return "arquivo novo";
    case Change::FileRemoved:
        return "arquivo excluído";
    case Change::RecordAdded:
        return "incluído";
    case Change::RecordRemoved:
        return "excluído";
    case Change::RecordChanged:
        return "alterado";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

} // namespace tcerj::sigfis

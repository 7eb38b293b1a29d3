// Two generations of the same month compared file by file and record by record: records
// added, removed, and changed with each changed field's old and new value.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tcerj::sigfis {

enum class Change { FileAdded, FileRemoved, RecordAdded, RecordRemoved, RecordChanged };

struct Difference {
    std::string file;
    Change change = Change::RecordChanged;
    std::size_t lineA = 0; // 1-based; 0 when the record is not in the first folder
    std::size_t lineB = 0;
    std::string field; // RecordChanged: the field; empty otherwise
    int firstColumn = 0;
    int lastColumn = 0;
    std::string oldValue; // shown as Windows-1252 text
    std::string newValue;
};

// A record is matched by its key: every field but the amounts and the blanks, so a record
// whose amount changed is told as changed. A line the layout does not fit (or of a file
// without layout) is matched whole. Records of the same key are paired in order.
std::vector<Difference> compareFileRecords(std::string_view fileName, std::string_view bytesA,
                                           std::string_view bytesB);

// Every file of both folders, in name order. Throws UserError when a folder or a file
// cannot be read.
std::vector<Difference> compareMonthFolders(const std::filesystem::path& folderA,
                                            const std::filesystem::path& folderB);

// "incluído", "excluído", "alterado", "arquivo novo", "arquivo excluído".
std::string changeText(Change change);

} // namespace tcerj::sigfis

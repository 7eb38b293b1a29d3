// Both forms may hold an unmerged change log: every version of an edited record, the
// deleted ones, and a CHANGE_LOG list of (record, previous record, action) triples. A
// table shows only the current version of each record.
#pragma once

#include "params/datapacket.h"

#include <cstdint>
#include <vector>

namespace tcerj {

// Record status bits (the XML RowState attribute holds the same numbers).
inline constexpr unsigned kRecordSuperseded = 1;
inline constexpr unsigned kRecordDeleted = 2;
inline constexpr unsigned kRecordInserted = 4;
inline constexpr unsigned kRecordModified = 8;

struct StoredRecord {
    unsigned status = 0;
    std::vector<Cell> cells;
    // Binary form only: the field keeps the value of the version it replaces.
    std::vector<bool> unchanged;
};

// The current rows: records that are neither superseded nor deleted, each placed where
// the first version of its chain was stored (the original row order), with unchanged
// fields filled from the nearest earlier version that holds them. A change log that
// names records the packet does not have raises PacketFormatError.
std::vector<std::vector<Cell>> currentRows(std::vector<StoredRecord> records,
                                           const std::vector<std::uint32_t>& changeLog);

} // namespace tcerj

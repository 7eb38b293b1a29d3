/*
 * Folds every table opening, row and closing into one 64-bit FNV-1a style hash, so equal streams
 * of table names, columns and values give equal checksums and any change of order or content
 * changes it. Each value goes through canonicalText before mixing. The sink also counts rows
 * overall and per table name.
 */
#include "demo/generator/checksum_sink.h"

#include <type_traits>

namespace tcerj::demo {

// Strings are quoted and blobs prefixed with b, so the integer 5, the text '5' and the blob b'5'
// give three different texts; nulls print as <null>.
std::string canonicalText(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Null>)
                return "<null>";
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<T, Decimal>)
                return v.toPlainString();
            else if constexpr (std::is_same_v<T, std::string>)
                return "'" + v + "'";
            else if constexpr (std::is_same_v<T, TextBlob>)
                return "b'" + v.text + "'";
            else if constexpr (std::is_same_v<T, Date>)
                return v.toIso();
            else
                return v.date.toIso() + "T" + std::to_string(v.msecOfDay);
        },
        value);
}

void ChecksumSink::mix(const std::string& bytes) {
    for (unsigned char c : bytes) {
        hash_ ^= c;
        hash_ *= 0x100000001b3ULL;
    }
    // The separator after each piece keeps the boundaries in the hash: columns ab then c mix
    // differently from a then bc.
    hash_ ^= 0xff; // separator
    hash_ *= 0x100000001b3ULL;
}

int ChecksumSink::openTable(const std::string& table, const std::vector<std::string>& columns) {
    mix("T:" + table);
    for (const auto& c : columns)
        mix(c);
    // Ids come from a counter that only grows, so a closed id is never handed out again; rows
    // carry the id, and this map turns it back into the table name for the per-table count.
    open_[next_] = table;
    perTable_[table]; // tables without rows are listed too
    return next_++;
}

void ChecksumSink::row(int table, const Row& values) {
    mix("R:" + std::to_string(table));
    for (const auto& v : values)
        mix(canonicalText(v));
    ++rows_;
    ++perTable_[open_[table]];
}

void ChecksumSink::closeTable(int table) {
    mix("C:" + std::to_string(table));
    open_.erase(table);
}

} // namespace tcerj::demo

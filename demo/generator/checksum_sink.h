// A sink that only fingerprints what it receives (table names, columns, values in order):
// two runs with the same options must give the same fingerprint.
#pragma once

#include "demo/generator/row_sink.h"

#include <cstdint>
#include <map>
#include <string>

namespace tcerj::demo {

class ChecksumSink : public RowSink {
public:
    int openTable(const std::string& table, const std::vector<std::string>& columns) override;
    void row(int table, const Row& values) override;
    void closeTable(int table) override;

    std::uint64_t checksum() const { return hash_; }
    std::int64_t rows() const { return rows_; }
    const std::map<std::string, std::int64_t>& rowsPerTable() const { return perTable_; }

private:
    void mix(const std::string& bytes);
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
    std::int64_t rows_ = 0;
    std::map<int, std::string> open_;
    std::map<std::string, std::int64_t> perTable_;
    int next_ = 0;
};

// Canonical text of a value, shared by the checksum and the database dumps of the tests.
std::string canonicalText(const Value& value);

} // namespace tcerj::demo

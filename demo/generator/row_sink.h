// Where generated rows go: a database, a checksum, a test double. Several tables may be open
// at once (a header and its detail lines); rows arrive in a fixed order for a given seed.
#pragma once

#include "demo/generator/value.h"

#include <string>
#include <vector>

namespace tcerj::demo {

class RowSink {
public:
    virtual ~RowSink() = default;
    virtual int openTable(const std::string& table, const std::vector<std::string>& columns) = 0;
    virtual void row(int table, const Row& values) = 0;
    virtual void closeTable(int table) = 0;
};

} // namespace tcerj::demo

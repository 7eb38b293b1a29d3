// Keeps a table open on a sink for the lifetime of the object and sends rows to it.
#pragma once

#include "demo/generator/row_sink.h"

#include <string>
#include <vector>

namespace tcerj::demo {

class TableWriter {
public:
    TableWriter(RowSink& sink, const std::string& table, const std::vector<std::string>& columns)
        : sink_(sink), handle_(sink.openTable(table, columns)) {}
    ~TableWriter() { sink_.closeTable(handle_); }
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    void row(const Row& values) { sink_.row(handle_, values); }

private:
    RowSink& sink_;
    int handle_;
};

} // namespace tcerj::demo

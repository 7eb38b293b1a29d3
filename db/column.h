// What a query says about each of its columns.
#pragma once

#include <string>

namespace tcerj::db {

enum class ColumnType {
    Char,
    Varchar,
    SmallInt,
    Integer,
    BigInt,
    Float,
    Double,
    Date,
    Time,
    Timestamp,
    Blob,
    Boolean,
    Other
};

struct Column {
    std::string name;     // the column's own name; empty for an expression
    std::string alias;    // the name the query gives it (what lookups by name use)
    std::string relation; // table or view, empty for an expression
    ColumnType type = ColumnType::Other;
    int decimals = 0;    // NUMERIC/DECIMAL scale: digits after the point
    unsigned length = 0; // bytes in the message (CHAR/VARCHAR: characters in WIN1252)
    int subType = 0;     // blobs: 1 is text; integers: 1 NUMERIC, 2 DECIMAL
    bool nullable = true;

    bool isTextBlob() const { return type == ColumnType::Blob && subType == 1; }
    // Exact numbers: integers of any width, NUMERIC and DECIMAL.
    bool isExact() const {
        return type == ColumnType::SmallInt || type == ColumnType::Integer ||
               type == ColumnType::BigInt;
    }
};

} // namespace tcerj::db

// A forward cursor over a query's rows. Rows are fetched one at a time, never all at once.
// Each typed read answers std::nullopt for NULL, so NULL stays distinct from an empty text.
// Columns are found by position (0-based) or by name, without regard to case.
#pragma once

#include "common/date.h"
#include "common/decimal.h"
#include "db/column.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj::db {

namespace detail {
struct CursorState;
}

class ResultSet {
public:
    ResultSet(ResultSet&&) noexcept;
    ResultSet& operator=(ResultSet&&) noexcept;
    ~ResultSet();

    // Moves to the next row; false after the last one (and the cursor is then closed).
    bool next();
    void close();

    // Reads rows ahead, holding at most about byteBudget bytes of them, and answers how many
    // rows are left (the current one included) when the rest of the query fits; nothing when
    // it does not, and the rows read ahead are still returned by next() in order. This lets
    // a caller learn a small query's row count without running the query twice.
    std::optional<std::size_t> rowsLeftWithin(std::size_t byteBudget);

    const std::vector<Column>& columns() const;
    std::size_t columnCount() const { return columns().size(); }
    std::optional<std::size_t> findColumn(std::string_view name) const;
    // Throws DbError naming the column when the query has none of that name.
    std::size_t columnIndex(std::string_view name) const;

    bool isNull(std::size_t column) const;
    // Text as stored (CHAR keeps its trailing blanks); also reads text blobs whole, and
    // integers and exact numbers as plain digits.
    std::optional<std::string> text(std::size_t column) const;
    // Text without trailing blanks.
    std::optional<std::string> textTrimmed(std::size_t column) const;
    // Integers, exact numbers without fraction, and texts holding an integer.
    std::optional<std::int64_t> integer(std::size_t column) const;
    // Exact: integers, NUMERIC/DECIMAL with their scale, texts holding a number; DOUBLE and
    // FLOAT columns through their shortest exact decimal text.
    std::optional<Decimal> decimal(std::size_t column) const;
    // DOUBLE PRECISION and FLOAT columns only.
    std::optional<double> real(std::size_t column) const;
    // DATE, or the date part of a TIMESTAMP.
    std::optional<Date> date(std::size_t column) const;
    // TIMESTAMP, or a DATE at midnight.
    std::optional<DateTime> dateTime(std::size_t column) const;
    // TIME as milliseconds since midnight.
    std::optional<std::int32_t> time(std::size_t column) const;
    // BOOLEAN, or an integer (non-zero is true).
    std::optional<bool> boolean(std::size_t column) const;
    // The stored bytes without any conversion (binary blobs, or text in Windows-1252).
    std::optional<std::string> bytes(std::size_t column) const;

    bool isNull(std::string_view name) const { return isNull(columnIndex(name)); }
    std::optional<std::string> text(std::string_view name) const { return text(columnIndex(name)); }
    std::optional<std::string> textTrimmed(std::string_view name) const {
        return textTrimmed(columnIndex(name));
    }
    std::optional<std::int64_t> integer(std::string_view name) const {
        return integer(columnIndex(name));
    }
    std::optional<Decimal> decimal(std::string_view name) const {
        return decimal(columnIndex(name));
    }
    std::optional<double> real(std::string_view name) const { return real(columnIndex(name)); }
    std::optional<Date> date(std::string_view name) const { return date(columnIndex(name)); }
    std::optional<DateTime> dateTime(std::string_view name) const {
        return dateTime(columnIndex(name));
    }
    std::optional<std::int32_t> time(std::string_view name) const {
        return time(columnIndex(name));
    }
    std::optional<bool> boolean(std::string_view name) const { return boolean(columnIndex(name)); }
    std::optional<std::string> bytes(std::string_view name) const {
        return bytes(columnIndex(name));
    }

private:
    friend class Connection;
    friend class Statement;
    friend class Transaction;
    explicit ResultSet(std::shared_ptr<detail::CursorState> state);
    std::shared_ptr<detail::CursorState> state_;
};

} // namespace tcerj::db

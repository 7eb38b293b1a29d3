/*
 * Copies a query's remaining rows into a Table and turns each column's value into text according
 * to the column's declared type.
 */
#include "report/report_query_table.h"

#include "db/result_set.h"

namespace tcerj::report {

namespace {

std::string valueOf(const db::ResultSet& rows, std::size_t column, const db::Column& kind) {
    if (rows.isNull(column))
        return {};
    switch (kind.type) {
    case db::ColumnType::Date:
    case db::ColumnType::Timestamp:
        return rows.date(column)->toBrazilian();
    case db::ColumnType::Blob:
        // Text blobs are read as text; other blobs keep their raw bytes for image elements to
        // decode.
        return kind.isTextBlob() ? rows.text(column).value_or("") : rows.bytes(column).value_or("");
    case db::ColumnType::Float:
    case db::ColumnType::Double:
    case db::ColumnType::SmallInt:
    case db::ColumnType::Integer:
    case db::ColumnType::BigInt:
        return rows.decimal(column)->toPlainString();
    default:
        return rows.textTrimmed(column).value_or("");
    }
}

} // namespace

Table tableFromQuery(db::ResultSet& rows) {
    const auto& columns = rows.columns();
    std::vector<std::string> fields;
    for (const auto& column : columns)
        fields.push_back(column.alias.empty() ? column.name : column.alias);
    Table table(fields);
    // Reads until the cursor ends; a cursor already at its end gives a table with fields and no
    // rows.
    while (rows.next()) {
        std::vector<std::string> values;
        for (std::size_t c = 0; c < columns.size(); ++c)
            values.push_back(valueOf(rows, c, columns[c]));
        table.addRow(std::move(values));
    }
    return table;
}

} // namespace tcerj::report

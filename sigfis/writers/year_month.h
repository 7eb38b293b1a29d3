// The month of a record as the court's files write it: the row's ANO followed by its MES
// in two digits ("201803").
#pragma once

#include "app/db_result_set.h"
#include "common/field_fill.h"

#include <optional>
#include <string>

namespace tcerj::sigfis {

inline std::optional<std::string> yearMonth(const db::ResultSet& row) {
    const auto year = row.integer("ANO");
    const auto month = row.integer("MES");
    if (!year || !month)
        return std::nullopt;
    return std::to_string(*year) + IntToZeroStr(*month, 2);
}

} // namespace tcerj::sigfis

// The month of a record as the court's files write it, "yyyymm" ("201803"): the year
// followed by the month in two digits.
#pragma once

#include "db/result_set.h"

#include <optional>
#include <string>
#include <string_view>

namespace tcerj::sigfis {

std::string yearMonth(int year, int month);
// The year's text followed by the month's digits zero-filled to 2; an empty month gives "00".
std::string yearMonth(std::string_view year, std::string_view month);
// Of the row's year and month columns (ANO and MES unless named); NULL reads as empty text.
std::string yearMonth(const db::ResultSet& row, std::string_view yearColumn = "ANO",
                      std::string_view monthColumn = "MES");
// Of the row's ANO and MES when both are there; nothing (a blank field) when either is NULL.
std::optional<std::string> yearMonthWhenDated(const db::ResultSet& row);

} // namespace tcerj::sigfis

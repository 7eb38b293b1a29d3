// Pieces the accounting and treasury writers share: the "yyyymm" month fields, the account
// check of a row that carries the five relationship columns, and the walk of a register
// file that warns the user when the month has no rows.
#pragma once

#include "sigfis/sigfis_file.h"

#include <string>

namespace tcerj::sigfis {

// "yyyymm".
std::string yearMonth(int year, int month);
// The year's text followed by the month's digits zero-filled to 2 (ANO and MES columns).
std::string yearMonth(const std::string& year, const std::string& month);

// CheckAccountCode with the row's cd_ContaContabil, nu_SequencialTC, descrCorrente,
// contaCorrente and foncodigo.
AccountCheck checkRowAccount(TdmGeral& frame, db::ResultSet& rs);

} // namespace tcerj::sigfis

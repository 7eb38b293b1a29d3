// Pieces the accounting and treasury writers share: the "yyyymm" month fields, the account
// check of a row that carries the five relationship columns, and the walk of a register
// file that warns the user when the month has no rows.
#pragma once

#include "sigfis/sigfis_file.h"
#include "sigfis/writers/year_month.h"

#include <string>

namespace tcerj::sigfis {

// CheckAccountCode with the row's cd_ContaContabil, nu_SequencialTC, descrCorrente,
// contaCorrente and foncodigo.
AccountCheck checkRowAccount(WriterContext& frame, db::ResultSet& row);

} // namespace tcerj::sigfis

/*
 * Hands the row's account columns to the frame's account check, passing an empty string for each
 * NULL column.
 */
#include "sigfis/writers/accounting_support.h"

namespace tcerj::sigfis {

AccountCheck checkRowAccount(WriterContext& frame, db::ResultSet& row) {
    return frame.checkAccountCode(
        row.text("cd_ContaContabil").value_or(""), row.text("nu_SequencialTC").value_or(""),
        row.text("descrCorrente").value_or(""), row.text("contaCorrente").value_or(""),
        row.text("foncodigo").value_or(""));
}

} // namespace tcerj::sigfis

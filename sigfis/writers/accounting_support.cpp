#include "sigfis/writers/accounting_support.h"

namespace tcerj::sigfis {

AccountCheck checkRowAccount(WriterContext& frame, db::ResultSet& rs) {
    return frame.checkAccountCode(
        rs.text("cd_ContaContabil").value_or(""), rs.text("nu_SequencialTC").value_or(""),
        rs.text("descrCorrente").value_or(""), rs.text("contaCorrente").value_or(""),
        rs.text("foncodigo").value_or(""));
}

} // namespace tcerj::sigfis

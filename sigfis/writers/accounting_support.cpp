#include "sigfis/writers/accounting_support.h"

#include "common/field_fill.h"

#include <cstdio>

namespace tcerj::sigfis {

std::string yearMonth(int year, int month) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d", year, month);
    return buf;
}

std::string yearMonth(const std::string& year, const std::string& month) {
    return year + ZeroFill(month, 2);
}

AccountCheck checkRowAccount(TdmGeral& frame, db::ResultSet& rs) {
    return frame.CheckAccountCode(
        rs.text("cd_ContaContabil").value_or(""), rs.text("nu_SequencialTC").value_or(""),
        rs.text("descrCorrente").value_or(""), rs.text("contaCorrente").value_or(""),
        rs.text("foncodigo").value_or(""));
}

} // namespace tcerj::sigfis

// The municipality as the report headers show it, and the page header built from it that the
// municipality's own reports share (the annexes of an entity have their own).
#pragma once

#include "report/report_model.h"

#include <string>

namespace tcerj::db {
class Connection;
}

namespace tcerj::report {

// CADCLI's CLNT1, ENDERE, CGC, CID and EST.
struct MunicipalityHeader {
    std::string name;
    std::string address;
    std::string cnpj;
    std::string city;
    std::string state;
};

// Empty texts when CADCLI has no row.
MunicipalityHeader readMunicipalityHeader(db::Connection& connection);

// Puts MUNICIPIO, ENDERECO and CNPJ into the report's values.
void addMunicipalityValues(report::Report& report, const MunicipalityHeader& header);

// Name, address and CNPJ at the left, "Página n de m" and an optional "Exercício: " line at
// the right, then the titles centred (the first in bold) and a rule. With `exercicio` set,
// the report needs the value EXERCICIO.
report::Bands municipalityPageHeader(const std::vector<std::string>& titles, bool exercicio,
                                     bool withAddress = true);

} // namespace tcerj::report

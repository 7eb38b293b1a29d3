// "RELAÇÃO DE PROBLEMAS ENCONTRADOS": the commitments outstanding on 1 January whose unit of
// the earlier year (CODLO_ANT) is not a unit of this year's register, so that the user
// corrects them before the carried-over commitments go to the court.
#pragma once

#include "report/municipality_header.h"
#include "report/report_model.h"

#include <string>
#include <string_view>
#include <vector>

namespace tcerj::db {
class Connection;
}

namespace tcerj::relations {

struct UnitProblem {
    std::string empresa;
    std::string tipo;  // "EMPENHO"
    std::string chave; // the commitment's number (NEMPG)
    std::string valor; // the unit it names
    std::string erro;
    std::string solucao;
};

// By entity, kind, commitment and unit. None: the form says kNoUnitProblemsText.
std::vector<UnitProblem> unitProblems(db::Connection& connection, std::string_view fiscalYear);

// Grouped by TIPO and then by commitment, headed "Tipo:", "ID:" and "CAMPO:".
report::Report unitProblemReport(const report::MunicipalityHeader& header,
                                 const std::string& exercicio);
report::Table unitProblemTable(const std::vector<UnitProblem>& problems);

} // namespace tcerj::relations

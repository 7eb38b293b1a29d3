// The frame the municipality's problem lists share: the municipality's page header with
// "Exercício:" and "Página n de m", the rows grouped by their TIPO ("Tipo:") and then by the
// record they concern, and under each record every problem's "Erro:" and "Solução:" in full.
// The generation's error report and the check of the budget units of carried-over
// commitments print through it; each names its title and what heads a record.
#pragma once

#include "report/municipality_header.h"
#include "report/report_model.h"

#include <string>
#include <vector>

namespace tcerj::report {

// One label and the field printed after it in a record's header ("ID:" and ID).
struct RecordLabel {
    std::string label;
    std::string field;
    double labelWidth = 8; // millimetres
};

struct ProblemListLayout {
    std::string title;
    // The field whose change starts a new record (it need not be printed).
    std::string recordField;
    // Printed left to right in the record's header; the last one takes the rest of the line.
    std::vector<RecordLabel> recordLabels;
};

// The table needs TIPO, the record field, the labels' fields, ERRO and SOLUCAO; the report
// needs EXERCICIO, which this sets.
Report problemListReport(const MunicipalityHeader& header, const std::string& exercicio,
                         const ProblemListLayout& layout);

} // namespace tcerj::report

// "RELATORIO DE ERROS EXPORTAÇÃO SIGFIS": the generation's error log, grouped by file (TIPO)
// and then by record (ID), each row with its error and its solution in full.
#pragma once

#include "gui/report/municipality_header.h"
#include "gui/report/report_model.h"
#include "sigfis/error_log.h"

#include <string>
#include <vector>

namespace tcerj::gui {

report::Report errorReport(const MunicipalityHeader& header, const std::string& exercicio);

// The rows gathered by TIPO and then by ID, each in the order it first appears, so a log
// sorted on another column still prints every row once under its own group headers.
report::Table errorReportTable(const std::vector<sigfis::ErrorRow>& rows);

} // namespace tcerj::gui

// "RELATORIO DE ERROS EXPORTAÇÃO SIGFIS": the generation's error log, grouped by file (TIPO)
// and then by record (ID), each row with its error and its solution in full.
#pragma once

#include "report/municipality_header.h"
#include "report/report_model.h"
#include "sigfis/error_log.h"

#include <string>
#include <vector>

namespace tcerj::sigfis {

report::Report errorReport(const report::MunicipalityHeader& header, const std::string& exercicio);

// The rows gathered by TIPO and then by ID, each in the order it first appears, so a log
// sorted on another column still prints every row once under its own group headers.
report::Table errorReportTable(const std::vector<sigfis::ErrorRow>& rows);

} // namespace tcerj::sigfis

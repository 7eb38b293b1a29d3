// The two reports of the generation form, previewed on screen (print or save as PDF from the
// preview) or written straight to a PDF file (used by the tests and by "save as").
#pragma once
#include "report/municipality_header.h"
#include "report/report_model.h"
#include "sigfis/error_log.h"

#include <filesystem>
#include <string>
#include <vector>

class QWidget;

namespace tcerj::gui {

class DesktopDialogs;

// What the error report says of the run its log came from.
struct ErrorReportContext {
    std::string exercicio;
    std::string month;       // "03 - Março"; empty when not known
    std::string generatedAt; // "dd/mm/yyyy hh:mm" of the run; empty when not known
};

// "RELATORIO DE ERROS EXPORTAÇÃO SIGFIS": A4 portrait, grouped by TIPO then ID, with the
// month and the generation date under the titles.
report::Report errorReportFor(const report::MunicipalityHeader& header,
                              const ErrorReportContext& context);
// The PDF name the preview proposes: the report and its month.
std::string errorReportFileName(const ErrorReportContext& context);

// `rows` are the rows the error page's filters let through, in the grid's order.
void previewErrorReport(QWidget* parent, const report::MunicipalityHeader& header,
                        const ErrorReportContext& context,
                        const std::vector<sigfis::ErrorRow>& rows, DesktopDialogs& dialogs,
                        const std::string& folder = {});
void saveErrorReportPdf(const std::filesystem::path& pdf, const report::MunicipalityHeader& header,
                        const ErrorReportContext& context,
                        const std::vector<sigfis::ErrorRow>& rows);
void saveErrorReportPdf(const std::filesystem::path& pdf, const report::MunicipalityHeader& header,
                        const std::string& exercicio, const std::vector<sigfis::ErrorRow>& rows);

// "SEQUENCIA DE IMPORTAÇÃO": Letter paper, the text of the month folder's listing.
// The PDF name it proposes carries the month folder's name ("MENSAL (03 - Março)").
void previewFileListing(QWidget* parent, const report::MunicipalityHeader& header,
                        const std::string& listingText, DesktopDialogs& dialogs,
                        const std::string& folder = {}, const std::string& monthFolderName = {});
std::string fileListingFileName(const std::string& monthFolderName);
void saveFileListingPdf(const std::filesystem::path& pdf, const report::MunicipalityHeader& header,
                        const std::string& listingText);

} // namespace tcerj::gui

// The two reports of the generation form, previewed on screen (print or save as PDF from the
// preview) or written straight to a PDF file (used by the tests and by "save as").
#pragma once
#include "report/municipality_header.h"
#include "sigfis/error_log.h"

#include <filesystem>
#include <string>
#include <vector>

class QWidget;

namespace tcerj::gui {

// "RELATORIO DE ERROS EXPORTAÇÃO SIGFIS": A4 portrait, grouped by TIPO then ID. `rows` are the
// rows the error page's filters let through, in the grid's order.
void previewErrorReport(QWidget* parent, const report::MunicipalityHeader& header,
                        const std::string& exercicio, const std::vector<sigfis::ErrorRow>& rows);
void saveErrorReportPdf(const std::filesystem::path& pdf, const report::MunicipalityHeader& header,
                        const std::string& exercicio, const std::vector<sigfis::ErrorRow>& rows);

// "SEQUENCIA DE IMPORTAÇÃO": Letter paper, the text of the month folder's listing.
void previewFileListing(QWidget* parent, const report::MunicipalityHeader& header,
                        const std::string& listingText);
void saveFileListingPdf(const std::filesystem::path& pdf, const report::MunicipalityHeader& header,
                        const std::string& listingText);

} // namespace tcerj::gui

#include "gui/report/report_actions.h"

#include "gui/report/error_report.h"
#include "gui/report/file_listing_report.h"
#include "gui/report/report_paint.h"
#include "gui/report/report_preview.h"

namespace tcerj::gui {

void previewErrorReport(QWidget* parent, const MunicipalityHeader& header,
                        const std::string& exercicio, const std::vector<sigfis::ErrorRow>& rows) {
    report::showReportPreview(parent, errorReport(header, exercicio), errorReportTable(rows));
}

void saveErrorReportPdf(const std::filesystem::path& pdf, const MunicipalityHeader& header,
                        const std::string& exercicio, const std::vector<sigfis::ErrorRow>& rows) {
    report::writeReportPdf(pdf, errorReport(header, exercicio), errorReportTable(rows));
}

void previewFileListing(QWidget* parent, const MunicipalityHeader& header,
                        const std::string& listingText) {
    report::showReportPreview(parent, fileListingReport(header), fileListingTable(listingText));
}

void saveFileListingPdf(const std::filesystem::path& pdf, const MunicipalityHeader& header,
                        const std::string& listingText) {
    report::writeReportPdf(pdf, fileListingReport(header), fileListingTable(listingText));
}

} // namespace tcerj::gui

#include "gui/report/report_actions.h"

#include "gui/report/report_preview.h"
#include "report/paint/report_paint.h"
#include "sigfis/error_report.h"
#include "sigfis/file_listing_report.h"

namespace tcerj::gui {

void previewErrorReport(QWidget* parent, const report::MunicipalityHeader& header,
                        const std::string& exercicio, const std::vector<sigfis::ErrorRow>& rows) {
    report::showReportPreview(parent, sigfis::errorReport(header, exercicio),
                              sigfis::errorReportTable(rows));
}

void saveErrorReportPdf(const std::filesystem::path& pdf, const report::MunicipalityHeader& header,
                        const std::string& exercicio, const std::vector<sigfis::ErrorRow>& rows) {
    report::writeReportPdf(pdf, sigfis::errorReport(header, exercicio),
                           sigfis::errorReportTable(rows));
}

void previewFileListing(QWidget* parent, const report::MunicipalityHeader& header,
                        const std::string& listingText) {
    report::showReportPreview(parent, sigfis::fileListingReport(header),
                              sigfis::fileListingTable(listingText));
}

void saveFileListingPdf(const std::filesystem::path& pdf, const report::MunicipalityHeader& header,
                        const std::string& listingText) {
    report::writeReportPdf(pdf, sigfis::fileListingReport(header),
                           sigfis::fileListingTable(listingText));
}

} // namespace tcerj::gui

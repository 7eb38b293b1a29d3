// Placeholder until the report frame lands: the desktop builds and links meanwhile.
#include "gui/report/report_actions.h"

#include "common/error.h"

namespace tcerj::gui {

MunicipalityHeader readMunicipalityHeader(db::Connection&) {
    return {};
}

void previewErrorReport(QWidget*, const MunicipalityHeader&, const std::string&,
                        const std::vector<sigfis::ErrorRow>&) {}
void saveErrorReportPdf(const std::filesystem::path&, const MunicipalityHeader&, const std::string&,
                        const std::vector<sigfis::ErrorRow>&) {
    throw UserError("Relatório ainda não disponível.");
}
void previewFileListing(QWidget*, const MunicipalityHeader&, const std::string&) {}
void saveFileListingPdf(const std::filesystem::path&, const MunicipalityHeader&,
                        const std::string&) {
    throw UserError("Relatório ainda não disponível.");
}

} // namespace tcerj::gui

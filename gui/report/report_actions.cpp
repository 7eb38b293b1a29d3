/*
 * Assembles the generation form's two PDF reports and sends them either to the on-screen preview
 * or straight to a file. The error report starts from sigfis::errorReport. When the month or the
 * run time is known, a line naming them is added under the page header. Preview and save build the
 * same report and table, so both give the same pages. The file name proposed to the preview is a
 * fixed title plus cleaned month or year parts, joined to the given folder.
 */
#include "gui/report/report_actions.h"

#include "gui/report/report_preview.h"
#include "report/paint/report_paint.h"
#include "sigfis/error_report.h"
#include "sigfis/file_listing_report.h"

namespace tcerj::gui {
namespace {

// A name a file system takes: no folder separators or reserved characters.
std::string fileNamePart(const std::string& text) {
    // Each reserved character is replaced one for one by '-', so the length is kept: "A/B" becomes
    // "A-B".
    std::string out;
    for (char c : text)
        out += std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos ? c : '-';
    return out;
}

QString proposedFile(const std::string& folder, const std::string& name) {
    // An empty folder gives the bare file name.
    if (folder.empty())
        return QString::fromStdString(name);
    std::string path = folder;
    // A separator is added only when missing: "out" gives "out/name" and "out\" gives "out\name".
    if (path.back() != '/' && path.back() != '\\')
        path += '/';
    return QString::fromStdString(path + name);
}

} // namespace

report::Report errorReportFor(const report::MunicipalityHeader& header,
                              const ErrorReportContext& context) {
    report::Report r = sigfis::errorReport(header, context.exercicio);
    // With neither value known, the base report is returned unchanged, with no extra header line.
    if (context.month.empty() && context.generatedAt.empty())
        return r;
    // These values fill the {MES_REFERENCIA} and {GERADO_EM} placeholders in the text elements
    // below.
    r.values["MES_REFERENCIA"] = context.month;
    r.values["GERADO_EM"] = context.generatedAt;
    const report::Font font{9, true};
    report::Band run;
    // Each known value gets its own element in one band, the month on the left and the time
    // right-aligned, so a missing value leaves the other alone on the line.
    if (!context.month.empty())
        run.elements.push_back(report::text(0, 100, "Referência: {MES_REFERENCIA}", font));
    if (!context.generatedAt.empty())
        run.elements.push_back(
            report::text(100, 0, "Gerado em: {GERADO_EM}", font, report::Align::Right));
    // The band and a spacer go after the base page header's bands, so they print beneath its
    // titles.
    r.pageHeader.push_back(run);
    r.pageHeader.push_back(report::spacer(1.5));
    return r;
}

std::string errorReportFileName(const ErrorReportContext& context) {
    std::string name = "RELATORIO DE ERROS SIGFIS";
    // Example: month "03 - Março" with an empty exercicio gives "RELATORIO DE ERROS SIGFIS - 03 -
    // Março.pdf".
    if (!context.month.empty())
        name += " - " + fileNamePart(context.month);
    if (!context.exercicio.empty())
        name += " - " + fileNamePart(context.exercicio);
    return name + ".pdf";
}

void previewErrorReport(QWidget* parent, const report::MunicipalityHeader& header,
                        const ErrorReportContext& context,
                        const std::vector<sigfis::ErrorRow>& rows, DesktopDialogs& dialogs,
                        const std::string& folder) {
    report::showReportPreview(parent, errorReportFor(header, context),
                              sigfis::errorReportTable(rows),
                              {proposedFile(folder, errorReportFileName(context)), &dialogs});
}

void saveErrorReportPdf(const std::filesystem::path& pdf, const report::MunicipalityHeader& header,
                        const ErrorReportContext& context,
                        const std::vector<sigfis::ErrorRow>& rows) {
    report::writeReportPdf(pdf, errorReportFor(header, context), sigfis::errorReportTable(rows));
}

void saveErrorReportPdf(const std::filesystem::path& pdf, const report::MunicipalityHeader& header,
                        const std::string& exercicio, const std::vector<sigfis::ErrorRow>& rows) {
    // Without month or run time, the report gets no extra header line.
    saveErrorReportPdf(pdf, header, ErrorReportContext{exercicio, {}, {}}, rows);
}

std::string fileListingFileName(const std::string& monthFolderName) {
    std::string name = "LISTA PARA IMPORTACAO SIGFIS";
    if (!monthFolderName.empty())
        name += " - " + fileNamePart(monthFolderName);
    return name + ".pdf";
}

void previewFileListing(QWidget* parent, const report::MunicipalityHeader& header,
                        const std::string& listingText, DesktopDialogs& dialogs,
                        const std::string& folder, const std::string& monthFolderName) {
    report::showReportPreview(
        parent, sigfis::fileListingReport(header), sigfis::fileListingTable(listingText),
        {proposedFile(folder, fileListingFileName(monthFolderName)), &dialogs});
}

void saveFileListingPdf(const std::filesystem::path& pdf, const report::MunicipalityHeader& header,
                        const std::string& listingText) {
    report::writeReportPdf(pdf, sigfis::fileListingReport(header),
                           sigfis::fileListingTable(listingText));
}

} // namespace tcerj::gui

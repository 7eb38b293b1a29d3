// Second pass of printing: draws laid-out pages, the page count now known. Printers and PDF
// files take the same path, so the preview shows exactly what prints.
#pragma once

#include "report/paint/report_layout.h"

#include <filesystem>

class QPainter;
class QPagedPaintDevice;

namespace tcerj::report {

void paintPages(const std::vector<LaidOutPage>& pages, QPainter& painter,
                QPagedPaintDevice& device);

// Both passes onto a device not yet painted on (a printer, a PDF writer), after setting the
// report's paper, orientation and margins on it. Answers the number of pages.
int printReport(const Report& report, const Table& table, QPagedPaintDevice& device);

// Writes beside the file and then renames, so a failed save leaves an older file intact.
// Throws UserError naming the file.
void writeReportPdf(const std::filesystem::path& file, const Report& report, const Table& table);

} // namespace tcerj::report

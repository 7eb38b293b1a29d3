// The court's workbook the demo installation leaves in TABDEF under the name the window
// "Importador XLS para XML" proposes: the demo's own court tables of its year, plus the
// revenue item the tables leave out on purpose. Made by demo/amostras/make_demo_workbook.py
// and compiled in, so `tcerj demo criar` needs no file beside the program.
#pragma once

#include <string_view>

namespace tcerj::demo {

// The fiscal year the workbook's rows are of; an installation of another year gets none.
inline constexpr int kDemoWorkbookYear = 2018;
// The revenue item only the workbook has.
inline constexpr const char* kDemoWorkbookAddedRevenueItem = "11212500";

// The .xls bytes.
std::string_view demoCourtWorkbook();

} // namespace tcerj::demo

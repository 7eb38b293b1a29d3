// The court's workbook turned into its parameter files: the revenue and expense items, the
// resource sources, the chart and the chart's account list in the definitions folder, and
// the chart again in the year data folder. The workbook is read and checked whole first; the
// six files are then written beside their targets and put in place together, so a broken
// workbook or a failed write leaves every old file as it was.
#pragma once

#include "params/court_workbook.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tcerj {

inline constexpr const char* kCourtWorkbookName = "Plano_de_Contas_PCASP_RJ.xls";
inline constexpr const char* kCourtWorkbookDone = "Arquivos Gerados Com Sucesso!";
inline constexpr const char* kCourtWorkbookWriting = "Gravando os arquivos XML";

struct CourtWorkbookFolders {
    std::filesystem::path definitions; // "TD"
    std::filesystem::path data;        // "D"
};

// One file of the import and how many rows it holds.
struct CourtWorkbookFile {
    std::filesystem::path path;
    std::size_t rows = 0;
};

struct CourtWorkbookImport {
    // In the order they are written: revenue, expense, sources, chart, account list (all in
    // the definitions folder), then the chart in the year data folder.
    std::vector<CourtWorkbookFile> files;
    std::vector<std::string> findings; // taken although doubtful; the files are written
    bool written = false;              // false for a check only
};

// The files the import writes, in their order, with the rows they would hold.
std::vector<CourtWorkbookFile> courtWorkbookFiles(const CourtWorkbookFolders& folders,
                                                  const CourtWorkbookTables& tables);

// Reads the workbook and, unless checkOnly, writes the six files. A missing workbook, one in
// another format, a malformed sheet or a failed write is a UserError; the old files are then
// all intact. progress may be null.
CourtWorkbookImport importCourtWorkbook(const std::filesystem::path& workbook,
                                        const CourtWorkbookFolders& folders, bool checkOnly,
                                        CourtWorkbookProgress* progress);

// As above, for a workbook already open (tests, other readers).
CourtWorkbookImport importCourtWorkbook(const Workbook& workbook,
                                        const CourtWorkbookFolders& folders, bool checkOnly,
                                        CourtWorkbookProgress* progress);

} // namespace tcerj

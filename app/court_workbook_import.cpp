/*
 * Turns an opened or named court workbook into six XML parameter files. readCourtWorkbook yields
 * the tables and findings, and courtWorkbookFiles pairs each target path with the row count of its
 * table. importCourtWorkbook then either stops there for a check, or serialises every table and
 * hands all six replacements to replaceFilesTogether in one call. The path list and tablesInOrder
 * must keep the same order, since both are walked by index.
 */
#include "app/court_workbook_import.h"

#include "app/session.h"
#include "common/error.h"
#include "common/file_set_replace.h"
#include "common/utf8_path.h"
#include "params/datapacket_xml.h"

namespace tcerj {

namespace {

// Index i here matches index i of the path list in courtWorkbookFiles; the chart appears twice
// because it is written to both the definitions folder and the data folder.
std::vector<const DataPacket*> tablesInOrder(const CourtWorkbookTables& tables) {
    return {&tables.revenueItems, &tables.expenseItems, &tables.sources,
            &tables.chart,        &tables.accountList,  &tables.chart};
}

} // namespace

std::vector<CourtWorkbookFile> courtWorkbookFiles(const CourtWorkbookFolders& folders,
                                                  const CourtWorkbookTables& tables) {
    const auto& td = folders.definitions;
    const std::vector<std::filesystem::path> paths = {
        td / ArqEspRecXML, td / ArqEspDesXML,    td / ArqFontRecXML,
        td / ArqPlanoXML,  td / ArqConfPlanoXML, folders.data / ArqPlanoXML};
    const auto packets = tablesInOrder(tables);
    std::vector<CourtWorkbookFile> files;
    for (std::size_t i = 0; i < paths.size(); ++i)
        files.push_back({paths[i], packets[i]->rowCount()});
    return files;
}

CourtWorkbookImport importCourtWorkbook(const Workbook& workbook,
                                        const CourtWorkbookFolders& folders, bool checkOnly,
                                        CourtWorkbookProgress* progress) {
    // Reading comes before anything touches disk, so a workbook that fails to read raises before
    // any file is replaced.
    const CourtWorkbookTables tables = readCourtWorkbook(workbook, progress);
    CourtWorkbookImport result;
    result.files = courtWorkbookFiles(folders, tables);
    result.findings = tables.findings;
    // A check returns the would-be files and findings with written still false.
    if (checkOnly)
        return result;

    if (progress)
        progress->phase(kCourtWorkbookWriting);
    const auto packets = tablesInOrder(tables);
    std::vector<FileReplacement> replacements;
    for (std::size_t i = 0; i < packets.size(); ++i)
        replacements.push_back({result.files[i].path, writeXmlPacket(*packets[i])});
    if (const FileSetFailure failure = replaceFilesTogether(replacements))
        throw UserError("Não foi possível gravar " + pathToUtf8(failure.target) + ": " +
                        failure.error.message() +
                        ". Nenhum arquivo foi alterado; os arquivos anteriores continuam "
                        "como estavam.");
    result.written = true;
    if (progress)
        progress->phase(kCourtWorkbookDone);
    return result;
}

CourtWorkbookImport importCourtWorkbook(const std::filesystem::path& workbook,
                                        const CourtWorkbookFolders& folders, bool checkOnly,
                                        CourtWorkbookProgress* progress) {
    const auto book = openXlsWorkbook(workbook);
    return importCourtWorkbook(*book, folders, checkOnly, progress);
}

} // namespace tcerj

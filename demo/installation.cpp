/*
 * Lays out and writes a trial installation under a program folder. installationPaths derives every
 * path from the folder and year, and createInstallation checks the files installationFiles lists
 * before creating anything. It builds the database first, under a temporary name renamed into
 * place. Only then does it write the INI, the sibling program images, the TABDEF tables and
 * templates and the chart exchange file, so a failed build writes none of them.
 */
#include "demo/installation.h"

#include "app/court_workbook_import.h"
#include "common/atomic_file.h"
#include "common/cp1252.h"
#include "common/error.h"
#include "common/utf8_path.h"
#include "demo/court_workbook.h"
#include "demo/document_templates.h"
#include "demo/parameter_files.h"
#include "demo/pe_builder.h"
#include "params/datapacket_io.h"

#include <system_error>

namespace tcerj::demo {

namespace fs = std::filesystem;

// For folder inst and year 2024 this gives …/inst/ZEPH_8/ARQ2024/ZEPH2024.FDB, with the folder
// made absolute and its . and .. steps resolved.
InstallationPaths installationPaths(const fs::path& dir, int year) {
    InstallationPaths p;
    p.programFolder = fs::absolute(dir).lexically_normal();
    p.iniFile = p.programFolder / "ZEPH.INI";
    p.dataRoot = p.programFolder / "ZEPH_8";
    p.database =
        p.dataRoot / ("ARQ" + std::to_string(year)) / ("ZEPH" + std::to_string(year) + ".FDB");
    p.tabdef = p.dataRoot / "TABDEF";
    p.chartExchange = p.programFolder / kChartExchangeFileName;
    return p;
}

// The list is built once, on the first call, so the returned reference stays valid for the rest of
// the program.
const std::vector<SiblingProgram>& siblingPrograms() {
    static const std::vector<SiblingProgram> programs = {
        {"defupdate8.exe", {8, 0, 0, 183}},
        {"ledger_pcasp.exe", {8, 2, 11, 6445}},
    };
    return programs;
}

std::vector<fs::path> installationFiles(const InstallationPaths& paths) {
    std::vector<fs::path> files = {paths.iniFile, paths.database, paths.chartExchange};
    for (const auto& program : siblingPrograms())
        files.push_back(paths.programFolder / program.fileName);
    for (const auto& name : parameterFileNames())
        files.push_back(paths.tabdef / name);
    return files;
}

std::string localIniText(const InstallationPaths& paths, int year) {
    std::string root = pathToUtf8(paths.dataRoot);
    // Both INI keys get the data root ending in one slash, added only when missing; an empty path
    // becomes /.
    if (root.empty() || root.back() != '/')
        root += '/';
    const std::string text = "[ZEPH]\r\nAno=" + std::to_string(year) +
                             "\r\nServidor=\r\nCaminho_Base_Dados=" + root +
                             "\r\nDiretorio_Servidor=" + root + "\r\nTERMINAL_SERVICES=N\r\n";
    return cp1252::fromUtf8(text);
}

namespace {

void writeFileAtomically(const fs::path& file, const std::string& bytes) {
    if (const auto ec = replaceFileContents(file, bytes))
        throw UserError("Não foi possível gravar o arquivo " + pathToUtf8(file) + ": " +
                        ec.message());
}

void makeFolder(const fs::path& folder) {
    std::error_code ec;
    // create_directories treats an existing folder as success, so rerunning with replace set does
    // not fail here.
    fs::create_directories(folder, ec);
    if (ec)
        throw UserError("Não foi possível criar a pasta " + pathToUtf8(folder) + ": " +
                        ec.message());
}

} // namespace

TrialDatabaseStats createInstallation(const fs::path& dir, const GeneratorOptions& options,
                                      bool replace, const ProgressFn& progress) {
    const InstallationPaths paths = installationPaths(dir, options.year);
    std::error_code ec;
    bool exists = false;
    // Any one listed file counts. fs::exists with an error code returns false on error, so an
    // unreadable path is taken as absent.
    for (const auto& file : installationFiles(paths))
        exists = exists || fs::exists(file, ec);
    if (exists && !replace)
        throw UserError("Já existe uma instalação em " + pathToUtf8(paths.programFolder) +
                        ". Use --substituir para recriá-la.");
    makeFolder(paths.database.parent_path());
    makeFolder(paths.tabdef);

    // The new database is built beside the old one and replaces it only when complete.
    fs::path building = paths.database;
    building += ".novo";
    // Removes a .novo left by an earlier failed run, and the catch removes a partial one, so a
    // build that throws leaves no half-built file behind.
    fs::remove(building, ec);
    TrialDatabaseStats stats;
    try {
        stats = createTrialDatabase(building, options, progress);
    } catch (...) {
        fs::remove(building, ec);
        throw;
    }
    // rename replaces an existing database file, so with replace set the old data stays in place
    // until the new build has completed.
    fs::rename(building, paths.database, ec);
    if (ec)
        throw UserError("Não foi possível substituir " + pathToUtf8(paths.database) + ": " +
                        ec.message());

    if (progress)
        progress("Gravando " + pathToUtf8(paths.iniFile) + "...");
    writeFileAtomically(paths.iniFile, localIniText(paths, options.year));
    for (const auto& program : siblingPrograms()) {
        const auto image = buildVersionedPe(PeOptions{false, program.version, true});
        writeFileAtomically(paths.programFolder / program.fileName,
                            std::string(image.begin(), image.end()));
    }
    if (progress)
        progress("Gravando as tabelas do TCE em " + pathToUtf8(paths.tabdef) + "...");
    writeParameterFiles(paths.tabdef, options);
    writeDocumentTemplates(paths.tabdef / "rj");
    // The court workbook is written only for the year it was made for.
    if (options.year == kDemoWorkbookYear)
        writeFileAtomically(paths.tabdef / kCourtWorkbookName, std::string(demoCourtWorkbook()));
    saveDataPacketFile(chartExchangeTable(), paths.chartExchange);
    return stats;
}

} // namespace tcerj::demo

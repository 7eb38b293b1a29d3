// `demo criar`'s installation: the sibling programs the start-up checks read, the court's
// files, and the refusal to overwrite an installation that is already there.
#include "common/error.h"
#include "common/pe_version.h"
#include "demo/installation.h"
#include "demo/parameter_files.h"
#include "trial_db_support.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace tcerj::demo {
namespace {

namespace fs = std::filesystem;

GeneratorOptions emptyYear() {
    GeneratorOptions o;
    o.scale = Scale::Vazia;
    return o;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Every file of the installation with its bytes.
std::map<fs::path, std::string> snapshot(const InstallationPaths& paths) {
    std::map<fs::path, std::string> out;
    for (const auto& file : installationFiles(paths))
        out[file] = fs::exists(file) ? bytesOf(file) : "(ausente)";
    return out;
}

TEST(Installation, WritesTheSiblingProgramsTheChecksAccept) {
    test::TempFolder folder;
    const GeneratorOptions o = emptyYear();
    createInstallation(folder.path(), o, false);
    const InstallationPaths paths = installationPaths(folder.path(), o.year);
    EXPECT_EQ("800183", fileVersionDigits(paths.programFolder / "defupdate8.exe"));
    EXPECT_EQ("82116445", fileVersionDigits(paths.programFolder / "ledger_pcasp.exe"));
    for (const auto& file : installationFiles(paths))
        EXPECT_TRUE(fs::exists(file)) << file;

    // a second run without replace refuses and leaves every byte where it was
    const auto before = snapshot(paths);
    EXPECT_THROW(createInstallation(folder.path(), o, false), UserError);
    EXPECT_EQ(before, snapshot(paths));

    // replacing gives the same files again (the database aside, which carries its own
    // creation stamps; the ini names the folder, which is the same)
    createInstallation(folder.path(), o, true);
    auto after = snapshot(paths);
    auto expected = before;
    after.erase(paths.database);
    expected.erase(paths.database);
    EXPECT_EQ(expected, after);
}

// Any one file of an installation is enough to refuse, before anything is written.
TEST(Installation, RefusesWhenAnyOfItsFilesIsThere) {
    const GeneratorOptions o = emptyYear();
    test::TempFolder probe;
    const auto count = installationFiles(installationPaths(probe.path(), o.year)).size();
    for (std::size_t k = 0; k < count; ++k) {
        test::TempFolder folder;
        const InstallationPaths paths = installationPaths(folder.path(), o.year);
        const fs::path present = installationFiles(paths)[k];
        SCOPED_TRACE(present.string());
        writeBytes(present, "conteúdo anterior");
        const auto before = snapshot(paths);
        EXPECT_THROW(createInstallation(folder.path(), o, false), UserError);
        EXPECT_EQ(before, snapshot(paths));
        EXPECT_FALSE(fs::exists(paths.database.string() + ".novo"));
    }
}

} // namespace
} // namespace tcerj::demo

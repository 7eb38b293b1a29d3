// "Sempre Filtrar pela Ficha" remembered in corfoco.ini.
#include "common/file_io.h"
#include "relations/cost_centre_settings.h"
#include "tests/support/temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tcerj::relations {
namespace {

// Binary mode keeps the "\r\n" line ends exactly as given. The temporary stream closes, and so
// flushes, at the end of the statement, before the next read.
void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(CostCentreSettings, ReadsTrueAsTickedAndAMissingFileAsTicked) {
    test::TempFolder folder;
    const auto file = folder.path() / kCostCentreIniName;
    // Before any write the file does not exist yet, and a missing file reads as ticked.
    EXPECT_TRUE(readAlwaysFilterByAllocation(file));
    struct Case {
        const char* contents;
        bool ticked;
    };
    // Section and key names match in any case and with spaces around "=", but only the value
    // "TRUE" in capitals ticks the box. "True", the key under another section and an empty file
    // all read as unticked, unlike a missing file.
    for (const Case& c : {Case{"[LOCEVENTO]\r\nCATEC=TRUE\r\n", true},
                          Case{"[locevento]\r\ncatec = TRUE\r\n", true},
                          Case{"[LOCEVENTO]\r\nCATEC=FALSE\r\n", false},
                          Case{"[LOCEVENTO]\r\nCATEC=True\r\n", false},
                          Case{"[OUTRA]\r\nCATEC=TRUE\r\n", false}, Case{"", false}}) {
        writeBytes(file, c.contents);
        EXPECT_EQ(readAlwaysFilterByAllocation(file), c.ticked) << c.contents;
    }
}

TEST(CostCentreSettings, WritingChangesOnlyItsKey) {
    test::TempFolder folder;
    const auto file = folder.path() / kCostCentreIniName;
    // With no file yet, the write creates one holding only the section and the key, with CRLF line
    // ends.
    writeAlwaysFilterByAllocation(file, false);
    EXPECT_EQ(readFileBytes(file), "[LOCEVENTO]\r\nCATEC=FALSE\r\n");

    // The comment line, the spaces around "=", the other key and the other section must all come
    // back byte for byte; only the value may change.
    writeBytes(file, "; escolhas\r\n[LOCEVENTO]\r\nCATEC = FALSE\r\nOUTRA=1\r\n[X]\r\nY=2\r\n");
    writeAlwaysFilterByAllocation(file, true);
    EXPECT_EQ(readFileBytes(file),
              "; escolhas\r\n[LOCEVENTO]\r\nCATEC = TRUE\r\nOUTRA=1\r\n[X]\r\nY=2\r\n");
    EXPECT_TRUE(readAlwaysFilterByAllocation(file));
}

TEST(CostCentreSettings, TheFileIsWhereZephIniIs) {
    test::TempFolder folder;
    const auto none = [](std::string_view) { return std::optional<std::string>(); };
    // The lookup answers nothing for any name, so the file is expected directly in the folder
    // passed in, under kCostCentreIniName.
    EXPECT_EQ(costCentreSettingsFile(folder.path(), none), folder.path() / kCostCentreIniName);
}

} // namespace
} // namespace tcerj::relations

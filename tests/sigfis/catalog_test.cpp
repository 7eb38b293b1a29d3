// The catalogue: each file's entry names it once, with a title, a listing and, for a file
// the system fills, the layout its records follow and an expected output under
// tests/data/sigfis/ (<name before the first dot>[.<case>].expected).
#include "common/text_filters.h"
#include "sigfis/catalog.h"
#include "sigfis/layout.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace tcerj::sigfis {
namespace {

namespace fs = std::filesystem;

std::string stem(std::string_view fileName) {
    return std::string(fileName.substr(0, fileName.find('.')));
}

// The files that have an expected output, by stem.
std::set<std::string> expectedStems() {
    std::set<std::string> stems;
    for (const auto& e : fs::directory_iterator(fs::path(TCERJ_TEST_DATA_DIR) / "sigfis"))
        if (e.path().extension() == ".expected")
            stems.insert(stem(e.path().filename().string()));
    return stems;
}

TEST(Catalog, NamesTitlesAndListingsAreGivenOnceEach) {
    const auto& catalog = writerCatalog();
    ASSERT_EQ(catalog.size(), 65u);
    std::set<std::string> names;
    std::set<std::string_view> titles;
    for (const auto& entry : catalog) {
        SCOPED_TRACE(std::string(entry.fileName));
        EXPECT_FALSE(entry.fileName.empty());
        EXPECT_FALSE(entry.title.empty());
        EXPECT_TRUE(names.insert(upperAscii(entry.fileName)).second) << "repeated name";
        EXPECT_TRUE(titles.insert(entry.title).second) << "repeated title";
        EXPECT_NE(entry.write, nullptr);
        EXPECT_EQ(findCatalogEntry(entry.fileName), &entry);
        EXPECT_EQ(findCatalogEntry(upperAscii(entry.fileName)), &entry);
        EXPECT_EQ(fileTitle(entry.fileName), entry.title);
        EXPECT_GE(entry.weight, 0);
        if (entry.layout != nullptr) {
            EXPECT_EQ(upperAscii(entry.layout->fileName()), upperAscii(entry.fileName));
            EXPECT_GT(entry.layout->recordLength(), 0);
        }
    }
}

TEST(Catalog, EveryFileTheSystemFillsHasItsExpectedOutput) {
    const std::set<std::string> stems = expectedStems();
    for (const auto& entry : writerCatalog()) {
        SCOPED_TRACE(std::string(entry.fileName));
        if (entry.available() && entry.layout != nullptr) {
            EXPECT_TRUE(stems.contains(stem(entry.fileName))) << "no expected output";
        }
    }
    // And no expected output is left without a file that fills it.
    for (const auto& s : stems) {
        const CatalogEntry* entry = findCatalogEntry(s + ".txt");
        ASSERT_NE(entry, nullptr) << s;
        EXPECT_NE(entry->layout, nullptr) << s;
    }
}

TEST(Catalog, TheHeaviestFilesComeFirstInTheParallelRun) {
    std::vector<std::pair<int, std::string_view>> weighed;
    for (const auto& entry : writerCatalog())
        if (entry.weight > 0)
            weighed.emplace_back(entry.weight, entry.fileName);
    std::sort(weighed.rbegin(), weighed.rend());
    std::vector<std::string_view> order;
    for (const auto& w : weighed)
        order.push_back(w.second);
    const std::vector<std::string_view> expected{
        "MovConta.txt", "Empenho.txt",  "AdConv.txt", "ContaCont.txt",  "EstorEmp.txt",
        "PagEmp.txt",   "Processo.txt", "LiqEmp.txt", "NotaFiscal.txt",
    };
    EXPECT_EQ(order, expected);
}

} // namespace
} // namespace tcerj::sigfis

// The court's item list the revenue relationship and the queries show, after the workbook is
// imported: the new item of the workbook is there, the rows after its blank row are not.
#include "app/court_workbook_import.h"
#include "relations/court_item_list.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace tcerj::relations {
namespace {

TEST(CourtWorkbookItems, TheImportedItemsAreListed) {
    test::TempFolder root;
    const CourtWorkbookFolders folders{root.path() / "TABDEF", root.path() / "ARQ2018"};
    std::filesystem::create_directories(folders.definitions);
    std::filesystem::create_directories(folders.data);
    importCourtWorkbook(std::filesystem::path(TCERJ_TEST_DATA_DIR) / "workbooks" / "bom.xls",
                        folders, false, nullptr);

    const auto revenue = CourtItemList::load(folders.definitions, CourtItemKind::Revenue, "2018");
    ASSERT_NE(revenue.items().find("1.1.2.1.25.00"), nullptr);
    EXPECT_EQ(revenue.items().find("1.1.2.1.25.00")->descricao, "Taxa nova do exercício");
    EXPECT_EQ(revenue.items().find("9.9.9"), nullptr);
    EXPECT_EQ(revenue.items().size(), 3u);
    const auto expense = CourtItemList::load(folders.definitions, CourtItemKind::Expense, "2018");
    EXPECT_NE(expense.items().find("3.3.90.30"), nullptr);
    EXPECT_TRUE(
        CourtItemList::load(folders.definitions, CourtItemKind::Revenue, "2019").items().empty());
}

} // namespace
} // namespace tcerj::relations

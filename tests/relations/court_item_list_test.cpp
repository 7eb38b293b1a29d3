// The court's revenue and expense item tables as the query window lists it: the year's
// items from the definitions folder, the search over code and description, and the code a
// pick hands back.
#include "app/session.h"
#include "common/error.h"
#include "params/datapacket.h"
#include "params/datapacket_io.h"
#include "relations/court_item_list.h"
#include "tests/support/court_table_packet.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tcerj::relations {
namespace {

DataPacket items(const std::vector<std::vector<std::string>>& rows) {
    return test::courtTablePacket(rows);
}

// Five 2018 items and one 2017 item. The descriptions hold accents, an apostrophe, a hyphen,
// digits and a percent sign for the search cases.
const std::vector<std::vector<std::string>> kRevenueRows = {
    {"2018", "11120000", "IMPOSTOS SOBRE O PATRIMÔNIO E A RENDA", "0"},
    {"2018", "11120200", "IMPOSTO PREDIAL E TERRITORIAL URBANO - IPTU", "1"},
    {"2018", "13250000", "REMUNERAÇÃO DE DEPÓSITOS BANCÁRIOS", "1"},
    {"2018", "17210000", "TRANSFERÊNCIAS DA UNIÃO - COTA-PARTE D'OESTE 11", "1"},
    {"2018", "19110000", "MULTAS E JUROS DE MORA 100%", "1"},
    {"2017", "11110000", "ITEM SÓ DO ANO ANTERIOR", "1"},
};

TEST(CourtItemSearch, CodeAsTypedOrDescriptionInUpperCase) {
    // fromPacket keeps only 2018, so the 2017 item is dropped and five remain.
    const CourtTable table = CourtTable::fromPacket(items(kRevenueRows), "2018");
    ASSERT_EQ(table.size(), 5u);
    struct Case {
        const char* search;
        std::vector<std::string> codes;
    };
    // "11" finds 17210000 only through its description ("…D'OESTE 11"), while 13250000 has "11" in
    // neither. "REMUNERACAO" finds nothing because accents are upper-cased, not removed. "1_1"
    // finds nothing, so the underscore matches only itself.
    for (const Case& c : std::vector<Case>{
             {"", {"11120000", "11120200", "13250000", "17210000", "19110000"}},
             // anywhere in the code, and in the description as well
             {"11", {"11120000", "11120200", "17210000", "19110000"}},
             {"0200", {"11120200"}},
             // the description in upper case, accents included
             {"remuneração", {"13250000"}},
             {"Depósitos", {"13250000"}},
             {"REMUNERACAO", {}},
             // an apostrophe, a percent sign and an underscore are plain text
             {"d'oeste", {"17210000"}},
             {"'", {"17210000"}},
             {"100%", {"19110000"}},
             {"1_1", {}},
             // an item of another year is never shown, whatever matches
             {"ANO ANTERIOR", {}},
             {"11110000", {}},
             {"inexistente", {}},
         }) {
        std::vector<std::string> found;
        // Rows are checked in the table's code order, so each expected list is in that order too.
        for (const auto& item : table.rows())
            if (courtItemMatches(item, c.search))
                found.push_back(item.codigo);
        EXPECT_EQ(found, c.codes) << "search: " << c.search;
    }
}

TEST(CourtItemList, ListsTheYearByCodeSearchesAndHandsBackTheChosenCode) {
    CourtItemList list(CourtItemKind::Revenue, CourtTable::fromPacket(items(kRevenueRows), "2018"));
    // The count is followed by "Registro Encontrados" whatever the number, one included.
    EXPECT_EQ(list.shownCount(), 5u);
    EXPECT_EQ(list.statusText(), "5 Registro Encontrados");

    list.search("d'Oeste");
    ASSERT_EQ(list.shownCount(), 1u);
    EXPECT_EQ(list.shown(0).codigo, "17210000");
    EXPECT_EQ(list.statusText(), "1 Registro Encontrados");
    // chosenCode indexes the shown rows. An index past them, or no selection, gives no code.
    EXPECT_EQ(list.chosenCode(0), "17210000");
    EXPECT_EQ(list.chosenCode(1), std::nullopt);
    EXPECT_EQ(list.chosenCode(std::nullopt), std::nullopt);

    // An empty search shows every row again; index 2 is then 13250000 in code order.
    list.search("");
    EXPECT_EQ(list.shownCount(), 5u);
    EXPECT_EQ(list.chosenCode(2), "13250000");
}

TEST(CourtItemList, ModesCaptionsAndTitles) {
    // Only mode 1 is revenue; any other mode, negatives included, is expense.
    EXPECT_EQ(courtItemKindOfMode(1), CourtItemKind::Revenue);
    for (int mode : {0, 2, 3, -1})
        EXPECT_EQ(courtItemKindOfMode(mode), CourtItemKind::Expense) << mode;

    const auto& revenue = courtItemTexts(CourtItemKind::Revenue);
    EXPECT_STREQ(revenue.fileName, "ESP_RECEITA_RJ_2013.XML");
    EXPECT_STREQ(revenue.caption, "SIGFIS - Especificação Receita");
    EXPECT_STREQ(revenue.title, "ITENS DE RECEITA TCE - RJ");
    EXPECT_STREQ(revenue.printTitle, "TABELA DA ESPECIFICAÇÃO DA RECEITA  -  TCE - RJ");
    const auto& expense = courtItemTexts(CourtItemKind::Expense);
    EXPECT_STREQ(expense.fileName, "ESP_DESPESA_RJ_2013.XML");
    EXPECT_STREQ(expense.caption, "SIGFIS - Especificação Despesa");
    EXPECT_STREQ(expense.title, "ITENS DE DESPESA TCE - RJ");
    EXPECT_STREQ(expense.printTitle, "TABELA DA ESPECIFICAÇÃO DA DESPESA  -  TCE - RJ");
}

TEST(CourtItemList, ThePickOfARevenueRowOpensSearchedByItsFirstFourCharacters) {
    // The title joins code and description with "  -  ", and the search is the code's first four
    // characters. "17" is kept whole, and "ÇÃO12" gives "ÇÃO1", so the cut counts characters, not
    // bytes.
    const CourtItemPick pick = revenuePick("1112.02.00", "IPTU");
    EXPECT_EQ(pick.title, "1112.02.00  -  IPTU");
    EXPECT_EQ(pick.search, "1112");
    EXPECT_EQ(revenuePick("17", "COTA").search, "17");
    EXPECT_EQ(revenuePick("ÇÃO12", "X").search, "ÇÃO1");

    CourtItemList list(CourtItemKind::Revenue, CourtTable::fromPacket(items(kRevenueRows), "2018"));
    // "1112" matches 11120000 and 11120200, and index 1 is the second of them.
    list.search(revenuePick("1112.02.00", "IPTU").search);
    ASSERT_EQ(list.shownCount(), 2u);
    EXPECT_EQ(list.chosenCode(1), "11120200");
}

TEST(CourtItemList, LoadsTheKindsFileFromTheDefinitionsFolder) {
    test::TempFolder folder;
    saveDataPacketFile(items(kRevenueRows), folder.path() / ArqEspRecXML);
    saveDataPacketFile(items({{"2018", "33903900", "OUTROS SERVIÇOS DE TERCEIROS", "1"},
                              {"2019", "33903000", "MATERIAL DE CONSUMO", "1"}}),
                       folder.path() / ArqEspDesXML);

    const auto revenue = CourtItemList::load(folder.path(), CourtItemKind::Revenue, "2018");
    EXPECT_EQ(revenue.kind(), CourtItemKind::Revenue);
    EXPECT_EQ(revenue.shownCount(), 5u);
    // The expense file holds 2018 and 2019 items, and loading 2018 keeps only 33903900.
    const auto expense = CourtItemList::load(folder.path(), CourtItemKind::Expense, "2018");
    ASSERT_EQ(expense.shownCount(), 1u);
    EXPECT_EQ(expense.shown(0).codigo, "33903900");
    EXPECT_EQ(expense.shown(0).tipo, "1");

    // With the expense file removed, load throws a UserError whose message names the missing file.
    std::filesystem::remove(folder.path() / ArqEspDesXML);
    try {
        CourtItemList::load(folder.path(), CourtItemKind::Expense, "2018");
        FAIL() << "a missing table must not list anything";
    } catch (const UserError& e) {
        EXPECT_NE(std::string(e.what()).find("ESP_DESPESA_RJ_2013.XML"), std::string::npos)
            << e.what();
    }
}

} // namespace
} // namespace tcerj::relations

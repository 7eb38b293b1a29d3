// The purchasing module's waivers: which procurements are listed, the search as a predicate
// over the rows, the grid's key filter, and the legal basis written by NUMLIC with a refusal
// reported through the error translation.
#include "procurement/purchasing_waivers.h"
#include "procurement/waiver_lists.h"
#include "waiver_db_support.h"

#include <gtest/gtest.h>

namespace tcerj::test {
namespace {

using namespace procurement;

// NUMLIC, PROCLIC, MODLIC, COMP, DATAE and NUMPRO come from the arguments, and entity 1 and the
// description are fixed. ANO is the notice's year as text, so at(2018, 3, 5) stores "2018".
void addProcurement(WaiverDatabase& db, int numlic, const char* proclic, const char* modlic,
                    int comp, DateTime notice, int numpro) {
    db.run("INSERT INTO CADLIC (NUMLIC, PROCLIC, MODLIC, COMP, DATAE, NUMPRO, ANO, EMPRESA, "
           "DISCR) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 'DESCRICAO')",
           {numlic, proclic, modlic, comp, notice, numpro, std::to_string(notice.date.year)});
}

// The time part is fixed and non-zero, so the month and year the list shows must come from the
// date part alone.
DateTime at(int y, int m, int d) {
    return DateTime{Date{y, m, d}, 36'000'000};
}

// Procurements 1 to 4 are the ones the list keeps, and 3 shows that an earlier year stays in. Each
// of 5 to 8 differs from 1 in one field (COMP, modality or year), so that field alone decides why
// it is left out.
void addProcurements(WaiverDatabase& db) {
    addProcurement(db, 1, "000001/18", "DIS1", 3, at(2018, 3, 5), 7);
    addProcurement(db, 2, "000002/18", "INE9", 3, at(2018, 3, 9), 2);
    addProcurement(db, 3, "000003/17", "INE9", 3, at(2017, 3, 1), 1);
    addProcurement(db, 4, "000004/18", "DIS1", 3, at(2018, 4, 2), 3);
    // left out: in progress, DI01, a later year, a procurement that is no waiver
    addProcurement(db, 5, "000005/18", "DIS1", 2, at(2018, 3, 5), 4);
    addProcurement(db, 6, "000006/18", "DI01", 3, at(2018, 3, 5), 5);
    addProcurement(db, 7, "000007/19", "DIS1", 3, at(2019, 1, 5), 6);
    addProcurement(db, 8, "000008/18", "PP01", 3, at(2018, 3, 5), 8);
}

// Keeps the list's order, so each expected vector checks both which rows match and the order they
// come in.
std::vector<std::int64_t> found(const std::vector<PurchasingWaiver>& rows,
                                const PurchasingSearch& search) {
    std::vector<std::int64_t> out;
    for (const auto& r : rows)
        if (search.matches(r))
            out.push_back(r.numlic);
    return out;
}

TEST(PurchasingWaivers, ListsTheHomologatedWaiversUpToTheFiscalYear) {
    WaiverDatabase db;
    addProcurements(db);
    const auto rows = PurchasingWaivers(db.connection()).list();
    std::vector<std::int64_t> numbers;
    for (const auto& r : rows)
        numbers.push_back(r.numlic);
    // by modality, number within it, year
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{4, 1, 3, 2}));
    // rows[0] is procurement 4, whose notice is dated 2 April 2018, so its month shows as "04" and
    // its year as "2018".
    EXPECT_EQ(rows[0].modalidade, "DISPENSA");
    EXPECT_EQ(rows[2].modalidade, "INEXIGIBILIDADE");
    EXPECT_EQ(rows[0].comp, "Homologada");
    EXPECT_EQ(rows[0].mes, "04");
    EXPECT_EQ(rows[0].anolic, "2018");
}

// A search and the NUMLIC values it should select from the listed rows, in list order.
struct SearchCase {
    PurchasingSearch search;
    std::vector<std::int64_t> numlic;
};

TEST(PurchasingWaivers, TheSearchIsAPredicateOverTheRowsRead) {
    WaiverDatabase db;
    addProcurements(db);
    const auto rows = PurchasingWaivers(db.connection()).list();
    // An empty search and one holding only the number's mask both select everything, and "00000"
    // matches as a leading part of every number. " 007 " finds NUMPRO 7, so the modality number is
    // trimmed and compared as a number. Values with quotes are compared as plain text, so they
    // select nothing.
    const std::vector<SearchCase> cases = {
        {{}, {4, 1, 3, 2}},
        {{"      /  ", "", "", ""}, {4, 1, 3, 2}},
        {{"000001/18", "", "", ""}, {1}},
        {{"00000", "", "", ""}, {4, 1, 3, 2}},
        {{"000003/  ", "", "", ""}, {3}},
        {{"", "INEXIGIBILIDADE", "03", ""}, {3, 2}},
        {{"", "DISPENSA", "", ""}, {4, 1}},
        {{"", "", "04", ""}, {4}},
        {{"", "", "", "7"}, {1}},
        {{"", "", "", " 007 "}, {1}},
        {{"", "", "", "7' OR '1'='1"}, {}},
        {{"0'", "", "", ""}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(found(rows, c.search), c.numlic)
            << "[" << c.search.licitacao << "|" << c.search.modalidade << "|" << c.search.mes << "|"
            << c.search.numeroModalidade << "]";
}

// Digits, backspace, carriage return and three control codes are accepted. Letters, space, slash,
// tab, hyphen, other control codes and non-ASCII letters are refused.
TEST(PurchasingWaivers, TheGridTakesOnlyDigitsAndItsKeys) {
    for (char32_t c : {U'0', U'5', U'9', U'\b', U'\r', U'\x03', U'\x16', U'\x18'})
        EXPECT_TRUE(gridKeyAccepted(c)) << static_cast<int>(c);
    for (char32_t c : {U'a', U'Z', U' ', U'/', U'\t', U'\x01', U'ç', U'-'})
        EXPECT_FALSE(gridKeyAccepted(c)) << static_cast<int>(c);
    // Index 3 holds March, so index 0 is an entry placed before January, which gives 13 choices.
    ASSERT_EQ(monthChoices().size(), 13u);
    EXPECT_EQ(monthChoices()[3].text, "03 - Março");
    EXPECT_EQ(monthChoices()[3].value, "03");
}

TEST(PurchasingWaivers, TheLegalBasisIsWrittenByNumberAndARefusalIsTranslated) {
    WaiverDatabase db;
    addProcurements(db);
    PurchasingWaivers waivers(db.connection());
    // Item 1 is written as it stands, trailing tab included, and only to NUMLIC 1: procurement 2
    // keeps an empty basis and the description column is left alone.
    const std::string basis = purchasingLegalBasisItems()[1];
    const auto ok = waivers.setLegalBasis(1, basis);
    ASSERT_TRUE(ok.ok);
    EXPECT_EQ(db.scalar("SELECT INCISO_TCE FROM CADLIC WHERE NUMLIC = 1"),
              "02 - DISPENSAVEL, ART. 24, INCISO II, LEI 8.666/93\t");
    EXPECT_EQ(db.scalar("SELECT INCISO_TCE FROM CADLIC WHERE NUMLIC = 2"), "");
    EXPECT_EQ(db.scalar("SELECT DISCR FROM CADLIC WHERE NUMLIC = 1"), "DESCRICAO");

    // An unknown NUMLIC is a failure with exactly one message.
    const auto gone = waivers.setLegalBasis(99, basis);
    EXPECT_FALSE(gone.ok);
    ASSERT_EQ(gone.messages.size(), 1u);

    // A text that is not one of the list's items is refused.
    EXPECT_FALSE(waivers.setLegalBasis(1, "99 - INVENTADO").ok);

    // Code 25 is missing, so from index 24 on an item's code is its index plus 2. Index 28
    // therefore begins with "30", which this constraint refuses.
    db.run("ALTER TABLE CADLIC ADD CONSTRAINT CK_TESTE_INCISO CHECK (INCISO_TCE NOT LIKE '30%')");
    const auto refused = waivers.setLegalBasis(1, purchasingLegalBasisItems()[28]);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.messages.empty());
    // The refusal carries translated messages and also the raw database text naming the
    // constraint, and the basis written earlier stays in place.
    EXPECT_NE(refused.dbMessage.find("CK_TESTE_INCISO"), std::string::npos) << refused.dbMessage;
    EXPECT_EQ(db.scalar("SELECT INCISO_TCE FROM CADLIC WHERE NUMLIC = 1"),
              "02 - DISPENSAVEL, ART. 24, INCISO II, LEI 8.666/93\t");
}

} // namespace
} // namespace tcerj::test

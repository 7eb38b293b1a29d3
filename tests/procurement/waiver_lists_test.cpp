// The fixed lists of the waiver registers and the texts stored from them.
#include "procurement/waiver_lists.h"

#include <gtest/gtest.h>

namespace tcerj::procurement {
namespace {

// The lists hold codes 01 to 42 without 25, so index 30 holds code 32 and the last index, 40,
// holds code 42. Trailing tabs belong to the item texts. The purchasing list matches this one
// except that its last item has no trailing tab.
TEST(WaiverLists, FortyOneLegalBasesWithoutCode25) {
    const auto& items = legalBasisItems();
    ASSERT_EQ(items.size(), 41u);
    EXPECT_EQ(items.front(), "01 - DISPENSAVEL, ART. 24, INCISO I, LEI 8.666/93");
    EXPECT_EQ(items[1], "02 - DISPENSAVEL, ART. 24, INCISO II, LEI 8.666/93\t");
    EXPECT_EQ(items[3], "04 - DISPENSAVEL, ART. 24, INCISO IV, LEI 8.666/93\t\t");
    EXPECT_EQ(items[23], "24 - DISPENSAVEL, ART. 24, INCISO XXIV, LEI 8.666/93\t");
    EXPECT_EQ(items[24], "26 - DISPENSAVEL, ART. 17, PARAGRAFO 2º, LEI 8.666/93\t");
    EXPECT_EQ(items[30], "32 - DISPENSADO\t2000\t");
    EXPECT_EQ(items[37], "39 - DISPENSAVEL, ART. 24, INCISO XXV, LEI 8.666/93");
    EXPECT_EQ(items.back(), "42 - DACAO EM PAGAMENTO, ARTIGO 14, LEI 5666/05\t");
    EXPECT_EQ(purchasingLegalBasisItems().back(),
              "42 - DACAO EM PAGAMENTO, ARTIGO 14, LEI 5666/05");
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        EXPECT_EQ(items[i], purchasingLegalBasisItems()[i]);
}

// An item as the list shows it, and the text expected in its column.
struct StoredCase {
    std::string item;
    std::string stored;
};

TEST(WaiverLists, StoredTextsAreTheItemsCutToTheirColumns) {
    const std::vector<StoredCase> bases = {
        {legalBasisItems()[0], "01 - DISPENSAVEL, ART. 24, INCISO I"},
        {legalBasisItems()[1], "02 - DISPENSAVEL, ART. 24, INCISO I"},
        {legalBasisItems()[30], "32 - DISPENSADO\t2000\t"},
        {legalBasisItems()[24], "26 - DISPENSAVEL, ART. 17, PARAGRAF"},
        {legalBasisItems()[36], "38 - PREGÃO - LEI 10520 de 17.07.20"},
    };
    for (const auto& c : bases)
        EXPECT_EQ(storedLegalBasis(c.item), c.stored) << c.item;
    EXPECT_EQ(storedLegalBasis(legalBasisItems()[0]).size(), 35u);
    // The modality keeps only its two-digit code, and the foundation is stored in upper case.
    EXPECT_EQ(storedModality("05 - Dispensa"), "05");
    EXPECT_EQ(storedModality("06 - Inexigibilidade"), "06");
    EXPECT_EQ(storedFoundation("05 - RESOLUÇÃO"), "05 - RESOLUÇÃO");
    EXPECT_EQ(storedFoundation("09 - outros"), "09 - OUTROS");
}

// An item is found by the code that opens the stored text, even when that text was cut. A missing
// code (25), an empty text and a one-digit code all give nullopt.
TEST(WaiverLists, StoredTextsFindTheirItemsByCode) {
    EXPECT_EQ(itemOfCode(foundationItems(), "09 - OUTROS"), 5u);
    EXPECT_EQ(itemOfCode(legalBasisItems(), storedLegalBasis(legalBasisItems().back())), 40u);
    EXPECT_EQ(itemOfCode(legalBasisItems(), "02 - DISPENSAVEL, ART. 24, INCISO I"), 1u);
    EXPECT_EQ(itemOfCode(modalityItems(), "06"), 1u);
    EXPECT_EQ(itemOfCode(legalBasisItems(), "25 - NADA"), std::nullopt);
    EXPECT_EQ(itemOfCode(legalBasisItems(), ""), std::nullopt);
    EXPECT_EQ(itemOfCode(legalBasisItems(), "2"), std::nullopt);
}

} // namespace
} // namespace tcerj::procurement

// What the waiver registers change in the month's file: an entry saved through the register
// and a legal basis chosen for a purchasing waiver come out in Dispensa.TXT.
#include "common/text_filters.h"
#include "procurement/purchasing_waivers.h"
#include "procurement/waiver_lists.h"
#include "procurement/waiver_register.h"
#include "procurement_test_support.h"

#include <sstream>

namespace tcerj::test {
namespace {

using namespace test::procurement;
using tcerj::procurement::foundationItems;
using tcerj::procurement::legalBasisItems;
using tcerj::procurement::modalityItems;
using tcerj::procurement::purchasingLegalBasisItems;
using tcerj::procurement::PurchasingWaivers;
using tcerj::procurement::storedFoundation;
using tcerj::procurement::storedLegalBasis;
using tcerj::procurement::storedModality;
using tcerj::procurement::WaiverEntry;
using tcerj::procurement::WaiverRegister;

// Splits on LF, strips a trailing CR and drops blank lines, so a final line end gives no empty
// record.
std::vector<std::string> fileLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// NUMDISP and BASE_LEGAL of each record, as the file's layout places them.
std::vector<std::pair<std::string, std::string>> numbersAndBases(const std::string& bytes) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& line : fileLines(bytes))
        out.emplace_back(trim(line.substr(4, 16)), trim(line.substr(328, 16)));
    return out;
}

TEST(WaiverRegistersInDispensaTxt, AnEntrySavedAndABasisChosenReachTheFileOfTheirMonth) {
    SigfisFixture fx;
    fx.select({"Dispensa.TXT"});
    addSupplier(fx, 1, "Papelaria Central Ltda", "11.222.333/0001-81");
    addSupplier(fx, 2, "Jornal O Serrano", "111.444.777-35");
    fx.db().execute("UPDATE TABEMPRESA SET CPF_AUTORID = '111.444.777-35' WHERE EMPRESA = 1");

    // the register: an entry of March with two suppliers, one of April
    WaiverRegister reg(fx.db());
    WaiverEntry e;
    e.numdisp = "0012/18";
    e.modalidade = storedModality(modalityItems()[0]);
    e.tipoFundam = storedFoundation(foundationItems()[2]);
    e.balseLegal = storedLegalBasis(legalBasisItems()[1]); // 02: 24II
    e.objeto = "MATERIAL DE EXPEDIENTE";
    e.valor = *Decimal::parse("300");
    e.dtInicio = march(12);
    e.cpfResp = "111.444.777-35";
    e.empresa = 1;
    e.items = {{1, 1, "001.001.001", *Decimal::parse("1"), *Decimal::parse("100")},
               {2, 2, "001.001.002", *Decimal::parse("1"), *Decimal::parse("200")}};
    // ASSERT stops the test if the save fails, since the file checks depend on the stored entry.
    ASSERT_TRUE(reg.save(std::nullopt, e).ok);
    // The copy differs only in number and start date, so it falls in April and must stay out of
    // the March file.
    WaiverEntry april = e;
    april.numdisp = "0013/18";
    april.dtInicio = Date{2018, 4, 2};
    ASSERT_TRUE(reg.save(std::nullopt, april).ok);

    // the purchasing module: a homologated waiver without a basis of its own
    addProcurement(fx, {.numlic = 31,
                        .proclic = "000031/18",
                        .modlic = "INE9",
                        .closed = march(6),
                        .object = "Show",
                        .value = money("5000"),
                        .notice = DateTime{march(1), 0},
                        .awarded = march(5)});
    addQuote(fx, {.numlic = 31, .codif = 2, .quantity = money("1"), .won = 1, .price = money("1")});
    PurchasingWaivers purchasing(fx.db());
    const auto listed = purchasing.list();
    ASSERT_EQ(listed.size(), 1u);
    // The basis is set through the purchasing module, since the procurement has none of its own.
    ASSERT_TRUE(
        purchasing.setLegalBasis(listed[0].numlic, purchasingLegalBasisItems()[28]).ok); // 30: 25II

    const auto bytes = fx.run("Dispensa.TXT");
    ASSERT_TRUE(bytes);
    // The purchasing waiver comes first, then the March entry once for each of its two suppliers,
    // each with its own basis; the April entry does not appear.
    EXPECT_EQ(numbersAndBases(*bytes),
              (std::vector<std::pair<std::string, std::string>>{
                  {"000031/18", "25II"}, {"0012/18", "24II"}, {"0012/18", "24II"}}));
}

} // namespace
} // namespace tcerj::test

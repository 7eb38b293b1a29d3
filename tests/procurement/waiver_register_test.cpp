// The waiver register: the window's checks in order, numbering inside the save (also with two
// workstations saving at once), entries saved with their rows, rows changed elsewhere never
// overwritten, a failed delete leaving everything in place, and the lookups' bound searches.
#include "db/transaction.h"
#include "procurement/waiver_lists.h"
#include "procurement/waiver_register.h"
#include "waiver_db_support.h"

#include <gtest/gtest.h>
#include <thread>

namespace tcerj::test {
namespace {

using namespace procurement;

// An entry that passes every check. It uses the stored forms of modality item 0, foundation item 5
// and the last legal basis, which the save and open tests later look up again.
WaiverEntry validEntry(std::string number = "0012/18") {
    WaiverEntry e;
    e.numdisp = std::move(number);
    e.modalidade = storedModality(modalityItems()[0]);
    e.tipoFundam = storedFoundation(foundationItems()[5]);
    e.balseLegal = storedLegalBasis(legalBasisItems().back());
    e.objeto = "AQUISIÇÃO DE MATERIAL DE EXPEDIENTE";
    e.valor = *Decimal::parse("1234.56");
    e.dtInicio = Date{2018, 3, 12};
    e.dtPubl = Date{2018, 3, 13};
    e.veicPubl = "DIÁRIO OFICIAL";
    e.cpfResp = "111.444.777-35";
    e.empresa = 1;
    return e;
}

// A change made to the valid entry, the field expected to fail first (nullopt when the entry
// should pass) and the message for it.
struct CheckCase {
    const char* what;
    std::function<void(WaiverEntry&)> change;
    std::optional<WaiverField> field;
    const char* message;
};

TEST(WaiverRegister, ChecksRunInTheWindowsOrder) {
    // Cases that break several fields expect the earliest field in the window's order: the number
    // before modality and object, the foundation before the basis. A mask without digits fails,
    // "12  /  " passes, and an object of spaces counts as empty.
    const std::vector<CheckCase> cases = {
        {"valid", [](WaiverEntry&) {}, std::nullopt, ""},
        {"lone slash", [](WaiverEntry& e) { e.numdisp = "    /  "; }, WaiverField::Number,
         "Campo Número da Dispensa/Inexigibilidade Inválido!"},
        {"some digits pass", [](WaiverEntry& e) { e.numdisp = "12  /  "; }, std::nullopt, ""},
        {"number before all",
         [](WaiverEntry& e) {
             e.numdisp = "/";
             e.modalidade.clear();
             e.objeto.clear();
         },
         WaiverField::Number, "Campo Número da Dispensa/Inexigibilidade Inválido!"},
        {"modality", [](WaiverEntry& e) { e.modalidade.clear(); }, WaiverField::Modality,
         "Campo Modalidade Inválido!"},
        {"foundation before basis",
         [](WaiverEntry& e) {
             e.tipoFundam.clear();
             e.balseLegal.clear();
         },
         WaiverField::Foundation, "Campo Tipo de Fundamento Inválido!"},
        {"basis", [](WaiverEntry& e) { e.balseLegal.clear(); }, WaiverField::LegalBasis,
         "Campo Base Legal Inválido!"},
        {"object of spaces", [](WaiverEntry& e) { e.objeto = "   "; }, WaiverField::Object,
         "Campo Objeto Inválido!"},
        {"value", [](WaiverEntry& e) { e.valor.reset(); }, WaiverField::Value,
         "Campo Valor Previsto Inválido!"},
        {"date", [](WaiverEntry& e) { e.dtInicio.reset(); }, WaiverField::StartDate,
         "Campo Data Dispensa Inválida!"},
        {"item without product",
         [](WaiverEntry& e) {
             e.items.push_back({1, 1, "", std::nullopt, std::nullopt});
         },
         WaiverField::Items, "O Campo CADPRO deve ser preenchido!!"},
        {"certificate without kind",
         [](WaiverEntry& e) {
             e.certificates.push_back({1, "123", "", {}, {}, ""});
         },
         WaiverField::Certificates, "O Campo TIPO deve ser preenchido!!"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh valid entry, so one case's change never carries into the
        // next.
        WaiverEntry e = validEntry();
        c.change(e);
        const auto problem = checkEntry(e);
        ASSERT_EQ(problem.has_value(), c.field.has_value()) << c.what;
        if (problem) {
            EXPECT_EQ(problem->field, *c.field) << c.what;
            EXPECT_EQ(problem->message, c.message) << c.what;
        }
    }
}

TEST(WaiverRegister, SavesAnEntryWithItsRowsUnderTheNextNumber) {
    WaiverDatabase db;
    WaiverRegister reg(db.connection());
    WaiverEntry e = validEntry();
    // rows typed before the first save join the entry's new number
    e.items = {{1, 1, "001.001.001", *Decimal::parse("10"), *Decimal::parse("100.50")},
               {2, 2, "002.001.003", *Decimal::parse("1"), *Decimal::parse("5")}};
    e.certificates = {{1, "CND-1", certificateKinds()[0], Date{2018, 1, 2}, Date{2018, 7, 2}, ""}};
    // nullopt as the first argument means there is no earlier reading, so this is a new entry. It
    // takes number 1 on the empty table, and its items and certificate are written under 1, not 0.
    const auto first = reg.save(std::nullopt, e);
    ASSERT_TRUE(first.ok) << first.fullText();
    EXPECT_EQ(first.codigo, 1);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM PARTDISP WHERE CODIGO = 1"), 2);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM CERTDISP WHERE CODIGO = 1"), 1);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM PARTDISP WHERE CODIGO = 0"), 0);
    // The column holds the basis cut to 35 characters. open must still map it back to list index
    // 40.
    EXPECT_EQ(db.scalar("SELECT BALSE_LEGAL FROM DISPINEX WHERE CODIGO = 1"),
              "42 - DACAO EM PAGAMENTO, ARTIGO 14,");

    const auto opened = reg.open(1);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->items.size(), 2u);
    EXPECT_EQ(opened->certificates.size(), 1u);
    EXPECT_EQ(itemOfCode(legalBasisItems(), opened->balseLegal), 40u);
    EXPECT_EQ(itemOfCode(foundationItems(), opened->tipoFundam), 5u);
    EXPECT_EQ(opened->valor, *Decimal::parse("1234.56"));

    // 1 to 5, then 5 deleted: the next is 5 again
    for (int i = 2; i <= 5; ++i)
        ASSERT_EQ(reg.save(std::nullopt, validEntry()).codigo, i);
    // Deleting the highest number frees it, so the next save takes 5 again rather than 6.
    ASSERT_TRUE(reg.remove(5).ok);
    EXPECT_EQ(reg.save(std::nullopt, validEntry()).codigo, 5);
    // All five entries belong to entity 1 and start in March 2018. The filtered forms find all of
    // them for (1, 3) and none for (2, 3) or (1, 4).
    EXPECT_EQ(reg.list().size(), 5u);
    EXPECT_EQ(reg.list(1, 3).size(), 5u);
    EXPECT_EQ(reg.list(2, 3).size(), 0u);
    EXPECT_EQ(reg.list(1, 4).size(), 0u);
}

TEST(WaiverRegister, AChangeKeepsWhatWasNotTouchedAndRefusesARowChangedElsewhere) {
    WaiverDatabase db;
    WaiverRegister reg(db.connection());
    WaiverEntry e = validEntry();
    // fractions a DOUBLE PRECISION column cannot hold exactly: the rows are found again
    e.items = {{1, 1, "001.001.001", *Decimal::parse("0.3"), *Decimal::parse("10.1")},
               {2, 2, "001.001.001", *Decimal::parse("1.7"), *Decimal::parse("19.9")}};
    ASSERT_TRUE(reg.save(std::nullopt, e).ok);
    auto loaded = *reg.open(1);

    auto edited = loaded;
    edited.objeto = "OBJETO NOVO";
    edited.items[1].valorTotal = *Decimal::parse("24.9");
    edited.certificates.push_back({2, "C-9", certificateKinds()[5], {}, {}, "OUTRA"});
    // The first argument is the reading the edit started from. Fields, item values and
    // certificates that changed are written, and the loaded entry had no certificate, so now there
    // is one.
    const auto saved = reg.save(loaded, edited);
    ASSERT_TRUE(saved.ok) << saved.fullText();
    EXPECT_EQ(db.scalar("SELECT OBJETO FROM DISPINEX WHERE CODIGO = 1"), "OBJETO NOVO");
    EXPECT_EQ(db.count("SELECT CAST(SUM(VALOR_TOTAL) AS INTEGER) FROM PARTDISP WHERE CODIGO = 1"),
              35);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM CERTDISP WHERE CODIGO = 1"), 1);

    // another workstation changes the entry: the save from the old reading is refused whole
    auto stale = *reg.open(1);
    // A second writer changes a field the stale reading holds, after that reading was taken.
    db.run("UPDATE DISPINEX SET VEIC_PUBL = 'OUTRO JORNAL' WHERE CODIGO = 1");
    auto late = stale;
    late.objeto = "SOBRESCRITO";
    late.items.clear();
    const auto refused = reg.save(stale, late);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message.text, "Erro ao Gravar os Dados!");
    EXPECT_EQ(refused.message.title, "Erro");
    // Neither the new object nor the cleared items reached the table: the object is still the
    // earlier one and both item rows remain.
    EXPECT_EQ(db.scalar("SELECT OBJETO FROM DISPINEX WHERE CODIGO = 1"), "OBJETO NOVO");
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM PARTDISP WHERE CODIGO = 1"), 2);

    // a failing check writes nothing and names the field
    auto bad = *reg.open(1);
    bad.objeto = " ";
    // The checks run before anything is written, so the answer names the failing field under the
    // warning title instead of a database error.
    const auto unchecked = reg.save(*reg.open(1), bad);
    ASSERT_TRUE(unchecked.problem);
    EXPECT_EQ(unchecked.problem->field, WaiverField::Object);
    EXPECT_EQ(unchecked.message.title, "Atenção");
}

TEST(WaiverRegister, TwoWorkstationsSavingAtOnceNeverShareANumber) {
    WaiverDatabase db;
    auto other = db.openOther();
    // The first workstation holds an uncommitted entry 1; the second waits for it, is refused
    // by the key when it commits, and takes the next number.
    auto held = db.connection().begin();
    held.execute("INSERT INTO DISPINEX (CODIGO, NUMDISP) VALUES (1, '0001/18')");
    // Written by the thread and read only after join, which orders the two accesses.
    WaiverOutcome second;
    std::thread workstation([&] {
        WaiverRegister reg(other);
        WaiverEntry e = validEntry("0002/18");
        e.items = {{1, 1, "001.001.001", std::nullopt, std::nullopt}};
        second = reg.save(std::nullopt, e);
    });
    // The pause gives the thread time to start its save and wait on the held row before the
    // commit.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    held.commit();
    workstation.join();
    ASSERT_TRUE(second.ok) << second.fullText();
    EXPECT_EQ(second.codigo, 2);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM DISPINEX"), 2);
    EXPECT_EQ(db.count("SELECT COUNT(DISTINCT CODIGO) FROM DISPINEX"), 2);
    // The item row follows the number the entry finally got, not the one first tried.
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM PARTDISP WHERE CODIGO = 2"), 1);
}

TEST(WaiverRegister, AFailedDeleteLeavesTheEntryWhole) {
    WaiverDatabase db;
    WaiverRegister reg(db.connection());
    WaiverEntry e = validEntry();
    e.items = {{1, 1, "001.001.001", std::nullopt, std::nullopt}};
    e.certificates = {{1, "CND", certificateKinds()[1], {}, {}, ""}};
    ASSERT_TRUE(reg.save(std::nullopt, e).ok);
    // The entry's own delete is refused after its items and certificates went.
    db.run("CREATE EXCEPTION E_TESTE_DISPINEX 'exclusão recusada'");
    db.run("CREATE TRIGGER T_TESTE_DISPINEX FOR DISPINEX BEFORE DELETE AS BEGIN "
           "EXCEPTION E_TESTE_DISPINEX; END");
    const auto refused = reg.remove(1);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message.text, "Erro ao Excluir o Registro!");
    ASSERT_EQ(refused.failures.size(), 1u);
    EXPECT_NE(refused.failures[0].find("Nada foi excluído"), std::string::npos);
    // nothing waits in a transaction for the next save to commit it
    ASSERT_TRUE(reg.save(std::nullopt, validEntry("0099/18")).ok);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM PARTDISP WHERE CODIGO = 1"), 1);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM CERTDISP WHERE CODIGO = 1"), 1);

    db.run("DROP TRIGGER T_TESTE_DISPINEX");
    // Without the trigger the entry and all its rows go, and a second remove of the same number
    // fails because nothing is left.
    const auto done = reg.remove(1);
    ASSERT_TRUE(done.ok) << done.fullText();
    EXPECT_EQ(done.message.text, "Registro Excuído com Sucesso!");
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM PARTDISP"), 0);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM CERTDISP"), 0);
    EXPECT_FALSE(reg.remove(1).ok);
}

TEST(WaiverRegister, LookupsSearchWithBoundValues) {
    WaiverDatabase db;
    WaiverRegister reg(db.connection());
    // Suppliers come sorted by name: "Jornal" comes before "José" and "Papelaria".
    EXPECT_EQ(reg.suppliers().size(), 3u);
    EXPECT_EQ(reg.suppliers().front().nome, "Jornal O Serrano"); // by name
    // The search ignores case, looks at the tax number as well as the name, and takes quotes as
    // literal text, so "D'" finds "José d'Ávila ME".
    ASSERT_EQ(reg.suppliers("papel").size(), 1u);
    EXPECT_EQ(reg.suppliers("11.222").front().codif, 1);
    EXPECT_EQ(reg.suppliers("D'").size(), 1u);
    EXPECT_EQ(reg.suppliers("' OR 1=1 --").size(), 0u);
    // Products are found by description and by unit.
    EXPECT_EQ(reg.products("caneta").front().cadpro, "002.001.003");
    EXPECT_EQ(reg.products("RESMA").size(), 1u);
    EXPECT_EQ(reg.agreements("123/").front().convenio, 7);
    EXPECT_TRUE(reg.agreementExists("7"));
    // A blank code counts as existing, and a non-numeric code such as "7'" does not.
    EXPECT_TRUE(reg.agreementExists("  "));
    EXPECT_FALSE(reg.agreementExists("8"));
    EXPECT_FALSE(reg.agreementExists("7'"));
    ASSERT_EQ(reg.entities().size(), 2u);
    // Entities are listed by name, so "CAMARA MUNICIPAL" comes before entity 1.
    EXPECT_EQ(reg.entities().front().nome, "CAMARA MUNICIPAL");
}

} // namespace
} // namespace tcerj::test

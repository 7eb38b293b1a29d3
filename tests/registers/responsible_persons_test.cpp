// The register of responsible persons: the window's checks in order, numbering inside the
// save (also when two workstations save at once), a refused delete reported as such, and the
// two one-off fillings, each all or nothing.
#include "app/signature_roles.h"
#include "common/ini_file.h"
#include "db/transaction.h"
#include "register_db_support.h"
#include "registers/responsible_kinds.h"
#include "registers/responsible_persons.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <thread>

namespace tcerj::test {
namespace {

using registers::PersonField;
using registers::ResponsiblePerson;
using registers::ResponsiblePersons;

ResponsiblePerson person(std::optional<std::int64_t> empresa, std::string nome,
                         std::string kind = "ELABORADO", std::string cargo = "CONTADOR") {
    ResponsiblePerson p;
    p.empresa = empresa;
    p.nome = std::move(nome);
    p.tipoRelat = std::move(kind);
    p.tipoResp = "CONTADOR";
    p.cargo = std::move(cargo);
    return p;
}

// Three signature kinds are offered, in this order. "VISTO" offers two responsibilities and an
// empty kind offers none. The annex text is looked up by responsibility, and a responsibility with
// no annex gives an empty string.
TEST(ResponsibleKinds, EachSignatureKindOffersItsResponsibilitiesAndTheirAnnexes) {
    EXPECT_EQ(registers::signatureKinds(),
              (std::vector<std::string>{"ELABORADO", "CONFERIDO", "VISTO"}));
    EXPECT_EQ(registers::responsibilitiesOf("VISTO"),
              (std::vector<std::string>{"PREFEITO MUNICIPAL", "SECRETÁRIO DE ADMINISTRAÇÃO"}));
    EXPECT_TRUE(registers::responsibilitiesOf("").empty());
    EXPECT_EQ(registers::annexText("CONTADOR"), "Aplica-se aos Anexos 2,5,6 e IX");
    EXPECT_EQ(registers::annexText("RESPONSÁVEL PELOS CHEQUES"), "Aplica-se ao Anexo 6");
    EXPECT_EQ(registers::annexText("TESOUREIRO"), "");
}

// Each case except the last breaks two checks at once. Only the earlier one in the window's order
// may be reported, which proves the order entity, name, signature kind, position. A name or
// position of spaces counts as empty.
TEST(ResponsiblePersons, ChecksRunInTheWindowsOrder) {
    const struct {
        ResponsiblePerson p;
        PersonField field;
        const char* message;
    } cases[] = {
        {person(std::nullopt, ""), PersonField::Entity,
         "Código da Empresa do Responsável precisa ser Informado!"},
        {person(1, "  ", ""), PersonField::Name, "O Nome do Responsável precisa ser Informado!"},
        {person(1, "ANA", "", ""), PersonField::SignatureKind,
         "O Tipo de Assinatura precisa ser informado!"},
        {person(1, "ANA", "VISTO", " "), PersonField::Position, "O Cargo precisa ser informado!"},
    };
    for (const auto& c : cases) {
        const auto problem = registers::checkPerson(c.p);
        // The expected message is streamed so that a case with no problem at all still names
        // itself in the failure.
        ASSERT_TRUE(problem.has_value()) << c.message;
        EXPECT_EQ(problem->field, c.field);
        EXPECT_EQ(problem->message, c.message);
    }
    EXPECT_FALSE(registers::checkPerson(person(1, "ANA")).has_value());
}

TEST(ResponsiblePersons, SavesSearchesAndDeletes) {
    // `false` builds the database without the bank accounts and entries. Only the registers this
    // test touches are used.
    RegisterDatabase db(false);
    // Empties the register so that numbering starts from nothing and the first code is 1.
    db.run("DELETE FROM RESPONSAVEIS");
    ResponsiblePersons persons(db.connection());
    std::int64_t first = 0;
    ASSERT_TRUE(persons.insert(person(1, "José D'Ávila"), &first).ok);
    EXPECT_EQ(first, 1);
    // A number left by an unordered insert: the next is still the highest plus one.
    db.run("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME) VALUES (2, 112, 'MARIA')");
    std::int64_t next = 0;
    // The highest code is now 112, the row inserted directly, so PEDRO gets 112 + 1 = 113.
    ASSERT_TRUE(persons.insert(person(2, "PEDRO 12"), &next).ok);
    EXPECT_EQ(next, 113);

    // "12" finds numbers and names holding it; a quote is only text.
    std::vector<std::int64_t> found;
    for (const auto& p : persons.list("12"))
        found.push_back(p.codigo);
    EXPECT_EQ(found, (std::vector<std::int64_t>{112, 113}));
    // "d'áv" is lower case with an accented letter, yet it finds as many rows as "D'". So the
    // search ignores case, accents included, and the quote inside it is matched literally.
    ASSERT_EQ(persons.list("d'áv").size(), persons.list("D'").size());
    // Text shaped like a statement is searched for as a name. It matches nothing, and the next
    // line still finds all three rows.
    EXPECT_EQ(persons.list("'; DROP TABLE RESPONSAVEIS; --").size(), 0u);
    EXPECT_EQ(persons.list().size(), 3u);

    // Entity 1, code 1 is the person inserted first. The optional is dereferenced because the row
    // is known to exist.
    const auto loaded = *persons.open(1, 1);
    ResponsiblePerson edited = loaded;
    edited.cargo = "CONTADOR GERAL";
    edited.tipoRelat = "VISTO";
    edited.tipoResp = "PREFEITO MUNICIPAL";
    ASSERT_TRUE(persons.update(loaded, edited).ok);
    EXPECT_EQ(persons.open(1, 1)->cargo, "CONTADOR GERAL");
    // A check that fails saves nothing.
    edited.nome.clear();
    EXPECT_FALSE(persons.update(loaded, edited).ok);

    const auto removed = persons.remove(loaded);
    EXPECT_TRUE(removed.ok);
    EXPECT_EQ(removed.message.text, "Exclusão efetuada com Sucesso!");
    // Deleted meanwhile: a failure, never a success.
    const auto again = persons.remove(loaded);
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.message.text, "Erro ao Excluir o Registro!");
    // The refused delete carries exactly one failure entry, besides the error text.
    ASSERT_EQ(again.failures.size(), 1u);
    EXPECT_FALSE(persons.update(loaded, loaded).ok);
}

TEST(ResponsiblePersons, TwoWorkstationsInsertingAtOnceGetTwoNumbers) {
    RegisterDatabase db(false);
    db.run("DELETE FROM RESPONSAVEIS");
    // A second connection to the same database file acts as the other workstation.
    auto other = db.openOther();
    // The first workstation holds an uncommitted person 1; the second waits for it, finds the
    // number taken and takes the next.
    auto held = db.connection().begin();
    // The insert runs inside a transaction that stays open. Code 1 is therefore taken but not yet
    // visible to the other connection.
    held.execute("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME) VALUES (1, 1, 'PRIMEIRO')");
    std::int64_t code = 0;
    bool ok = false;
    std::thread second([&] {
        ResponsiblePersons persons(other);
        ok = persons.insert(person(1, "SEGUNDO"), &code).ok;
    });
    // Gives the second thread time to reach its insert and wait on the held row before the commit.
    // Without the pause the insert could simply run after the commit, and the waiting path would
    // not be exercised.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Committing releases the wait. The second workstation must then see code 1 and number its
    // person 2 rather than fail or duplicate.
    held.commit();
    second.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM RESPONSAVEIS"), 2);
}

TEST(ResponsiblePersons, SeedingFromTheEntitiesIsAllOrNothing) {
    RegisterDatabase db(false);
    db.run("DELETE FROM RESPONSAVEIS");
    // Empties all six name columns of every entity, so that only the names set on the next two
    // lines produce persons.
    db.run("UPDATE TABEMPRESA SET NOME_CONT = NULL, NOME_TESOU = NULL, NOME_ORDENA = NULL, "
           "NOME_FINAN = NULL, NOME_AUTORID = NULL, NOME_GESTOR = NULL");
    // Entity 1 gets a fully described accountant and a manager, GIL, and entity 2 a treasurer,
    // TEO. That makes three persons in all.
    db.run("UPDATE TABEMPRESA SET NOME_CONT = 'ANA CONTADORA', CARGO_CONTADOR = 'CONTADORA', "
           "CPF_CONT = '11144477735', END_CONT = 'RUA A, 1234', FONE_CONT = '21 2555-0101', "
           "CRC_CONT = 'RJ-123', INIMANDATO_CONTADOR = '2017-01-01', NOME_GESTOR = 'GIL' "
           "WHERE EMPRESA = 1");
    db.run("UPDATE TABEMPRESA SET NOME_TESOU = 'TEO' WHERE EMPRESA = 2");
    ResponsiblePersons persons(db.connection());

    // A failure on the last person leaves none of them.
    db.run("ALTER TABLE RESPONSAVEIS ADD CONSTRAINT CK_TESTE_NOME CHECK (NOME <> 'TEO')");
    const auto refused = persons.seedFromEntities();
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.failures.empty());
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM RESPONSAVEIS"), 0);

    db.run("ALTER TABLE RESPONSAVEIS DROP CONSTRAINT CK_TESTE_NOME");
    const auto seeded = persons.seedFromEntities();
    ASSERT_TRUE(seeded.ok) << seeded.fullText();
    // The three rows are ANA and GIL of entity 1 and TEO of entity 2.
    EXPECT_EQ(seeded.rows, 3u);
    const auto all = persons.list();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].nome, "ANA CONTADORA");
    EXPECT_EQ(all[0].tipoRelat, "CONTADOR");
    // The start date comes from `INIMANDATO_CONTADOR` ('2017-01-01').
    EXPECT_EQ(all[0].dataInicio, (Date{2017, 1, 1}));
    // The address 'RUA A, 1234' yields the number 1234. The phone '21 2555-0101' is split into
    // area code 21 and the number 25550101, without the hyphen. The CRC is copied as it is.
    EXPECT_EQ(db.scalar("SELECT NUMERO || '|' || DDDFONE || '|' || FONE || '|' || CRC FROM "
                        "RESPONSAVEIS WHERE CODIGO = 1"),
              "1234|21|25550101|RJ-123");
    EXPECT_EQ(all[1].tipoRelat, "AUTORIDADE"); // the manager signs as the authority
    EXPECT_EQ(all[2].empresa, 2);
    // Not empty any more: nothing the second time.
    const auto twice = persons.seedFromEntities();
    EXPECT_TRUE(twice.ok);
    EXPECT_EQ(twice.rows, 0u);
}

TEST(ResponsiblePersons, TheConfigurationSectionIsErasedOnlyAfterItsPersonsAreStored) {
    RegisterDatabase db(false);
    db.run("DELETE FROM RESPONSAVEIS");
    TempFolder folder("tcerj-ini-");
    // A throwaway configuration file, so the test never touches a real one.
    const auto file = folder.path() / "ZEPH.INI";
    {
        // Writes one accountant (ANA, position CONTADORA, `CONT_MATRI` 77) and one elaborator
        // (BRUNO with `ELE_MAT` ALMOXARIFE) into TCERJ. It also writes a ZEPH entry that must
        // survive the import.
        IniFile ini(file);
        ini.setValue("ZEPH", "Ano", "2018");
        ini.setValue("TCERJ", "CONT_RESP", "ANA");
        ini.setValue("TCERJ", "CONT_CARGO", "CONTADORA");
        ini.setValue("TCERJ", "CONT_MATRI", "77");
        ini.setValue("TCERJ", "ELABORADOR", "BRUNO");
        ini.setValue("TCERJ", "ELE_MAT", "ALMOXARIFE");
        ini.save();
    }
    ResponsiblePersons persons(db.connection());

    // The database refuses: the section stays for the next opening.
    db.run("ALTER TABLE RESPONSAVEIS ADD CONSTRAINT CK_TESTE_NOME CHECK (NOME <> 'BRUNO')");
    // Each attempt loads the file afresh, so it sees exactly what the previous attempt left on
    // disk.
    IniFile first = IniFile::load(file);
    EXPECT_FALSE(persons.importIniSignatories(first).ok);
    // The refused import left the TCERJ section in the file and no row in the register.
    EXPECT_TRUE(IniFile::load(file).hasSection("TCERJ"));
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM RESPONSAVEIS"), 0);

    db.run("ALTER TABLE RESPONSAVEIS DROP CONSTRAINT CK_TESTE_NOME");
    IniFile second = IniFile::load(file);
    const auto imported = persons.importIniSignatories(second);
    ASSERT_TRUE(imported.ok) << imported.fullText();
    EXPECT_EQ(imported.rows, 2u);
    const auto all = persons.list();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].matricula, "77");
    EXPECT_EQ(all[0].tipoResp, "CONTADOR");
    EXPECT_EQ(all[1].cargo, "ALMOXARIFE");
    EXPECT_EQ(all[1].tipoRelat, "ELABORADO");
    const IniFile after = IniFile::load(file);
    // After a stored import only the TCERJ section is erased. The ZEPH section and its value stay.
    EXPECT_FALSE(after.hasSection("TCERJ"));
    EXPECT_EQ(after.value("ZEPH", "Ano"), "2018");
    // Nothing the second time.
    IniFile third = IniFile::load(file);
    // The section is gone, so a third import finds nothing to add.
    EXPECT_EQ(persons.importIniSignatories(third).rows, 0u);
}

// A signature block filled by its role: the entity's officers from the entity register (the
// accountant's position from its own column), the others from this register.
TEST(SignatureRoles, EachRoleComesFromItsRegister) {
    RegisterDatabase db(false);
    db.run("DELETE FROM RESPONSAVEIS");
    // The accountant's name, position and CPF are set in the entity register only. They are not in
    // RESPONSAVEIS.
    db.run("UPDATE TABEMPRESA SET NOME_CONT = 'ANA', CARGO_CONTADOR = 'CONTADORA', "
           "CPF_CONT = '11144477735' WHERE EMPRESA = 1");
    ResponsiblePersons persons(db.connection());
    // CAIO is stored in this register with the cheque responsibility, for role 8 below.
    ResponsiblePerson cheques = person(1, "CAIO");
    cheques.tipoRelat = "CONFERIDO";
    cheques.tipoResp = "RESPONSÁVEL PELOS CHEQUES";
    cheques.cargo = "TESOUREIRO";
    ASSERT_TRUE(persons.insert(cheques).ok);

    const auto& roles = signatureRoles();
    // The block offers thirteen roles.
    ASSERT_EQ(roles.size(), 13u);
    // The entity code "0001" with leading zeros finds entity 1. Role 2 answers with the
    // accountant's name, position and CPF from the entity register.
    const auto accountant = roleHolder(db.connection(), "0001", 2);
    ASSERT_TRUE(accountant.has_value());
    EXPECT_EQ(accountant->nome, "ANA");
    EXPECT_EQ(accountant->cargo, "CONTADORA");
    EXPECT_EQ(accountant->cpf, "11144477735");
    // Role 8 answers with the person of the cheque responsibility stored in RESPONSAVEIS.
    const auto cheque = roleHolder(db.connection(), "1", 8);
    ASSERT_TRUE(cheque.has_value());
    EXPECT_EQ(cheque->nome, "CAIO");
    // Nobody holds it, the consolidated code, no role: the block keeps what was saved.
    EXPECT_FALSE(roleHolder(db.connection(), "1", 11).has_value());
    EXPECT_FALSE(roleHolder(db.connection(), "0", 2).has_value());
    EXPECT_FALSE(roleHolder(db.connection(), "1", 0).has_value());
    // Quoted text given as the entity code finds no entity and no holder.
    EXPECT_FALSE(roleHolder(db.connection(), "1' OR '1'='1", 2).has_value());
    EXPECT_EQ(signatureEntityCaption(db.connection(), "00"), " Empresa: 0 - Consolidado. ");
    EXPECT_EQ(signatureEntityCaption(db.connection(), "2"), " Empresa: 2 - CAMARA MUNICIPAL");
}

} // namespace
} // namespace tcerj::test

// "Confirmar" and "Excluir Registros": renumbering, links and deletion, per entity and all or
// nothing.
#include "db/result_set.h"
#include "db/transaction.h"
#include "register_db_support.h"

#include <gtest/gtest.h>

namespace tcerj::test {
namespace {

using registers::LinkEdit;
using registers::Renumbering;

// Entity 1 has 7 and 12 in March and 5 in February; entity 2 has its own 7 in March. Two
// regularisations of entity 1 point to 7, one to 12, one to nothing; one of entity 2 to its 7.
class RegisterEdits : public testing::Test {
protected:
    RegisterEdits() : d(false) {
        addRow(1, 7, "O", 701, day(31, 3));
        addRow(1, 12, "O", 712, day(31, 3));
        addRow(1, 5, "O", 705, day(28, 2));
        addRow(2, 7, "O", 801, day(31, 3));
        addRegularisation(1, 1, 7, "1");
        addRegularisation(1, 2, 7, "1");
        addRegularisation(1, 3, 12, "1");
        addRegularisation(1, 4, std::nullopt, std::nullopt);
        addRegularisation(2, 9, 7, "1");
    }
    // Account, unit, type, description and value are fixed, and DATALANC is day 5 of the reference
    // month. For example, sequence 12 of March appears as 05/03/2018 in failure texts.
    void addRow(int entity, int sequence, const char* origin, int reg, Date ref) {
        d.run("INSERT INTO CONCILIACAO_RJ (SEQUENCIAL, ORIGEM, REG_ORIGEM, EMPRESA, DATALANC, "
              "CONTA, UNIDADE, TIPO, DESCRICAO, VALOR, DATAREF) VALUES (?, ?, ?, ?, ?, '1001', "
              "'1511', '1', 'CHEQUE', 10, ?)",
              {sequence, origin, reg, entity, day(5, ref.month), ref});
    }
    // With no sequence and no type the regularisation stays an orphan. Every regularisation has a
    // reference date of 31 March, so all of them belong to March.
    void addRegularisation(int entity, int reg, std::optional<int> sequence,
                           std::optional<std::string> type) {
        d.run("INSERT INTO REGULARIZACAO_RJ (ORIGEM, REG_ORIGEM, SEQ_CONCILIA, EMPRESA, DATALANC, "
              "COMPETREG, DATAREG, CONTA, DESCRICAO, VALOR, TIPO, DATAREF) VALUES ('B', ?, ?, ?, "
              "?, ?, ?, '1001', 'TARIFA', 3, ?, ?)",
              {reg, sequence, entity, day(2, 2), day(2, 2), day(3, 3), type, day(31, 3)});
    }
    // Gives the link as text, or "" when SEQ_CONCILIA is NULL.
    std::string link(int entity, int reg) {
        return d.scalar("SELECT SEQ_CONCILIA FROM REGULARIZACAO_RJ WHERE EMPRESA = ? AND "
                        "REG_ORIGEM = ?",
                        {entity, reg});
    }
    // Throws instead of returning a dangling reference, so a missing row fails the test.
    const registers::ReconciliationRow& row(const registers::RegisterMonth& m, int sequence) {
        for (const auto& r : m.reconciliation)
            if (r.sequencial == sequence)
                return r;
        throw std::runtime_error("no row " + std::to_string(sequence));
    }
    const registers::RegularisationRow& regularisation(const registers::RegisterMonth& m, int reg) {
        for (const auto& r : m.regularisation)
            if (r.regOrigem == reg)
                return r;
        throw std::runtime_error("no regularisation " + std::to_string(reg));
    }

    RegisterDatabase d;
};

TEST_F(RegisterEdits, LoadJoinsEachRegularisationWithItsOwnEntitysRow) {
    // Loading entity 1 for March gives its rows 7 and 12 in order; 5 is a February row and is left
    // out.
    const auto m = d.reg().load(1, 3);
    ASSERT_EQ(m.reconciliation.size(), 2u);
    EXPECT_EQ(m.reconciliation[0].sequencial, 7);
    EXPECT_EQ(m.reconciliation[1].sequencial, 12);
    ASSERT_EQ(m.regularisation.size(), 4u);
    const auto& first = regularisation(m, 1);
    EXPECT_EQ(first.linkedSequencial, 7);
    EXPECT_EQ(first.conta, "1001");
    const auto linked = m.linkedRows(first);
    ASSERT_EQ(linked.size(), 1u);
    EXPECT_EQ(linked[0]->empresa, 1);
    EXPECT_EQ(linked[0]->regOrigem, 701);
    EXPECT_TRUE(regularisation(m, 4).isOrphan());
    // The rows a regularisation can be linked with: the entity's, of every month.
    EXPECT_EQ(m.linkable.size(), 3u);

    // Entity 0 loads every entity: two rows and four regularisations of entity 1, one of each of
    // entity 2.
    const auto all = d.reg().load(0, 3);
    EXPECT_EQ(all.reconciliation.size(), 3u);
    EXPECT_EQ(all.regularisation.size(), 5u);
    const auto other = m.linkedRows(regularisation(all, 9));
    ASSERT_EQ(all.linkedRows(regularisation(all, 9)).size(), 1u);
    EXPECT_EQ(all.linkedRows(regularisation(all, 9))[0]->empresa, 2);
    EXPECT_TRUE(other.empty()); // entity 1's register has no row of entity 2
}

TEST_F(RegisterEdits, ASwapKeepsBothSetsOfLinksAndTheOtherEntitysLinks) {
    const auto m = d.reg().load(1, 3);
    // Both renumberings go in one save, so each row's links must follow that row and not its old
    // number.
    const auto o = d.reg().saveEdits(1, 3, {{row(m, 7), 12}, {row(m, 12), 7}}, {});
    EXPECT_TRUE(o.ok) << o.fullText();
    EXPECT_EQ(o.message, (UserMessage{"", "Salvo com sucesso!", MessageIcon::Information}));
    EXPECT_EQ(d.scalar("SELECT SEQUENCIAL FROM CONCILIACAO_RJ WHERE REG_ORIGEM = 701"), "12");
    EXPECT_EQ(d.scalar("SELECT SEQUENCIAL FROM CONCILIACAO_RJ WHERE REG_ORIGEM = 712"), "7");
    // Regularisations 1 and 2 followed row 701 to 12, and regularisation 3 followed row 712 to 7.
    EXPECT_EQ(link(1, 1), "12");
    EXPECT_EQ(link(1, 2), "12");
    EXPECT_EQ(link(1, 3), "7");
    EXPECT_EQ(link(1, 4), "");
    // Entity 2's link and row keep 7, so the renumbering stays within entity 1.
    EXPECT_EQ(link(2, 9), "7");
    EXPECT_EQ(d.scalar("SELECT SEQUENCIAL FROM CONCILIACAO_RJ WHERE REG_ORIGEM = 801"), "7");
}

TEST_F(RegisterEdits, ARenumberingMovesItsLinks) {
    const auto m = d.reg().load(1, 3);
    ASSERT_TRUE(d.reg().saveEdits(1, 3, {{row(m, 7), 20}}, {}).ok);
    // Only the links that pointed at 7 move. The link to 12 and entity 2's link to its own 7 stay.
    EXPECT_EQ(link(1, 1), "20");
    EXPECT_EQ(link(1, 2), "20");
    EXPECT_EQ(link(1, 3), "12");
    EXPECT_EQ(link(2, 9), "7");
}

TEST_F(RegisterEdits, ANumberAnotherRowHoldsIsRefusedNamingIt) {
    const auto m = d.reg().load(1, 3);
    // 5 belongs to entity 1's February row, which is not among the loaded March rows, yet still
    // counts as a collision.
    const auto o = d.reg().saveEdits(1, 3, {{row(m, 12), 5}}, {});
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message.title, "Erro");
    EXPECT_EQ(o.message.text, "Erro ao Gravar o Registro!\r\rObs.: Verifique a trava do Diário. "
                              "Pode ser ela o bloqueio da gravação!");
    ASSERT_EQ(o.failures.size(), 1u);
    EXPECT_EQ(o.failures[0],
              "O Sequencial 5 já existe na entidade 1: Sequencial 5 (entidade 1, conta 1001, "
              "05/02/2018, CHEQUE).");
    // Nothing moved.
    EXPECT_EQ(d.scalar("SELECT SEQUENCIAL FROM CONCILIACAO_RJ WHERE REG_ORIGEM = 712"), "12");
    EXPECT_EQ(link(1, 3), "12");
    // Two rows given one number: refused as well; another entity's 5 is no collision.
    const auto twice = d.reg().saveEdits(1, 3, {{row(m, 7), 30}, {row(m, 12), 30}}, {});
    EXPECT_FALSE(twice.ok);
    ASSERT_EQ(twice.failures.size(), 1u);
    EXPECT_EQ(twice.failures[0], "O Sequencial 30 foi dado a mais de um registro da entidade 1.");
    const auto mine = d.reg().load(2, 3);
    // The same number 5 within entity 2 goes through.
    EXPECT_TRUE(d.reg().saveEdits(2, 3, {{mine.reconciliation.at(0), 5}}, {}).ok);
}

TEST_F(RegisterEdits, ARowChangedOnAnotherWorkstationFailsTheWholeSave) {
    const auto m = d.reg().load(1, 3);
    auto other = d.openOther();
    // The second workstation changes row 712 after it was loaded and before the save.
    other.execute("UPDATE CONCILIACAO_RJ SET DESCRICAO = 'OUTRA' WHERE REG_ORIGEM = 712");
    const auto o = d.reg().saveEdits(1, 3, {{row(m, 7), 40}, {row(m, 12), 41}}, {});
    EXPECT_FALSE(o.ok);
    ASSERT_EQ(o.failures.size(), 1u);
    EXPECT_EQ(o.failures[0], "Sequencial 12 (entidade 1, conta 1001, 05/03/2018, CHEQUE): "
                             "alterado ou excluído em outra estação de trabalho.");
    // The untouched row 701 was not renumbered either: one changed row fails every edit in the
    // save.
    EXPECT_EQ(d.scalar("SELECT SEQUENCIAL FROM CONCILIACAO_RJ WHERE REG_ORIGEM = 701"), "7");
    EXPECT_EQ(link(1, 1), "7");
}

TEST_F(RegisterEdits, OnlyOrphansAreLinkedAndOnlyWithTheEntitysRows) {
    const auto m = d.reg().load(1, 3);
    const auto& orphan = regularisation(m, 4);
    // To a number of no row of the entity, or on a linked row: refused.
    auto o = d.reg().saveEdits(1, 3, {}, {{orphan, 99, "1"}});
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.failures, (std::vector<std::string>{
                              "Regularização B 4 (entidade 1, conta 1001): nenhuma conciliação "
                              "da entidade tem o Sequencial 99."}));
    // Regularisation 1 is already linked, so linking it again is refused.
    o = d.reg().saveEdits(1, 3, {}, {{regularisation(m, 1), 12, "1"}});
    EXPECT_FALSE(o.ok);
    // The same link is refused when the type given is "9".
    o = d.reg().saveEdits(1, 3, {}, {{orphan, 12, "9"}});
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(link(1, 4), "");

    // An orphan linked to 12 with type "1" is saved, and it is no longer an orphan on reload.
    o = d.reg().saveEdits(1, 3, {}, {{orphan, 12, "1"}});
    EXPECT_TRUE(o.ok) << o.fullText();
    EXPECT_EQ(link(1, 4), "12");
    EXPECT_EQ(d.scalar("SELECT TIPO FROM REGULARIZACAO_RJ WHERE REG_ORIGEM = 4"), "1");
    const auto again = d.reg().load(1, 3);
    EXPECT_FALSE(regularisation(again, 4).isOrphan());
}

TEST_F(RegisterEdits, NothingChangedIsNothingToSave) {
    const auto m = d.reg().load(1, 3);
    // Giving row 7 its own number and leaving the orphan unlinked changes nothing. That is
    // reported as success with a warning, not as an error.
    const auto o =
        d.reg().saveEdits(1, 3, {{row(m, 7), 7}}, {{regularisation(m, 4), std::nullopt, {}}});
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.message, (UserMessage{"", "Nenhum registro a ser salvo!", MessageIcon::Warning}));
}

TEST_F(RegisterEdits, ALockedMonthKeepsItsNumbers) {
    // The lock set on entity 1 through March blocks renumbering that month.
    d.lockLedger(1, 3);
    const auto m = d.reg().load(1, 3);
    const auto o = d.reg().saveEdits(1, 3, {{row(m, 7), 20}}, {});
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message.text, "Mês já fechado ou enviado ao TCE!!!");
    EXPECT_EQ(d.scalar("SELECT SEQUENCIAL FROM CONCILIACAO_RJ WHERE REG_ORIGEM = 701"), "7");
}

TEST_F(RegisterEdits, DeletingAMonthTakesBothTablesOfTheEntity) {
    const auto o = d.reg().deleteMonth(1, 3);
    EXPECT_TRUE(o.ok) << o.fullText();
    EXPECT_EQ(o.message, (UserMessage{"",
                                      "Sequencial dos Registros de Eliminados com Sucesso!\rGere "
                                      "novamente a Conciliação e Regularização para criar um "
                                      "novo sequencial.",
                                      MessageIcon::Information}));
    // 6 rows: entity 1's two March reconciliation rows and its four regularisations.
    EXPECT_EQ(o.rows, 6u);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM CONCILIACAO_RJ WHERE EMPRESA = 1"), 1); // February
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM REGULARIZACAO_RJ WHERE EMPRESA = 1"), 0);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM CONCILIACAO_RJ WHERE EMPRESA = 2"), 1);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM REGULARIZACAO_RJ WHERE EMPRESA = 2"), 1);
}

TEST_F(RegisterEdits, AllEntitiesAreRefusedNamingEachLockedEntity) {
    // Entity 2's lock runs through April, which covers March.
    d.lockLedger(2, 4);
    auto o = d.reg().deleteMonth(0, 3);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, (UserMessage{"Procedimento Bloqueado",
                                      "Mês já fechado ou enviado ao TCE!!!", MessageIcon::Error}));
    EXPECT_EQ(o.failures, (std::vector<std::string>{
                              "Entidade 2 - CAMARA MUNICIPAL: o mês 03 está travado no Diário."}));
    // All four reconciliation rows remain: entity 1 was not deleted either, though it has no lock.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM CONCILIACAO_RJ"), 4);
    // The one entity alone is refused too; a month after the lock is not.
    EXPECT_FALSE(d.reg().deleteMonth(2, 3).ok);
    // With entity 2 locked only through February, March is free for every entity. Only entity 1's
    // February row survives the deletion.
    d.lockLedger(2, 2);
    o = d.reg().deleteMonth(0, 3);
    EXPECT_TRUE(o.ok) << o.fullText();
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM CONCILIACAO_RJ"), 1);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM REGULARIZACAO_RJ"), 0);
}

TEST_F(RegisterEdits, AFailedDeletionIsReportedAndDeletesNothing) {
    // The trigger refuses every regularisation delete, so the deletion fails partway.
    d.run("CREATE EXCEPTION E_TESTE 'exclusão recusada pelo teste'");
    d.run("CREATE TRIGGER T_TESTE FOR REGULARIZACAO_RJ BEFORE DELETE AS BEGIN EXCEPTION E_TESTE; "
          "END");
    const auto o = d.reg().deleteMonth(1, 3);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message.title, "Erro");
    ASSERT_EQ(o.failures.size(), 1u);
    EXPECT_NE(o.failures[0].find("exclusão recusada pelo teste"), std::string::npos)
        << o.failures[0];
    // All three of entity 1's reconciliation rows remain, February's included.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM CONCILIACAO_RJ WHERE EMPRESA = 1"), 3);
}

} // namespace
} // namespace tcerj::test

/*
 * Checks ProjAtv.txt, which writes the projects and activities of budget lines plus those of
 * allocation lines with no money. An empty database gives an Empty file. Then projects of every
 * kind, budget lines and allocations go in, and the output must match its golden file with nine
 * records and no logged rows.
 */
#include "golden_support.h"
#include "sigfis_fixture_support.h"

#include <gtest/gtest.h>

namespace tcerj::test {
namespace {

void insertProjects(db::Connection& db) {
    // Entity 2 exists so that its lines can be left out.
    db.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'Câmara')");
    const auto project = [&](const char* code, std::string name, const char* kind) {
        db.execute("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES (?, ?, ?)",
                   {code, name, kind});
    };
    project("1001", "Construção de Escolas", "1");
    project("2001", "Manutenção da \"Rede\" de Saúde", "2");
    project("0001", "Operações especiais - Dívida", "3");
    project("0002", "Reserva de contingência", "4");
    project("9001", "Tipo desconhecido", "9"); // no court kind: a space
    // A 255-character name that starts with D and an apostrophe.
    project("2002", "D'" + std::string(253, 'a'), "2");
    project("2003", "Extraorçamentária", "2");
    project("2004", "Com dotação", "2");
    project("2005", "Ficha sem dotação", "2");
    project("2006", "Ficha sem entidade", "2");
    project("2007", "Sem entidade com dotação", "2");
    project("2008", "Outra entidade", "2");

    const auto budget = [&](db::Param entity, const char* code, const char* function,
                            const char* subfunction, db::Param programme) {
        db.execute("INSERT INTO DESORC (EMPRESA, PROJATIV, FUNCAO, SUBFUNCAO, PROGRAMA, DOTAC) "
                   "VALUES (?, ?, ?, ?, ?, 100)",
                   {entity, code, function, subfunction, programme});
    };
    // Two identical budget lines, and a third that differs only in its subfunction.
    budget(1, "1001", "12", "361", "0001");
    budget(1, "1001", "12", "361", "0001");
    budget(1, "1001", "12", "365", "0001");
    // A budget line with no entity.
    budget(nullptr, "2001", "10", "302", "0002");
    // Kinds 3 and 4, one with programme 0099 and the other with a NULL programme.
    budget(1, "0001", "28", "843", "0099");
    budget(1, "0002", "99", "999", nullptr);
    budget(1, "9001", "04", "122", "0001");
    budget(1, "2002", "04", "122", "0001");
    budget(2, "2008", "04", "122", "0001");

    int ficha = 0;
    const auto allocation = [&](db::Param entity, const char* code, db::Param amount,
                                const char* extra) {
        db.execute("INSERT INTO DESDIS (FICHA, EMPRESA, PROJATIV, FUNCAO, SUBFUNCAO, PROGRAMA, "
                   "DOTAC, EXTRA) VALUES (?, ?, ?, '04', '122', '0001', ?, ?)",
                   {++ficha, entity, code, amount, extra});
    };
    // Only budgetary lines without an allocation are sent, of the entity or of none.
    allocation(1, "2003", 0, "S");
    // 2003 above is extra-budgetary (EXTRA 'S') and 2004 has an allocation of 500. 2005 and 2006
    // have no allocation, and 2007 has 10.
    allocation(1, "2004", 500, "N");
    allocation(1, "2005", 0, "N");
    allocation(nullptr, "2006", 0, "N");
    allocation(nullptr, "2007", 10, "N");
    // Entity 2's allocation, like its budget line.
    allocation(2, "2008", 0, "N");
    // FICHA 99 repeats the first budget line's project, function, subfunction and programme, with
    // no allocation.
    db.execute("INSERT INTO DESDIS (FICHA, EMPRESA, PROJATIV, FUNCAO, SUBFUNCAO, PROGRAMA, DOTAC, "
               "EXTRA) VALUES (99, 1, '1001', '12', '361', '0001', 0, 'N')"); // as in the budget
}

TEST(ProjAtv, WritesTheBudgetProjectsAndThoseOfEmptyBudgetaryAllocations) {
    SigfisFixture fx;
    fx.select({"ProjAtv.txt"});

    EXPECT_FALSE(fx.run("ProjAtv.txt"));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    insertProjects(fx.db());
    const auto bytes = fx.run("ProjAtv.txt");
    expectGolden("ProjAtv.expected", bytes);
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
    EXPECT_EQ(fx.frame().report().files.back().records, "9");
    EXPECT_TRUE(fx.frame().report().log.rows().empty());
}

} // namespace
} // namespace tcerj::test

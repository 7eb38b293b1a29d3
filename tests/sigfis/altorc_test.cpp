/*
 * Checks AltOrc.txt against a golden file. Decrees go into CADDECRETO and alterations into DESALD,
 * over allocation lines of several kinds. First it proves that, with lines and decrees but no
 * alteration, no file is written. Then it adds a mix of movements and expects the golden output,
 * no log rows and a record count of 21.
 */
#include "budget_test_support.h"

namespace tcerj::test {
namespace {

// Date and text are parameters, so a decree can be stored with both null, as kD2 is.
void addDecree(SigfisFixture& fx, const char* number, db::Param date, db::Param text) {
    fx.db().execute("INSERT INTO CADDECRETO (DECRETO, DTLAN, HISTORICO) VALUES (?, ?, ?)",
                    {number, date, text});
}

// Every alteration falls in 2018; month and day decide where it lands relative to the month being
// generated.
void addAlteration(SigfisFixture& fx, int ficha, int ie, const char* decree, int month, int day,
                   db::Param value) {
    fx.db().execute("INSERT INTO DESALD (FICHA, IE, DECRETO, DTLAN, VALOR) VALUES (?, ?, ?, ?, ?)",
                    {ficha, ie, decree, Date{2018, month, day}, value});
}

// The decree numbers have a slash, leading zeros and a space, so the file's decree field meets
// differing shapes.
constexpr const char* kD1 = "12/2018";
constexpr const char* kD2 = "0015";
constexpr const char* kD3 = "LEI 99";

TEST(AltOrcTxt, WritesTheMonthsAlterationsWithTheirKinds) {
    SigfisFixture fx;
    fx.select({"AltOrc.txt"});
    addUnitsAndActions(fx);
    // This history has a CR LF and double quotes; the one below is long enough to test the width
    // of the field.
    addDecree(fx, kD1, Date{2018, 3, 2},
              "Abre crédito suplementar\r\nno valor de R$ 1.000,00 - \"reforço\"");
    addDecree(fx, kD2, nullptr, nullptr);
    addDecree(fx, kD3, Date{2018, 3, 1},
              "Autoriza a abertura de crédito especial no orçamento vigente para atender às "
              "despesas com a reforma da escola municipal José de Alencar");

    // A line with an initial allocation, a line opened by a special credit, one with
    // neither allocation nor mark (counted as a special credit), one without allocation
    // that is not special, and one of another entity.
    addAllocationLine(fx, {.ficha = 10, .dotac = money("1000.00")});
    addAllocationLine(fx, {.ficha = 11,
                           .catec = "44905200",
                           .codlo = "02002010",
                           .projativ = "1001",
                           .source = "1001",
                           .function = "10",
                           .subfunction = "301",
                           .programme = "0015",
                           .organ = "002",
                           .dotac = money("0"),
                           .especial = "S"});
    addAllocationLine(fx,
                      {.ficha = 12, .catec = "3.3.90.39", .projativ = "0001", .especial = nullptr});
    addAllocationLine(fx, {.ficha = 13,
                           .catec = "33903600",
                           .codlo = "02002010",
                           .projativ = "2002",
                           .organ = "002",
                           .dotac = money("0")});
    addAllocationLine(fx, {.ficha = 14, .entity = 2, .dotac = money("5")});

    // With decrees and lines but no alteration yet, the run yields no file and its entry is marked
    // Empty.
    EXPECT_FALSE(fx.run("AltOrc.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    // Ordinary line: every kind of movement.
    addAlteration(fx, 10, 1, kD1, 3, 5, money("100.00"));
    addAlteration(fx, 10, 1, kD1, 3, 6, money("-40.00")); // a reduction: kind 19, positive
    // A zero movement here and a null one below, beside the ordinary values.
    addAlteration(fx, 10, 1, kD1, 3, 14, money("0"));
    addAlteration(fx, 10, 2, kD1, 3, 7, money("50"));
    addAlteration(fx, 10, 2, kD3, 3, 15, money("25.00")); // one decree, one day: totalled
    addAlteration(fx, 10, 2, kD3, 3, 15, money("25.50"));
    addAlteration(fx, 10, 3, kD1, 3, 8, money("60"));
    addAlteration(fx, 10, 3, kD3, 3, 16, nullptr);
    addAlteration(fx, 10, 4, kD1, 3, 9, money("70"));
    addAlteration(fx, 10, 5, kD1, 3, 10, money("80"));
    addAlteration(fx, 10, 7, kD1, 3, 13, money("10"));
    // An increase and an equal reduction on IE 9, on different days.
    addAlteration(fx, 10, 9, kD1, 3, 11, money("90"));
    addAlteration(fx, 10, 9, kD1, 3, 12, money("-90"));
    // These fall on the days just before and just after March.
    addAlteration(fx, 10, 1, kD1, 2, 28, money("5")); // outside the month
    addAlteration(fx, 10, 1, kD1, 4, 1, money("5"));
    // Special credit: kinds of its own, none for IE 9.
    addAlteration(fx, 11, 1, kD2, 3, 5, money("500"));
    addAlteration(fx, 11, 1, kD2, 3, 6, money("-500"));
    addAlteration(fx, 11, 2, kD2, 3, 7, money("1"));
    addAlteration(fx, 11, 3, kD2, 3, 8, money("2"));
    addAlteration(fx, 11, 4, kD2, 3, 9, money("3"));
    addAlteration(fx, 11, 5, kD2, 3, 10, money("4"));
    addAlteration(fx, 11, 9, kD2, 3, 11, money("5"));
    addAlteration(fx, 12, 1, kD3, 3, 20, money("10"));
    addAlteration(fx, 13, 1, kD1, 3, 21, money("10"));
    addAlteration(fx, 14, 1, kD1, 3, 5, money("1"));

    expectGolden("AltOrc.expected", fx.run("AltOrc.txt"));
    EXPECT_TRUE(fx.frame().report().log.rows().empty());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
    // The record count is compared as text.
    EXPECT_EQ(fx.frame().report().files.back().records, "21");
}

} // namespace
} // namespace tcerj::test

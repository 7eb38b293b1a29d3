/*
 * Checks that a FileLayout refuses widths that do not add up to its length (4 + 5 is not 10), and
 * how a Record renders each kind of field, both filled and after clear().
 */
#include "sigfis/layout.h"
#include "sigfis/record.h"

#include <gtest/gtest.h>

namespace tcerj::sigfis {
namespace {

TEST(Layout, RefusesFieldsThatDoNotAddUpToTheRecordLength) {
    EXPECT_THROW(FileLayout("X.txt", 10, {digits("A", 4), blank(5)}), std::logic_error);
}

TEST(Record, BuildsEveryFieldToItsWidthAndNeverBreaksTheLine) {
    const FileLayout layout("X.txt", 4 + 10 + 8 + 16 + 3 + 6,
                            {digits("COD", 4), clean("NOME", 10), date("DATA"), amount("VALOR", 16),
                             blank(3), constant("000000", 6)});
    Record r(layout);
    r.set("COD", "12-3")
        .set("NOME", std::optional<std::string>("d'Ávila\r\nSão"))
        .set("DATA", std::optional<Date>(Date{2018, 3, 31}))
        .set("VALOR", std::optional<Decimal>(Decimal::parse("-7.5")));
    // 47 characters. The digits keep only the digits, right-aligned; the cleaned text is upper
    // case without accents or punctuation, with its CR LF turned into one space; the date is day,
    // month, year; the amount is signed cents over 16 columns.
    EXPECT_EQ(r.render(), " 123DAVILA SAO31032018-000000000000750   000000");
    r.clear(); // NULLs: spaces, zero amount, blank date
    EXPECT_EQ(r.render(), "                      0000000000000000   000000");
}

} // namespace
} // namespace tcerj::sigfis

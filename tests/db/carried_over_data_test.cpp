// The carried-over commitments of a generated year: in the lock month (March) entity 1 pays
// and cancels processed and unprocessed commitments of each of the two previous years.
#include "db/result_set.h"
#include "trial_db_support.h"

#include <gtest/gtest.h>

namespace tcerj::demo {
namespace {

// One kind of carried-over commitment: the RPROC flag, "S" or "N", and the year the commitment was
// made.
struct CarriedCase {
    const char* rproc;
    int year;
};

// Each flag with each of the two years before 2018, which gives four cases. Every case must show
// at least one payment and at least one cancellation.
constexpr CarriedCase kCases[] = {{"S", 2017}, {"S", 2016}, {"N", 2017}, {"N", 2016}};

// Expects one row. A NULL count reads as 0, so the EXPECT_GT that follows fails instead of
// throwing.
std::int64_t count(db::Connection& c, const char* sql, const db::Params& params) {
    auto rs = c.query(sql, params);
    EXPECT_TRUE(rs.next()) << sql;
    return rs.integer(std::size_t{0}).value_or(0);
}

TEST(CarriedOverData, TheLockMonthPaysAndCancelsEachKindOfEachPreviousYear) {
    GeneratorOptions o;
    o.scale = Scale::Teste;
    // A fixed seed makes the generated data, and so these counts, the same on every run.
    o.seed = 5;
    test::GeneratedDatabase generated(o);
    auto& db = generated.connection();
    const Date from{2018, 3, 1};
    const Date to{2018, 3, 31};
    for (const auto& k : kCases) {
        // Payments come from VIEWVAPAG and are joined to their commitment and its budget line.
        // They must be paid in March, have a positive VADEM and belong to a commitment dated in
        // the case year.
        EXPECT_GT(count(db,
                        "SELECT COUNT(*) FROM VIEWVAPAG A "
                        "JOIN DESPES B ON B.PKEMP = A.PKEMP JOIN DESDIS C ON C.FICHA = A.FICHA "
                        "WHERE C.EMPRESA = 1 AND C.RPROC = ? AND C.BALCO LIKE '3211%' "
                        "AND B.VADEM > 0 AND A.DTPAG BETWEEN ? AND ? "
                        "AND EXTRACT(YEAR FROM B.DATAE) = ?",
                        {k.rproc, from, to, k.year}),
                  0)
            << "payment " << k.rproc << " " << k.year;
        // A cancellation is a DESPES row with a negative VADEM dated in March. PKEMPA links it to
        // the original commitment O, and the case year is checked on O's date.
        EXPECT_GT(count(db,
                        "SELECT COUNT(*) FROM DESPES A JOIN DESDIS B ON B.FICHA = A.FICHA "
                        "JOIN DESPES O ON O.PKEMP = A.PKEMPA "
                        "WHERE B.EMPRESA = 1 AND B.RPROC = ? AND B.BALCO LIKE '3211%' "
                        "AND A.VADEM < 0 AND A.DATAE BETWEEN ? AND ? "
                        "AND EXTRACT(YEAR FROM O.DATAE) = ?",
                        {k.rproc, from, to, k.year}),
                  0)
            << "cancellation " << k.rproc << " " << k.year;
    }
    // A payment in a former unit that the unit table no longer knows.
    EXPECT_GT(count(db,
                    "SELECT COUNT(*) FROM DESPES D WHERE D.CODLO_ANT = '999901' AND EXISTS "
                    "(SELECT 1 FROM VIEWVAPAG V WHERE V.PKEMP = D.PKEMP "
                    "AND V.DTPAG BETWEEN ? AND ?)",
                    {from, to}),
              0);
}

} // namespace
} // namespace tcerj::demo

// Helpers shared by the tests of the contract, agreement and works files: suppliers,
// commitments tied to contracts and agreements, and a fixture that keeps one database for
// all the cases of a test suite.
#pragma once

#include "budget_test_support.h"
#include "fixture_rows.h"

#include <memory>

namespace tcerj::test::contracts {

// Two budget lines of entity 1 (the first in a unit with its court code, the second in one
// without) and one of entity 2.
inline void addBudgetLines(SigfisFixture& fx) {
    addUnitsAndActions(fx);
    addAllocationLine(fx, {.ficha = 1,
                           .catec = "3.3.90.39.01",
                           .codlo = "02001010",
                           .projativ = "1001",
                           .source = "1001",
                           .function = "04",
                           .subfunction = "122",
                           .programme = "0010"});
    addAllocationLine(fx, {.ficha = 2,
                           .catec = "449051001234",
                           .codlo = "02002010",
                           .projativ = "2002",
                           .source = "1020",
                           .function = "10",
                           .subfunction = "301",
                           .programme = "0015",
                           .organ = "002"});
    addAllocationLine(fx, {.ficha = 3, .entity = 2, .projativ = "0001"});
}

// One database for every case of a suite: each fixture costs a database.
class SharedSigfisFixture : public ::testing::Test {
protected:
    static SigfisFixture& fx() { return *fixture_; }
    static void createFixture() { fixture_ = std::make_unique<SigfisFixture>(); }
    static void TearDownTestSuite() { fixture_.reset(); }
    // The list entry of the file last run.
    static const sigfis::FileEntry& lastEntry() { return fx().frame().report().files.back(); }

private:
    static inline std::unique_ptr<SigfisFixture> fixture_;
};

} // namespace tcerj::test::contracts

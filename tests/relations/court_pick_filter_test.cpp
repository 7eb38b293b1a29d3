/*
 * Checks courtPickAccepts, which decides whether a court code row is listed in a pick. An
 * analytic-only filter drops rows whose tipo is "0", and a blank or all-space search accepts every
 * row. Descriptions match anywhere, regardless of case and accents. Codes match only from their
 * start, with or without the dots, so "1111101" finds caixa but "1.01" does not.
 */
#include "relations/court_pick_filter.h"

#include <gtest/gtest.h>

namespace tcerj::relations {
namespace {

TEST(CourtPickFilter, SearchesDescriptionsAnywhereAndCodesFromTheStartWithOrWithoutDots) {
    const CourtCode caixa{"1.1.1.1.1.01.00", "CAIXA E EQUIVALENTES DE CAIXA", "1"};
    const CourtCode ativo{"1.1.0.0.0.00.00", "ATIVO CIRCULANTE", "0"};
    const CourtCode acao{"2.3.1.0.0.00.00", "Ações em tesouraria", "1"};
    struct Case {
        CourtPickFilter filter;
        const CourtCode& row;
        bool shown;
    };
    const Case cases[] = {
        {{false, ""}, ativo, true},
        {{false, "   "}, ativo, true},
        {{true, ""}, ativo, false},
        {{true, ""}, caixa, true},
        {{false, "EQUIVALENTES"}, caixa, true},
        {{false, "equivalentes"}, caixa, true},
        {{false, "1.1.1"}, caixa, true},
        {{false, "1111101"}, caixa, true},
        {{false, "1.1.1"}, ativo, false},
        {{false, "1.01"}, caixa, false}, // codes match from their start only
        {{false, "ACOES"}, acao, true},
        {{false, "AÇÕES"}, acao, true},
        {{true, "CIRCULANTE"}, ativo, false},
        {{false, "D'ÁGUA"}, caixa, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(courtPickAccepts(c.filter, c.row), c.shown)
            << c.row.codigo << " '" << c.filter.search << "' " << c.filter.analyticOnly;
}

} // namespace
} // namespace tcerj::relations

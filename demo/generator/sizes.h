// How much each scale generates.
#pragma once

#include "demo/generator/options.h"

namespace tcerj::demo {

struct Sizes {
    int entities = 1; // 1..3: city hall, council, fund
    int unitsPerOrgan = 1;
    int organsPerEntity = 1;
    int programmes = 0;
    int allocationsPerUnit = 0; // budget lines (DESDIS) per unit
    int revenueLines = 0;       // RECDIS rows of entity 1
    int decrees = 0;
    int suppliers = 0;
    int commitmentsPerMonth = 0; // per entity
    int bankAccountsPerEntity = 0;
    int products = 0;
    int stockMovesPerMonth = 0;
    int procurements = 0; // CADLIC, besides the fixed cases of the lock month
    int waivers = 0;      // DISPINEX entries
    int contracts = 0;
    int agreements = 0;
    int works = 0;      // CADOBRA
    int inspectors = 0; // CADFISCAL
    int assets = 0;
    int budgetFactor = 1; // multiplies the allocations so a large year has room to spend
    // The cases the relationship forms exist for: a source whose court code the court's table
    // lacks, a unit known only as a carried-over commitment's earlier unit, an entity without
    // a court code.
    bool relationshipCases = false;
    // Some accounts of the budget as approved without a creation date (DT_INSERIR), as the
    // suite leaves them: Dotacao.txt sends them in January until the user dates them.
    bool undatedAllocations = false;
};

Sizes sizesFor(Scale scale);

} // namespace tcerj::demo

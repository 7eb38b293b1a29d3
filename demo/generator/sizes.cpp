/*
 * Turns a generation scale into the counts the generators read from Sizes. Each case starts from
 * the struct's defaults and overrides only the fields it sets, so an omitted field keeps its
 * default. Vazia sets nothing and ends with one entity, organ and unit and zero of everything
 * else.
 */
#include "demo/generator/sizes.h"

namespace tcerj::demo {

Sizes sizesFor(Scale scale) {
    Sizes s;
    switch (scale) {
    // Vazia keeps every default: one entity, one organ per entity, one unit per organ, zero rows
    // of every kind, budgetFactor 1 and both special-case flags off.
    case Scale::Vazia:
        break;
    case Scale::Teste:
        s.entities = 3;
        s.organsPerEntity = 2;
        s.unitsPerOrgan = 2;
        s.programmes = 6;
        s.allocationsPerUnit = 4;
        s.revenueLines = 14;
        s.decrees = 4;
        s.suppliers = 12;
        s.commitmentsPerMonth = 4;
        s.bankAccountsPerEntity = 2;
        s.products = 8;
        s.stockMovesPerMonth = 3;
        s.procurements = 6;
        s.waivers = 4;
        s.contracts = 4;
        s.agreements = 2;
        s.works = 2;
        s.inspectors = 3;
        s.assets = 10;
        break;
    // Demo is the only scale that turns on undatedAllocations; it and Grande are the two that add
    // the relationship cases.
    case Scale::Demo:
        s.entities = 3;
        s.organsPerEntity = 6;
        s.unitsPerOrgan = 3;
        s.programmes = 25;
        s.allocationsPerUnit = 12;
        s.revenueLines = 60;
        s.decrees = 30;
        s.suppliers = 250;
        s.commitmentsPerMonth = 120;
        s.bankAccountsPerEntity = 8;
        s.products = 120;
        s.stockMovesPerMonth = 40;
        s.procurements = 80;
        s.waivers = 25;
        s.contracts = 60;
        s.agreements = 12;
        s.works = 10;
        s.inspectors = 6;
        s.assets = 400;
        s.relationshipCases = true;
        s.undatedAllocations = true;
        break;
    case Scale::Grande:
        s.entities = 3;
        s.organsPerEntity = 20;
        s.unitsPerOrgan = 4;
        s.programmes = 80;
        s.allocationsPerUnit = 25;
        s.revenueLines = 200;
        s.decrees = 150;
        s.suppliers = 5000;
        s.commitmentsPerMonth = 15000;
        // Grande is the only scale that changes budgetFactor; every other case leaves it at 1.
        s.budgetFactor = 6;
        s.bankAccountsPerEntity = 40;
        s.products = 1500;
        s.stockMovesPerMonth = 800;
        s.procurements = 1500;
        s.waivers = 300;
        s.contracts = 1200;
        s.agreements = 100;
        s.works = 80;
        s.inspectors = 30;
        s.assets = 20000;
        s.relationshipCases = true;
        break;
    }
    return s;
}

} // namespace tcerj::demo

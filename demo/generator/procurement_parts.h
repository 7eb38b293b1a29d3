// The parts of the procurement area, run in this order by generateProcurement(): agreements
// first (waivers may name one), then the purchasing module's procurements, the waiver
// register, and the contracts with their amendments and works.
#pragma once

#include "demo/generator/context.h"

#include <vector>

namespace tcerj::demo {

// A procurement that reached an award: what its contract needs.
struct Awarded {
    int numlic = 0;
    int entity = 0;
    std::string proclic;
    int winner = 0; // CODIF
    Date closed;
    Decimal value;
    bool waiver = false;
    bool works = false; // its object is a public work
};

void generateAgreements(Context& ctx);                // CADCONV, CADCONVADITAMENTO
std::vector<Awarded> generateProcesses(Context& ctx); // CADLIC and its detail tables
void generateWaiverRegister(Context& ctx);            // DISPINEX, PARTDISP, CERTDISP
void generateContracts(Context& ctx, const std::vector<Awarded>& awarded); // CONTRATOS, works

// The first supplier whose document is of the kind asked, or any supplier when none is.
int supplierWith(const Context& ctx, Supplier::Document document);
// A supplier with a valid CNPJ (a company), drawn at random.
int someCompany(Context& ctx);

} // namespace tcerj::demo

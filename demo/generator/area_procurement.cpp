// Procurement, waivers, contracts and agreements: the tables the court's procurement and
// contract files read. Commitments are linked to what this area registers (see
// commitment_links.h).
#include "demo/generator/areas.h"
#include "demo/generator/procurement_parts.h"

namespace tcerj::demo {

int supplierWith(const Context& ctx, Supplier::Document document) {
    for (const auto& s : ctx.supplierDetails)
        if (s.document == document)
            return s.codif;
    return ctx.suppliers.empty() ? 0 : ctx.suppliers.front();
}

int someCompany(Context& ctx) {
    for (int tries = 0; tries < 20 && !ctx.supplierDetails.empty(); ++tries) {
        const auto& s = ctx.pick(ctx.supplierDetails);
        if (s.document == Supplier::Document::Cnpj)
            return s.codif;
    }
    return supplierWith(ctx, Supplier::Document::Cnpj);
}

void generateProcurement(Context& ctx) {
    if (ctx.suppliers.empty())
        return;
    generateAgreements(ctx);
    const auto awarded = generateProcesses(ctx);
    generateWaiverRegister(ctx);
    generateContracts(ctx, awarded);
}

} // namespace tcerj::demo

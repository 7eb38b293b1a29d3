/*
 * Builds one generated database by running every area against a shared Context, in a fixed order.
 * Later areas read what earlier ones stored in the context; procurement, for example, reads
 * suppliers, products, cost centres and allocations.
 */
#include "demo/generator/generator.h"

#include "demo/generator/areas.h"
#include "demo/generator/context.h"

namespace tcerj::demo {

void generate(const GeneratorOptions& options, RowSink& sink) {
    Context ctx(options, sink);
    generateCore(ctx);
    // The empty scale writes only the core area.
    if (options.scale == Scale::Vazia)
        return;
    generateResponsibles(ctx);
    generateSettings(ctx);
    generateLogo(ctx);
    generateLookups(ctx);
    generateChart(ctx);
    generateBudget(ctx);
    generateRevenue(ctx);
    generateTreasury(ctx);
    generateSuppliers(ctx);
    generateStores(ctx); // products and cost centres for the procurement items
    generateProcurement(ctx);
    generateExecution(ctx);
    generateAssets(ctx);
    generateManyBankAccounts(ctx);
}

} // namespace tcerj::demo

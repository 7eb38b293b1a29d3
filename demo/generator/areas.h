// The areas of a generated fiscal year, run in this order by generate().
#pragma once

#include "demo/generator/context.h"

namespace tcerj::demo {

void generateCore(Context& ctx);         // CADCLI, TABEMPRESA
void generateResponsibles(Context& ctx); // RESPONSAVEIS
void generateSettings(Context& ctx);     // CONFIG_ZEPH
void generateLogo(Context& ctx);         // LOGO
void generateLookups(Context& ctx);      // resource links, cost events, asset kinds, stores groups
void generateChart(Context& ctx);        // CONPLA_TCE
void generateBudget(Context& ctx);       // PPA, organs, units, programmes ... DESDIS, DESALD
void generateRevenue(Context& ctx);      // RECTAB, RECDIS, RECALP
void generateTreasury(Context& ctx);     // DESCON, DESCON_DETALHE
void generateSuppliers(Context& ctx);    // DESFOR, DESFORCRC
void generateStores(Context& ctx);       // CADEST, DESTINO, CENTROCUSTO, REQUI, ICADREQ
void generateProcurement(Context& ctx);  // CADLIC and its items, waivers, contracts, agreements
void generateExecution(Context& ctx);    // commitments to payments, collection, bank, journal
void generateAssets(Context& ctx);       // PT_* tables
void generateManyBankAccounts(Context& ctx); // DESCON and books of the option's accounts

} // namespace tcerj::demo

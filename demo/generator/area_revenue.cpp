// Revenue items (RECTAB), the revenue budget lines (RECDIS) and forecast updates (RECALP).
#include "demo/generator/areas.h"
#include "demo/generator/chart_data.h"
#include "demo/generator/table_writer.h"

#include <array>

namespace tcerj::demo {

namespace {

// Writes the revenue register from one fixed table of items. RECTAB gets each item's name, RECDIS
// gets budget lines for every entity plus fixed lines for the three-digit entity, and RECALP gets
// forecast updates for the lines kept in ctx.revenueLines. FICHA numbers run in one sequence
// across all RECDIS lines, and a RECALP row refers to its line by that number. revenueItemCodes
// hands the same table, in the same order, to callers that need the local and court codes.
struct RevenueItem {
    const char* codre;
    const char* name;
    const char* court; // COD_TCE; nullptr = NULL
    bool deduction;
    bool extra;
    // Only entity 1 uses this amount, split evenly over the item's copies; every other entity gets
    // 120000 per line.
    std::int64_t yearlyReais; // forecast of entity 1
};

// Deductions: both codes start with 9, except the two deliberate mismatches the revenue
// file must cope with (a 9 local code with a plain court code, and the reverse).
const std::array<RevenueItem, 14> kItems = {{
    {"1112020000", "IPTU - IMPOSTO PREDIAL E TERRITORIAL URBANO", "1.1.1.2.02.0.0", false, false,
     4200000},
    {"1112043100", "IRRF - RETIDO SOBRE RENDIMENTOS DO TRABALHO", "1.1.1.2.04.3.1", false, false,
     1800000},
    {"1113050000", "ISS - IMPOSTO SOBRE SERVIÇOS", "1.1.1.3.05.0.0", false, false, 5100000},
    {"1121250000", "TAXA DE COLETA DE LIXO", "1.1.2.1.25.0.0", false, false, 600000},
    {"1325010000", "REMUNERAÇÃO DE DEPÓSITOS BANCÁRIOS", "1.3.2.5.01.0.0", false, false, 300000},
    {"1721010200", "COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS", "1.7.2.1.01.02.0", false,
     false, 24000000},
    {"1722010100", "COTA-PARTE DO ICMS", "1.7.2.2.01.01.0", false, false, 18000000},
    {"1724010000", "TRANSFERÊNCIAS DO FUNDEB", "1.7.2.4.01.0.0", false, false, 9000000},
    {"1922990000", "OUTRAS RESTITUIÇÕES", nullptr, false, false, 50000},
    {"9172101020", "DEDUÇÃO DE RECEITA PARA FORMAÇÃO DO FUNDEB - FPM", "9.1.7.2.1.01.02", true,
     false, 4800000},
    {"9172201010", "DEDUÇÃO DE RECEITA PARA FORMAÇÃO DO FUNDEB - ICMS", "1.7.2.2.01.01.0", true,
     false, 3600000},
    {"1111999999", "DEDUÇÃO REGISTRADA SEM CÓDIGO LOCAL DE DEDUÇÃO", "9.1.1.1.2.02.0", false, false,
     10000},
    {"2188101", "RETENÇÃO - INSS", nullptr, false, true, 0},
    {"2188102", "RETENÇÃO - IRRF", nullptr, false, true, 0},
}};

} // namespace

void generateRevenue(Context& ctx) {
    {
        // Scoped so this writer is destroyed before the RECDIS writer, also named t, is opened.
        TableWriter t(ctx.sink, "RECTAB", {"CODRE", "NOMRE"});
        for (const auto& i : kItems)
            t.row({std::string(i.codre), ctx.text(i.name, 60)});
    }
    TableWriter t(ctx.sink, "RECDIS",
                  {"FICHA", "CODRE", "BALCO", "COD_TCE", "EXP_TCE", "EXTRA", "EMPRESA", "TOTOR",
                   "VINGRUPO", "VINCODIGO", "BALCO_TCE"});
    // One counter for every entity and for the three-digit entity's fixed lines below, so FICHA
    // never repeats within RECDIS.
    int ficha = 0;
    const int wanted = ctx.sizes.revenueLines;
    for (const auto& e : ctx.entities) {
        for (std::size_t k = 0; k < kItems.size(); ++k) {
            const auto& item = kItems[k];
            // the council and the fund collect only financial revenue and retentions
            if (e.code != 1 && !item.extra && k != 4)
                continue;
            // larger scales repeat items as separate budget lines
            const int copies = e.code == 1 && !item.extra
                                   ? std::max(1, wanted / static_cast<int>(kItems.size()))
                                   : 1;
            // For entity 1's non-extra items, copies is sizes.revenueLines divided by the 14
            // items, at least 1. For example, 140 wanted gives 10 lines of each item, and 20
            // wanted gives 1.
            for (int c = 0; c < copies; ++c) {
                RevenueLine r;
                r.ficha = ++ficha;
                r.entity = e.code;
                r.codre = item.codre;
                // Either the item's flag or a leading 9 in the local code makes a deduction.
                // 1111999999 therefore stays an ordinary line, although its court code starts with
                // 9.
                r.deduction = item.deduction || item.codre[0] == '9';
                r.extra = item.extra;
                // Retentions post to the INSS retention account, local codes starting with 17 post
                // to transfers in, and all other codes post to tax revenue.
                r.balco = item.extra                                     ? account::kRetentionInss
                          : item.codre[0] == '1' && item.codre[1] == '7' ? account::kTransfersIn
                                                                         : account::kTaxRevenue;
                // For example, IPTU for entity 1 with 10 copies gives 4200000 / 10 = 420000 per
                // line, and the forecast is drawn between 378000 and 462000. Retentions get a zero
                // forecast.
                const std::int64_t reais = (e.code == 1 ? item.yearlyReais : 120000) / copies;
                r.forecast = item.extra ? Decimal{} : ctx.money(reais * 9 / 10, reais * 11 / 10);
                Value court = item.court ? Value{std::string(item.court)} : Value{Null{}};
                // TOTOR is negated for deductions. EXP_TCE is S only when the item has a court
                // code. BALCO takes one value for retentions, one for deductions and one for
                // ordinary lines.
                t.row({std::int64_t{r.ficha}, r.codre,
                       std::string(item.extra ? "218810" : (r.deduction ? "621299" : "621200")),
                       court, std::string(item.court ? "S" : "N"),
                       std::string(item.extra ? "S" : "N"), std::int64_t{e.code},
                       r.deduction ? -r.forecast : r.forecast, std::string("001"),
                       std::string("001"), Null{}});
                // Only these lines are recorded. The three-digit entity's fixed lines go to RECDIS
                // alone and so never receive RECALP updates.
                ctx.revenueLines.push_back(r);
            }
        }
    }
    // The three-digit entity budgets its bank interest twice, once under a mistyped court
    // code, and refunds without one yet. Fixed values: the year's draws stay as they were.
    if (ctx.threeDigitEntity != 0) {
        struct Line {
            const char* codre;
            const char* court;
            const char* exported;
            std::int64_t cents;
        };
        // The amounts are cents at scale 2, so 4500000 is 45,000.00. These rows use no random
        // draw.
        for (const Line& l : {Line{"1325010000", "1.3.2.5.01.0.0", "S", 4500000},
                              Line{"1325010000", "1.3.2.5.10.0.0", "S", 1500000},
                              Line{"1922990000", nullptr, "N", 200000}})
            t.row({std::int64_t{++ficha}, std::string(l.codre), std::string("621200"),
                   l.court ? Value{std::string(l.court)} : Value{Null{}}, std::string(l.exported),
                   std::string("N"), std::int64_t{ctx.threeDigitEntity},
                   Decimal::fromScaled(l.cents, 2), std::string("001"), std::string("001"),
                   Null{}});
    }
    TableWriter alp(ctx.sink, "RECALP", {"FICHA", "DTLAN", "VALOR"});
    for (const auto& r : ctx.revenueLines) {
        // Each non-extra line has a 30% chance of one update, which is positive in 70% of cases.
        if (r.extra || !ctx.chance(30))
            continue;
        const Decimal v = ctx.money(1000, 90000);
        alp.row({std::int64_t{r.ficha}, ctx.randomDateInYear(), ctx.chance(70) ? v : -v});
    }
    // A raise and a reduction of the forecast in the demonstration month (March), whatever
    // the draws above gave.
    int updates = 0;
    for (const auto& r : ctx.revenueLines) {
        // Stops after two updates. The first two non-extra lines of entity 1 get a raise of
        // 12,345.67 on day 12 and a reduction of 2,500.00 on day 13.
        if (r.extra || r.entity != 1 || updates == 2)
            continue;
        alp.row({std::int64_t{r.ficha}, ctx.date(3, 12 + updates),
                 updates == 0 ? Decimal::fromScaled(1234567, 2) : Decimal::fromScaled(-250000, 2)});
        ++updates;
    }
}

} // namespace tcerj::demo

namespace tcerj::demo {

// Lists every item in table order, and a null court code becomes an empty string.
std::vector<CourtRelatedCode> revenueItemCodes() {
    std::vector<CourtRelatedCode> out;
    for (const auto& i : kItems)
        out.push_back({i.codre, i.name, i.court ? i.court : ""});
    return out;
}

} // namespace tcerj::demo

// Stores: products (CADEST) in groups, stores units (DESTINO, CENTROCUSTO) and the
// movements (REQUI, ICADREQ): opening stock on 31 Dec of the previous year, purchases,
// donations, transfers and returns in; requisitions for use and write-offs out, valued at
// the running average price.
#include "demo/generator/areas.h"
#include "demo/generator/chart_data.h"
#include "demo/generator/padding.h"
#include "demo/generator/table_writer.h"

#include <array>
#include <map>

namespace tcerj::demo {

namespace {

struct Group {
    const char* code;
    const char* name;
    const char* account; // BALCO_TCE_SAIDA
};

const std::array<Group, 4> kGroups = {{{"001", "MATERIAL DE EXPEDIENTE", account::kConsumption},
                                       {"002", "MATERIAL DE LIMPEZA", account::kConsumption},
                                       {"003", "GÊNEROS ALIMENTÍCIOS", account::kConsumption},
                                       {"004", "MOBILIÁRIO E EQUIPAMENTOS", account::kMovables}}};

const std::array<const char*, 10> kProducts = {
    "PAPEL A4 75G",      "CANETA ESFEROGRÁFICA AZUL", "DETERGENTE LÍQUIDO 500ML",
    "ÁGUA SANITÁRIA 1L", "ARROZ TIPO 1 5KG",          "FEIJÃO PRETO 1KG",
    "CADEIRA GIRATÓRIA", "MESA DE ESCRITÓRIO",        "GRAMPEADOR",
    "SABÃO EM PÓ 1KG"};

struct Stock {
    Int128 milli = 0; // quantity in thousandths
    Int128 cents = 0; // value
};

} // namespace

void generateStores(Context& ctx) {
    const int y = ctx.year();
    // Holds only units that carry stock; the council's destination is never added, so no movement
    // goes there.
    std::vector<std::string> units; // DESTINO.COD
    {
        TableWriter d(ctx.sink, "DESTINO", {"COD", "DESTI", "EMPRESA"});
        TableWriter cc(ctx.sink, "CENTROCUSTO", {"CODCCUSTO", "EMPRESA", "DESTINO"});
        int cost = 0;
        for (const auto& e : ctx.entities) {
            if (e.code == 2) {
                // The council keeps no stores, yet an entity other than the first is
                // generated for a destination unit: one, with no cost centre and no stock.
                // Written without a draw, so the data that follows stays as it was.
                d.row({zeroPad(e.code * 1000 + 1, 9), std::string("SECRETARIA DA CÂMARA"),
                       std::int64_t{e.code}});
                continue;
            }
            // Entity 1 gets two units and every other entity gets one. The code is entity * 1000 +
            // k padded to 9 digits: entity 1 with k 2 gives 000001002, which entityOf turns back
            // into 1.
            for (int k = 1; k <= (e.code == 1 ? 2 : 1); ++k) {
                const std::string code = zeroPad(e.code * 1000 + k, 9);
                units.push_back(code);
                d.row({code,
                       ctx.text(k == 1 ? "ALMOXARIFADO CENTRAL" : "ALMOXARIFADO DA SAÚDE", 60),
                       std::int64_t{e.code}});
                cc.row({std::int64_t{++cost}, std::int64_t{e.code}, code});
                ctx.costCentres.push_back({cost, e.code, code});
            }
        }
        if (!units.empty()) { // a purchasing cost centre nobody assigned to an entity
            cc.row({std::int64_t{++cost}, Null{}, units.front()});
            // Recorded with entity 0, matching the NULL EMPRESA written for it.
            ctx.costCentres.push_back({cost, 0, units.front()});
        }
    }
    std::vector<std::string> products;
    std::map<std::string, std::string> groupNames; // groups and subgroups
    {
        TableWriter p(ctx.sink, "CADEST", {"CADPRO", "DISC1", "UNID1", "BALCO_TCE_SAIDA"});
        for (int i = 0; i < ctx.sizes.products; ++i) {
            // Products cycle through the groups. For example, i = 5 gives group 002, index 1,
            // subgroup 002.001 and code 002.001.002. A new subgroup starts every 999 products of a
            // group.
            const auto& gr = kGroups[static_cast<std::size_t>(i) % kGroups.size()];
            const int index = i / static_cast<int>(kGroups.size());
            const std::string sub = std::string(gr.code) + "." + zeroPad(index / 999 + 1, 3);
            const std::string code = sub + "." + zeroPad(index % 999 + 1, 3);
            groupNames[gr.code] = gr.name;
            // sub.substr(4) is the subgroup number that follows the group code and its dot.
            groupNames[sub] = std::string(gr.name) + " - SUBGRUPO " + sub.substr(4);
            products.push_back(code);
            ctx.products.push_back(code);
            // Names repeat every 10 products, so from the 11th product on the index is appended to
            // keep the names apart.
            const std::string name = kProducts[static_cast<std::size_t>(i) % kProducts.size()];
            p.row({code, ctx.text(name + (i >= 10 ? " " + std::to_string(i) : ""), 60),
                   std::string(gr.account == std::string(account::kMovables) ? "UN" : "CX"),
                   std::string(gr.account)});
        }
    }
    {
        TableWriter g(ctx.sink, "GRUPOEST", {"GRUPO", "NOME"});
        // The map is ordered by code, so each group is written just before its subgroups.
        for (const auto& [code, name] : groupNames)
            g.row({code, ctx.text(name, 60)});
    }
    if (units.empty() || products.empty())
        return;

    TableWriter req(ctx.sink, "REQUI",
                    {"ID_REQUI", "TPREQUI", "DATAE", "EMPRESA", "ENTSAI", "DESTINO"});
    TableWriter item(ctx.sink, "ICADREQ", {"ID_REQUI", "CADPRO", "QUAN1", "VATO1"});
    std::map<std::pair<std::string, std::string>, Stock> stock; // (unit, product)
    int id = 0;
    auto entityOf = [](const std::string& unit) { return std::stoi(unit) / 1000; };
    auto move = [&](const std::string& unit, const Date& date, const char* kind, bool in) {
        req.row({std::int64_t{++id}, std::string(kind), date, std::int64_t{entityOf(unit)},
                 std::string(in ? "E" : "S"), unit});
        // Makes one to three draws. A repeated product is skipped, so a movement can have fewer
        // lines, and an issue can end with no lines when no drawn product is in stock.
        const int lines = static_cast<int>(ctx.between(1, 3));
        std::map<std::string, bool> used;
        for (int l = 0; l < lines; ++l) {
            const std::string& product = ctx.pick(products);
            if (used[product])
                continue;
            used[product] = true;
            Stock& s = stock[{unit, product}];
            // Quantities are whole units from 1 to 50, stored as thousandths. An entry's value is
            // units times a unit price of 150 to 9000 cents.
            Int128 qty = ctx.between(1, 50) * 1000;
            Int128 value = 0;
            if (in) {
                value = qty / 1000 * ctx.between(150, 9000);
                s.milli += qty;
                s.cents += value;
            } else {
                if (s.milli <= 0)
                    continue;
                if (qty > s.milli)
                    qty = s.milli;
                // Issues are valued at the average price. For example, with 3000 thousandths worth
                // 1000 cents, issuing 1000 removes 333 cents and leaves 2000 worth 667. Taking
                // everything removes all remaining cents, so rounding never leaves value without
                // quantity.
                value = qty == s.milli ? s.cents : s.cents * qty / s.milli;
                s.milli -= qty;
                s.cents -= value;
            }
            item.row({std::int64_t{id}, product, Decimal::fromScaled(qty, 3),
                      Decimal::fromScaled(value, 2)});
        }
    };
    for (const auto& u : units)
        move(u, Date{y - 1, 12, 31}, "IMPLANTAÇÃO", true);
    const std::array<const char*, 4> entries = {"COMPRA", "DOAÇÃO", "TRANSFERÊNCIA", "DEVOLUÇÃO"};
    for (int month = 1; month <= 12; ++month) {
        for (int k = 0; k < ctx.sizes.stockMovesPerMonth; ++k) {
            const std::string& unit = ctx.pick(units);
            const Date date = ctx.randomDateInMonth(month);
            const int roll = static_cast<int>(ctx.between(0, 99));
            // Rolls 0 to 27 are purchases, 28 to 32 donations, 33 to 36 transfers and 37 to 39
            // returns. Rolls 40 to 92 are requisitions and 93 to 99 write-offs, so about 60% of
            // movements go out.
            if (roll < 40)
                move(unit, date, entries[roll < 28 ? 0 : roll < 33 ? 1 : roll < 37 ? 2 : 3], true);
            else
                move(unit, date, roll < 93 ? "REQUISIÇÃO" : "BAIXA", false);
        }
    }
}

} // namespace tcerj::demo

// Procurements of the purchasing module (CADLIC) with their quoted items (CADPRO), lot
// totals and names (CADPRO_FINAL, CADLOTELIC), execution kind (CADPROLIC), participants
// (PROLIC) and publications (PUBLICLIC); and older process numbers kept only in
// CADLICITACAO. A fixed set of cases closes in the lock month so that every code and check of
// the procurement files meets its data; the rest is spread over the year.
#include "demo/generator/padding.h"
#include "demo/generator/procurement_lists.h"
#include "demo/generator/procurement_parts.h"
#include "demo/generator/table_writer.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace tcerj::demo {

namespace {

// One procurement before its random details. fixedPlans() and randomPlan() build it, and
// ProcessWriter::write() turns it into rows.
struct Plan {
    std::string modlic;
    Value criterion;                // DISCR7
    // Holding Null still writes a CADPROLIC row, with a NULL TIPOEXECUCAO.
    std::optional<Value> execution; // TIPOEXECUCAO; none: no CADPROLIC row
    int comp = 3;                   // 3 approved, 4 and 5 other approvals, 1 in progress
    int legalBasis = 0;             // INCISO_TCE list code; 0: NULL
    int entity = 1;
    int items = 3;
    // With 0, each item's ITEMP is its own item number.
    int lots = 0; // items grouped in lots (judged globally)
    int participants = 3;
    int publications = 1;
    Date closing;                                     // DTENC
    int noticeDaysBefore = 30;                        // DATAE
    std::optional<Supplier::Document> oddParticipant; // a participant with this document
    bool unquotedItem = false;                        // one participant quotes 0 for an item
};

// Only these two codes are waivers; DI01, DI02 and IN01 take the ordinary path in randomPlan().
bool isWaiver(const std::string& modlic) {
    return modlic == "DIS1" || modlic == "INE9";
}

// For comp 3 to 5, write() fills DTENC, DTHOM and DTADJ and marks the winner; comp 1 leaves them
// NULL.
bool approved(int comp) {
    return comp >= 3 && comp <= 5;
}

// A waiver is a single participant quoting two items, with a notice ten days before closing and no
// CADPROLIC row.
Plan waiverPlan(const char* modlic, int legalBasis, const Date& closing) {
    Plan p;
    p.modlic = modlic;
    p.criterion = std::string(lists::kLowestUnit);
    p.legalBasis = legalBasis;
    p.items = 2;
    p.participants = 1;
    p.closing = closing;
    p.noticeDaysBefore = 10;
    return p;
}

// The lock month's cases: every modality, criterion and execution kind of the files, the
// codes outside their tables, and the participants and waivers their checks look at.
std::vector<Plan> fixedPlans(const Context& ctx) {
    const int m = ctx.options.lockMonth;
    auto on = [&](int day) { return ctx.date(m, day); };
    std::vector<Plan> out;
    // The returned reference points into out and is valid only until the next push. Each block
    // below finishes with it first.
    auto add = [&](const char* modlic, Value criterion, std::optional<Value> execution,
                   int day) -> Plan& {
        Plan p;
        p.modlic = modlic;
        p.criterion = std::move(criterion);
        p.execution = std::move(execution);
        p.closing = on(day);
        out.push_back(p);
        return out.back();
    };
    const auto text = [](const char* s) { return Value{std::string(s)}; };
    {
        Plan& p = add("PP01", text(lists::kLowestUnit), text(lists::kExecutionKinds[2]), 25);
        p.publications = 3;
        // The notice falls on day 3 (25 − 22), and the publications on days 3, 4 and 5.
        p.noticeDaysBefore = 22; // all three publications fall in the month
        // The invalid-document supplier is rotated to the last place, so it quotes without
        // winning, and unquotedItem makes that same last participant quote 0 for the first item.
        p.oddParticipant = Supplier::Document::Invalid;
        p.unquotedItem = true;
    }
    {
        Plan& p = add("CCO2", text(lists::kLowestTotal), text(lists::kExecutionKinds[3]), 12);
        p.comp = 4;
        p.items = 4;
        // The four items fall in lots 1, 2, 1, 2.
        p.lots = 2;
    }
    add("CON4", text(lists::kBestTechnique), text(lists::kExecutionKinds[0]), 14).comp = 5;
    // Entity 3 only when at least three entities exist, otherwise entity 1.
    add("TOM3", text(lists::kTechniqueAndPrice), text(lists::kExecutionKinds[4]), 15).entity =
        ctx.sizes.entities >= 3 ? 3 : 1;
    add("PE01", text(lists::kLowestUnit), text(lists::kExecutionKinds[1]), 16);
    {
        // "Administração Direta" is not in kExecutionKinds; the five items fall in lots 1, 2, 3,
        // 1, 2.
        Plan& p = add("CON7", text(lists::kLowestTotal), text("Administração Direta"), 18);
        p.items = 5;
        p.lots = 3;
    }
    // CCO5 writes no CADPROLIC row, while TOM6 writes one with a NULL execution kind.
    add("CCO5", text(lists::kLowestUnit), std::nullopt, 19);
    add("TOM6", text(lists::kLowestUnit), Value{Null{}}, 20);
    // "Maior Lance" is none of the four criteria.
    add("LEIL", text("Maior Lance"), std::nullopt, 21);
    add("DI01", text(lists::kLowestUnit), std::nullopt, 22);
    // PP01 with a NULL criterion.
    add("PP01", Value{Null{}}, text(lists::kExecutionKinds[2]), 23);
    // The accented "Menor Preço Global" differs from kLowestTotal's spelling.
    add("PE01", text("Menor Preço Global"), std::nullopt, 26).lots = 1;
    // waivers and non-competitive awards of the purchasing module
    out.push_back(waiverPlan("DIS1", 2, on(6))); // a commitment also carries "24II"
    out.push_back(waiverPlan("DIS1", 15, on(7)));
    out.push_back(waiverPlan("INE9", 29, on(8)));
    out.push_back(waiverPlan("INE9", 27, on(9)));
    // Basis 0 gives a NULL INCISO_TCE. The empty-document supplier is the only participant, so it
    // wins.
    out.emplace_back(waiverPlan("DIS1", 0, on(10))).oddParticipant = Supplier::Document::Empty;
    // Not approved, so it never reaches the awarded list.
    out.emplace_back(waiverPlan("DIS1", 0, on(11))).comp = 1;
    {
        // Closes on 15 December of the previous year, with the notice on 5 December, so PROCLIC
        // ends in the previous year. write() returns nullopt: a CADLIC row but no contract.
        Plan p = waiverPlan("DIS1", 32, Date{ctx.year() - 1, 12, 15});
        out.push_back(p);
    }
    {
        Plan& p = add("PP01", text(lists::kLowestUnit), std::nullopt, 27);
        p.comp = 1; // still in progress
    }
    return out;
}

Plan randomPlan(Context& ctx, const std::vector<int>& entities) {
    static const std::vector<std::pair<const char*, int>> modalities = {
        {"PP01", 30}, {"PE01", 10}, {"CCO2", 10}, {"TOM3", 8},  {"CON4", 5},
        {"CCO5", 5},  {"TOM6", 4},  {"CON7", 3},  {"DIS1", 15}, {"INE9", 7},
        {"DI01", 1},  {"DI02", 1},  {"IN01", 1}};
    // The weights sum to 100, so every roll lands on a code. For example, roll 45 passes PP01 (45
    // − 30 = 15) and PE01 (15 − 10 = 5), then 5 < 10 picks CCO2.
    int roll = static_cast<int>(ctx.between(0, 99));
    const char* modlic = "PP01";
    for (const auto& [code, weight] : modalities) {
        if (roll < weight) {
            modlic = code;
            break;
        }
        roll -= weight;
    }
    const Date closing = ctx.randomDateInYear();
    if (isWaiver(modlic)) {
        int basis = 0;
        // A 20% chance of basis 0, written as NULL. DIS1 otherwise gets 1 or 2 in 70% of cases,
        // else 3 to 24; INE9 gets 28 to 31.
        if (!ctx.chance(20))
            basis = std::string(modlic) == "DIS1"
                        ? static_cast<int>(ctx.chance(70) ? ctx.between(1, 2) : ctx.between(3, 24))
                        : static_cast<int>(ctx.between(28, 31));
        Plan p = waiverPlan(modlic, basis, closing);
        p.entity = ctx.pick(entities);
        p.items = static_cast<int>(ctx.between(1, 3));
        p.comp = ctx.chance(90) ? 3 : 1;
        return p;
    }
    Plan p;
    p.modlic = modlic;
    p.closing = closing;
    // 75% of non-waivers go to the first entity that has cost centres.
    p.entity = ctx.chance(75) ? entities.front() : ctx.pick(entities);
    // One draw fixes the criterion, and the lots follow it: 60–84 gives 1 to min(3, items) lots,
    // 95 and up one lot, and the rest none.
    const int c = static_cast<int>(ctx.between(0, 99));
    p.criterion = std::string(c < 60   ? lists::kLowestUnit
                              : c < 85 ? lists::kLowestTotal
                              : c < 90 ? lists::kBestTechnique
                              : c < 95 ? lists::kTechniqueAndPrice
                                       : "Menor Preço Global");
    p.items = static_cast<int>(ctx.between(1, 6));
    if (c >= 60 && c < 85)
        p.lots = static_cast<int>(ctx.between(1, std::min(3, p.items)));
    else if (c >= 95)
        p.lots = 1;
    // 60% take a listed kind, 10% a text outside the list, and 30% get no CADPROLIC row.
    const int e = static_cast<int>(ctx.between(0, 99));
    if (e < 60)
        p.execution = std::string(ctx.pick(std::vector<const char*>(lists::kExecutionKinds.begin(),
                                                                    lists::kExecutionKinds.end())));
    else if (e < 70)
        p.execution = std::string("Fornecimento Parcelado");
    const int s = static_cast<int>(ctx.between(0, 99));
    // The draw gives comp 3 in 80% of cases, 4 and 5 in 5% each, and 1 in 10%.
    p.comp = s < 80 ? 3 : s < 85 ? 4 : s < 90 ? 5 : 1;
    p.participants = static_cast<int>(ctx.between(2, 5));
    p.publications = static_cast<int>(ctx.between(1, 2));
    p.noticeDaysBefore = static_cast<int>(ctx.between(15, 60));
    return p;
}

class ProcessWriter {
public:
    // Budget lines come only from allocations that are neither extra nor carried over. Cost
    // centres with entity 0 are kept apart in loose_.
    explicit ProcessWriter(Context& ctx)
        : ctx_(ctx), cadlic_(ctx.sink, "CADLIC",
                             {"NUMLIC", "PROCLIC", "MODLIC", "DISCR7", "DTENC", "NROPUBL", "DISCR",
                              "NUMPRO", "VALOR", "DTHOM", "DATAE", "DTREAL", "COMP", "DTADJ",
                              "EMPRESA", "INCISO_TCE", "ANO"}),
          cadpro_(ctx.sink, "CADPRO",
                  {"NUMLIC", "CODCCUSTO", "CADPRO", "CODIF", "FICHA", "ULT_SESSAO", "ITEMP", "ITEM",
                   "QUAN1", "SUBEM", "VAUN1"}),
          final_(ctx.sink, "CADPRO_FINAL", {"NUMLIC", "ULT_SESSAO", "CODIF", "ITEMP", "VATOF"}),
          execution_(ctx.sink, "CADPROLIC", {"NUMLIC", "TIPOEXECUCAO"}),
          lots_(ctx.sink, "CADLOTELIC", {"NUMLIC", "LOTELIC", "DESCR"}),
          participants_(ctx.sink, "PROLIC", {"NUMLIC", "CODIF", "NOME", "STATUS"}),
          publications_(ctx.sink, "PUBLICLIC", {"NUMLIC", "DTPUB", "CODIF", "TIPOPUBL"}) {
        for (const auto& a : ctx.allocations)
            if (!a.extra && !a.carriedOver)
                fichas_[a.entity].push_back(a.ficha);
        for (const auto& c : ctx.costCentres)
            (c.entity == 0 ? loose_ : centres_[c.entity]).push_back(c.code);
    }

    std::optional<Awarded> write(const Plan& plan);

    // Also holds the numbers of unapproved processes, since every plan gets a CADLIC row.
    std::vector<std::string> numbers; // PROCLIC of every procurement written

private:
    std::vector<int> chooseParticipants(const Plan& plan);
    Value costCentre(int entity);
    Value ficha(int entity);

    Context& ctx_;
    TableWriter cadlic_, cadpro_, final_, execution_, lots_, participants_, publications_;
    std::map<int, std::vector<int>> fichas_;
    std::map<int, std::vector<int>> centres_;
    std::vector<int> loose_; // cost centres without an entity
    // NUMPRO counts from 1 within each modality.
    std::map<std::string, int> perModality_;
    int numlic_ = 0;
};

std::vector<int> ProcessWriter::chooseParticipants(const Plan& plan) {
    std::vector<int> out;
    if (plan.oddParticipant)
        out.push_back(supplierWith(ctx_, *plan.oddParticipant));
    // Duplicates are skipped. The cap of 50 tries stops the loop when suppliers are few, so fewer
    // than plan.participants may come back.
    for (int tries = 0; static_cast<int>(out.size()) < plan.participants && tries < 50; ++tries) {
        const int s = ctx_.pick(ctx_.suppliers);
        if (std::find(out.begin(), out.end(), s) == out.end())
            out.push_back(s);
    }
    // the odd participant quotes but does not win, unless it is the only one
    if (out.size() > 1 && plan.oddParticipant)
        std::rotate(out.begin(), out.begin() + 1, out.end());
    return out;
}

Value ProcessWriter::costCentre(int entity) {
    const auto it = centres_.find(entity);
    // Falls back to a loose centre when the entity has none, and also 5% of the time; NULL only
    // when neither exists.
    if ((it == centres_.end() || ctx_.chance(5)) && !loose_.empty())
        return std::int64_t{ctx_.pick(loose_)};
    if (it == centres_.end())
        return Null{};
    return std::int64_t{ctx_.pick(it->second)};
}

Value ProcessWriter::ficha(int entity) {
    const auto it = fichas_.find(entity);
    // NULL when the entity has no budget line, and 5% of the time otherwise.
    if (it == fichas_.end() || ctx_.chance(5))
        return Null{};
    return std::int64_t{ctx_.pick(it->second)};
}

std::optional<Awarded> ProcessWriter::write(const Plan& plan) {
    // Counts every plan, approved or not, from 1.
    const int numlic = ++numlic_;
    const bool done = approved(plan.comp);
    const Date notice = Date::fromSerial(plan.closing.serial() - plan.noticeDaysBefore);
    // For example, numlic 7 with a notice in 2018 gives "000007/18".
    const std::string proclic = zeroPad(numlic, 6) + "/" + zeroPad(notice.year % 100, 2);
    numbers.push_back(proclic);
    const int numpro = ++perModality_[plan.modlic];
    // These steps keep notice ≤ held ≤ adjudicated ≤ homologated ≤ closing, whatever the draws.
    const Date held =
        Date::fromSerial(std::max(notice.serial(), plan.closing.serial() - ctx_.between(0, 8)));
    const Date adjudicated = Date::fromSerial(std::min(plan.closing.serial(), held.serial() + 1));
    const Date homologated = Date::fromSerial(
        std::max(adjudicated.serial(), plan.closing.serial() - ctx_.between(0, 2)));

    const std::vector<int> people = chooseParticipants(plan);
    const int winner = people.front();

    // items: quantity and reference price; each participant quotes around it
    struct Item {
        std::string product;
        Decimal quantity;
        std::int64_t priceMilli; // reference unit price in ten-thousandths
        int lot;
    };
    std::vector<Item> items;
    Int128 estimate = 0; // cents
    for (int i = 1; i <= plan.items; ++i) {
        Item it;
        it.product = ctx_.products.empty() ? std::string("001.001.001") : ctx_.pick(ctx_.products);
        // Thousandths of a unit: 1 to 400 whole units, with a half added 20% of the time; 12500 is
        // 12.500.
        const std::int64_t qtyMilli = ctx_.between(1, 400) * 1000 + (ctx_.chance(20) ? 500 : 0);
        it.quantity = Decimal::fromScaled(qtyMilli, 3);
        // From 15000 (1.5000) up to 9000099 (900.0099).
        it.priceMilli = ctx_.between(150, 90000) * 100 + ctx_.between(0, 99);
        // With lots, items cycle through them: two lots give 1, 2, 1, 2. Without lots, ITEMP
        // equals ITEM.
        it.lot = plan.lots > 0 ? (i - 1) % plan.lots + 1 : i;
        // Thousandths times ten-thousandths divided by 100000 gives cents, truncated. For example,
        // 12500 × 15037 / 100000 = 1879, that is 18.79.
        estimate += Int128{qtyMilli} * it.priceMilli / 100000;
        items.push_back(it);
    }
    const std::string object =
        std::string(lists::kPurchaseObjects[static_cast<std::size_t>(
            ctx_.between(0, lists::kPurchaseObjects.size() - 1))]) +
        (ctx_.chance(30) ? ",\r\nCONFORME TERMO DE REFERÊNCIA E ANEXOS DO EDITAL." : "");
    // DTREAL is filled for approved processes and for half of the others. DATAE is the notice date
    // at midnight.
    cadlic_.row(
        {std::int64_t{numlic}, proclic, plan.modlic, plan.criterion,
         done ? Value{plan.closing} : Value{Null{}},
         ctx_.optText(zeroPad(ctx_.between(1, 999), 3) + "/" + std::to_string(notice.year), 20),
         ctx_.text(object, 1024), std::int64_t{numpro}, Decimal::fromScaled(estimate, 2),
         done ? Value{homologated} : Value{Null{}}, DateTime{notice, 0},
         done || ctx_.chance(50) ? Value{held} : Value{Null{}}, std::int64_t{plan.comp},
         done ? Value{adjudicated} : Value{Null{}}, std::int64_t{plan.entity},
         plan.legalBasis ? Value{lists::legalBasis(plan.legalBasis, false)} : Value{Null{}},
         std::to_string(notice.year)});
    if (plan.execution)
        execution_.row({std::int64_t{numlic}, *plan.execution});
    if (plan.lots > 0)
        for (int lot = 1; lot <= plan.lots; ++lot)
            if (lot == 1 || ctx_.chance(40)) // the others print as "LOTE n"
                lots_.row({std::int64_t{numlic}, zeroPad(lot, 8),
                           ctx_.optText("LOTE " + std::to_string(lot) + " - " +
                                            object.substr(0, object.find(',')),
                                        60)});

    for (std::size_t k = 0; k < people.size(); ++k) {
        const int codif = people[k];
        const auto& name = ctx_.supplierDetails[static_cast<std::size_t>(codif - 1)].name;
        participants_.row({std::int64_t{numlic}, std::int64_t{codif}, ctx_.text(name, 100),
                           std::string(k == 0 && done ? "A" : "P")});
    }
    // One cost centre serves the whole process, while each item draws its own budget line.
    const Value centre = costCentre(plan.entity);
    std::map<std::pair<int, int>, Int128> lotTotals; // (codif, lot) -> cents
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        const Value budgetLine = ficha(plan.entity);
        for (std::size_t k = 0; k < people.size(); ++k) {
            // the winner quotes at or below the reference price, the others above it
            std::int64_t price = k == 0 ? it.priceMilli * ctx_.between(90, 100) / 100
                                        : it.priceMilli * ctx_.between(101, 125) / 100;
            // Zeroes only the first item of the last participant, and only when there are at least
            // two participants.
            if (plan.unquotedItem && i == 0 && k + 1 == people.size() && people.size() > 1)
                price = 0;
            const bool wins = k == 0 && done;
            // The winning quote always has SUBEM 1; the others get 0, or NULL 20% of the time.
            const bool blank = !wins && ctx_.chance(20); // SUBEM left NULL
            cadpro_.row({std::int64_t{numlic}, centre, it.product, std::int64_t{people[k]},
                         budgetLine, std::int64_t{1}, std::int64_t{it.lot},
                         std::int64_t{static_cast<std::int64_t>(i + 1)}, it.quantity,
                         blank ? Value{Null{}} : Value{std::int64_t{wins ? 1 : 0}},
                         Decimal::fromScaled(price, 4)});
            // Uses the same cents scaling as the estimate, so each (supplier, lot) pair sums its
            // own quotes.
            lotTotals[{people[k], it.lot}] += it.quantity.scaledUnits(3) * price / 100000; // cents
        }
    }
    // The map is ordered, so CADPRO_FINAL rows come sorted by supplier, then lot.
    if (plan.lots > 0)
        for (const auto& [key, cents] : lotTotals)
            final_.row({std::int64_t{numlic}, std::int64_t{1}, std::int64_t{key.first},
                        std::int64_t{key.second}, Decimal::fromScaled(cents, 2)});

    for (int k = 0; k < plan.publications; ++k)
        publications_.row(
            {std::int64_t{numlic}, Date::fromSerial(notice.serial() + k),
             std::int64_t{someCompany(ctx_)},
             ctx_.text(lists::kPublicationVehicles[static_cast<std::size_t>(k) %
                                                   lists::kPublicationVehicles.size()],
                       120)});
    // Only with more than one publication: a 10% chance of an extra row with a NULL date.
    if (plan.publications > 1 && ctx_.chance(10)) // announced but never published
        publications_.row({std::int64_t{numlic}, Null{}, std::int64_t{someCompany(ctx_)},
                           ctx_.text(lists::kPublicationVehicles[0], 120)});

    // The CADLIC rows stay, but only processes approved and closed within the year lead to
    // contracts.
    if (!done || plan.closing.year != ctx_.year())
        return std::nullopt;
    Awarded a;
    a.numlic = numlic;
    a.entity = plan.entity;
    a.proclic = proclic;
    a.winner = winner;
    a.closed = plan.closing;
    a.value = Decimal::fromScaled(estimate, 2);
    a.waiver = isWaiver(plan.modlic);
    // Among the listed objects, only the paving and the school renovation count as works.
    a.works = object.find("PAVIMENTAÇÃO") != std::string::npos ||
              object.find("REFORMA") != std::string::npos;
    return a;
}

} // namespace

std::vector<Awarded> generateProcesses(Context& ctx) {
    // Kept in the order first seen, so entities.front() is the entity whose cost centre comes
    // first.
    std::vector<int> entities; // those with a cost centre of their own
    for (const auto& c : ctx.costCentres)
        if (c.entity != 0 &&
            std::find(entities.begin(), entities.end(), c.entity) == entities.end())
            entities.push_back(c.entity);
    // Falls back to entity 1 when no cost centre names an entity.
    if (entities.empty())
        entities.push_back(1);

    std::vector<Awarded> awarded;
    std::vector<std::string> numbers;
    {
        // The writer lives in its own block, so its tables go out of scope before CADLICITACAO is
        // opened; its numbers are copied out first.
        ProcessWriter w(ctx);
        std::vector<Plan> plans = fixedPlans(ctx);
        // The fixed plans come first, then the random ones, all drawn before any write() runs.
        for (int k = 0; k < ctx.sizes.procurements; ++k)
            plans.push_back(randomPlan(ctx, entities));
        for (const auto& p : plans)
            if (auto a = w.write(p)) {
                awarded.push_back(*a);
                ctx.procurements.push_back({a->numlic, a->entity, a->proclic, a->waiver});
            }
        numbers = w.numbers;
    }
    // the purchasing module's own list of processes, with numbers of the old numbering
    // that never reached CADLIC
    TableWriter t(ctx.sink, "CADLICITACAO", {"PROCLIC"});
    for (const auto& n : numbers)
        t.row({n});
    // At least two former numbers. For example, 35 procurements give 3, from "0001/" followed by
    // the previous year.
    const int former = std::max(2, ctx.sizes.procurements / 10);
    for (int k = 1; k <= former; ++k) {
        const std::string n = zeroPad(k, 4) + "/" + std::to_string(ctx.year() - 1);
        ctx.formerNumbers.push_back(n);
        t.row({n});
    }
    return awarded;
}

} // namespace tcerj::demo

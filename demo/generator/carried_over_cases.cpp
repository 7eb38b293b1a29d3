// Carried-over commitments that show, in the lock month, each case the court's carried-over
// file tells apart: payments and cancellations of processed and unprocessed commitments of the
// two previous years. They run after the year's commitments on a stream of their own, so the
// rest of the generated year stays as it was.
#include "demo/generator/chart_data.h"
#include "demo/generator/expense_flow.h"

namespace tcerj::demo {

namespace {

struct CarriedCase {
    bool processed;
    int yearsBack;
    bool cancelled;
};

constexpr CarriedCase kCarriedCases[] = {
    {true, 1, false},  {true, 2, false},  {true, 1, true},  {true, 2, true},
    {false, 1, false}, {false, 2, false}, {false, 1, true}, {false, 2, true},
};

constexpr std::uint64_t kCarriedStreamSalt = 0x52455354u;

} // namespace

void ExpenseFlow::carriedOverCases() {
    const int y = ctx_.year();
    const Prng saved = ctx_.rng;
    ctx_.rng = Prng(ctx_.options.seed ^ kCarriedStreamSalt);
    for (const auto& e : ctx_.entities) {
        const Allocation* processedLine = nullptr;
        const Allocation* unprocessedLine = nullptr;
        for (const auto& a : ctx_.allocations)
            if (a.entity == e.code && a.carriedOver)
                (a.processed ? processedLine : unprocessedLine) = &a;
        std::vector<std::string> units;
        for (const auto& u : ctx_.units)
            if (u.entity == e.code)
                units.push_back(u.codlo);
        if (!processedLine || !unprocessedLine || units.empty() || ctx_.suppliers.empty())
            continue;
        int i = 0;
        for (const CarriedCase& k : kCarriedCases) {
            Commitment c;
            c.pkemp = ++pkemp_;
            c.nempg = 900000 + (++nempg_[-e.code]);
            c.allocation = k.processed ? processedLine : unprocessedLine;
            c.supplier = ctx_.pick(ctx_.suppliers);
            c.date = Date{y - k.yearsBack, 4 + i, 10 + i};
            c.value = ctx_.money(500, 9000);
            c.kind = "OR";
            c.object =
                "RESTOS A PAGAR: SERVIÇOS PRESTADOS NO EXERCÍCIO DE " + std::to_string(c.date.year);
            // paid in a unit that no longer exists, and in hostile mode in a code with a quote
            Value unitBefore = units[static_cast<std::size_t>(i) % units.size()];
            if (i == 5)
                unitBefore = std::string("999901");
            else if (i == 4 && ctx_.hostile())
                unitBefore = std::string("0'0101");
            const Date day = ctx_.date(ctx_.options.lockMonth, 3 + 3 * i);
            std::optional<Date> liquidated;
            if (k.processed) {
                liquidated = Date::fromSerial(c.date.serial() + 15);
                desliq_.row({std::int64_t{c.pkemp}, std::int64_t{1}, *liquidated, c.value});
            }
            if (k.cancelled) {
                reverse(c, day, Decimal::fromScaled(c.value.scaledUnits(2) / 2, 2), true);
            } else {
                if (!k.processed) { // liquidated on the day it is paid
                    desliq_.row({std::int64_t{c.pkemp}, std::int64_t{1}, day, c.value});
                    journal_.entry(day, e.code, account::kCarriedUnprocessed,
                                   account::kCarriedProcessed, c.value, entry::kLiquidation,
                                   "LIQUIDAÇÃO DE RESTOS A PAGAR Nº " + std::to_string(c.nempg));
                    liquidated = day;
                }
                pay(c, 1, c.value, day);
            }
            writeCommitment(c, liquidated, unitBefore);
            ++i;
        }
    }
    ctx_.rng = saved;
}

} // namespace tcerj::demo

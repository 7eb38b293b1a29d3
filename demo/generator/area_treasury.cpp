// Bank accounts (DESCON) and their details (DESCON_DETALHE). Their reconciliation registers
// are not data of the suite: the program generates them from the books (CONCILIA_TCE).
#include "demo/generator/areas.h"
#include "demo/generator/chart_data.h"
#include "demo/generator/table_writer.h"

namespace tcerj::demo {

// Writes sizes.bankAccountsPerEntity bank accounts per entity into DESCON, with detail rows in
// DESCON_DETALHE. Each account is also recorded in ctx.bankAccounts with its opening statement
// balance and the cheques it issued late in the previous year. The account's position k within its
// entity sets its kind: 0 is the main movement account, 1 an investment, 2 a temporary account and
// 3 an adjustment account. After its drawn accounts, each entity gets one closed account with
// fixed values.
void generateTreasury(Context& ctx) {
    TableWriter t(ctx.sink, "DESCON",
                  {"CONTA", "BANCO", "AGENCIA", "CONTAC", "EMPRESA", "FONCODIGO", "BALCO_TCE",
                   "RECUR", "DEBIT", "CREDI", "SALDO", "BALCO", "TIPO", "VINGRUPO", "VINCODIGO",
                   "SALDOINICIAL"});
    TableWriter det(ctx.sink, "DESCON_DETALHE",
                    {"CONTA", "CONTAD", "FONCODIGO", "BALCO_TCE", "VINGRUPO", "VINCODIGO"});
    const char* banks[] = {"001", "104", "237", "341"};
    int number = 0;
    for (const auto& e : ctx.entities) {
        for (int k = 0; k < ctx.sizes.bankAccountsPerEntity; ++k) {
            BankAccount b;
            // number runs across all entities, so codes do not repeat. With three accounts each,
            // entity 1 gets 101 to 103 and entity 2 gets 204 to 206.
            b.conta = std::to_string(100 * e.code + (++number));
            b.entity = e.code;
            b.source = k == 0 ? "0100" : ctx.pick(ctx.sources);
            // mostly current accounts; one investment (11111..) and one temporary (114..)
            b.balcoTce = k == 1   ? account::kInvestment
                         : k == 2 ? account::kTemporary
                                  : account::kBank;
            const bool adjustment = (k == 3); // a 3111 account the reconciliation leaves out
            b.openingStatement = ctx.money(20000, 800000);
            Decimal prior;
            // The main account gets two prior-year cheques and the others one; only the first
            // cheque is flagged, through c == 0.
            for (int c = 0; c < (k == 0 ? 2 : 1); ++c) {
                PriorCheque pc{Date{ctx.year() - 1, 12, static_cast<int>(ctx.between(10, 30))},
                               std::to_string(ctx.between(100000, 999999)), ctx.money(300, 15000),
                               c == 0};
                prior = prior + pc.value;
                b.priorCheques.push_back(pc);
            }
            ctx.bankAccounts.push_back(b);
            const std::string bank = banks[k % 4];
            const std::string agency =
                std::to_string(ctx.between(1000, 9999)) + "-" + std::to_string(ctx.between(0, 9));
            const std::string current = std::to_string(ctx.between(10000, 999999)) + "-" +
                                        std::to_string(ctx.between(0, 9));
            // SALDOINICIAL is the statement balance minus those cheques. For example, 100,000.00
            // with cheques of 2,000.00 and 500.00 gives 97,500.00.
            t.row({b.conta, bank, agency, current, std::int64_t{e.code}, b.source, b.balcoTce,
                   ctx.text(k == 0 ? "MOVIMENTO GERAL" : "CONTA " + b.source, 16), Decimal{},
                   Decimal{}, Decimal{}, std::string(adjustment ? "311101" : "111106"),
                   std::string(k == 1 ? "AP" : "CM"), std::string("001"), std::string("001"),
                   b.openingStatement - prior});
            det.row({b.conta, std::int64_t{1}, b.source, b.balcoTce, std::string("001"),
                     std::string("001")});
            // Only the main account gets a second detail row, for source 0101.
            if (k == 0)
                det.row({b.conta, std::int64_t{2}, std::string("0101"), std::string(account::kBank),
                         std::string("001"), std::string("002")});
        }
        // A closed account without movements: its balance is zero every month, so the
        // reconciliation leaves it out. Fixed values, so the other data stay as they were.
        if (ctx.sizes.bankAccountsPerEntity > 0) {
            // The code is 99 followed by the entity code, for example 991 for entity 1.
            const std::string closed = "99" + std::to_string(e.code);
            t.row({closed, std::string("001"), std::string("0001-0"), std::string("00000-0"),
                   std::int64_t{e.code}, std::string("0100"), std::string(account::kBank),
                   std::string("CONTA ENCERRADA"), Decimal{}, Decimal{}, Decimal{},
                   std::string("111106"), std::string("CM"), std::string("001"), std::string("001"),
                   Decimal{}});
            det.row({closed, std::int64_t{1}, std::string("0100"), std::string(account::kBank),
                     std::string("001"), std::string("001")});
        }
    }
}

} // namespace tcerj::demo

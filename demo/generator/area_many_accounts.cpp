// Many bank accounts for the last entity (the fund), for annexes of thousands of pages: each
// account prints at least one page of the bank reconciliation. They come last and draw from a
// stream of their own, so every other row of the year stays as it was without them.
#include "demo/generator/areas.h"
#include "demo/generator/chart_data.h"
#include "demo/generator/table_writer.h"

#include <cstdio>

namespace tcerj::demo {

namespace {

// Far above what the year's own books number, below the INTEGER keys' limit.
constexpr std::int64_t kFirstSequence = 1'500'000'000;

std::string accountCode(int entity, int k) {
    char code[16];
    std::snprintf(code, sizeof code, "%d%06d", entity, k);
    return code;
}

} // namespace

void generateManyBankAccounts(Context& ctx) {
    const int count = ctx.options.manyBankAccounts;
    if (count <= 0 || ctx.entities.empty())
        return;
    const int entity = ctx.entities.back().code;
    Prng rng(ctx.options.seed ^ 0x6163636f756e7473ULL);
    const auto money = [&rng](std::int64_t lo, std::int64_t hi) {
        return Context::cents(rng.between(lo * 100, hi * 100));
    };
    const auto day = [&rng, &ctx](int month) {
        return ctx.date(month, static_cast<int>(rng.between(1, 28)));
    };
    TableWriter accounts(ctx.sink, "DESCON",
                         {"CONTA", "BANCO", "AGENCIA", "CONTAC", "EMPRESA", "FONCODIGO",
                          "BALCO_TCE", "RECUR", "DEBIT", "CREDI", "SALDO", "BALCO", "TIPO",
                          "VINGRUPO", "VINCODIGO", "SALDOINICIAL"});
    TableWriter details(ctx.sink, "DESCON_DETALHE",
                        {"CONTA", "CONTAD", "FONCODIGO", "BALCO_TCE", "VINGRUPO", "VINCODIGO"});
    TableWriter book(
        ctx.sink, "ORDCAI",
        {"SEQ_ORDCAI", "CONTA", "DTLAN", "CHEQN", "NOME", "CREDI", "DEBIT", "DTCONCILIA"});
    TableWriter statement(
        ctx.sink, "ORDCAIBANCO",
        {"NLANC", "CONTA", "DTCONCILIA", "CHEQN", "NOME", "DEBIT", "CREDI", "DTCONTABILIZADO"});
    std::int64_t bookSeq = kFirstSequence;
    std::int64_t statementSeq = kFirstSequence;
    const Date first{ctx.year(), 1, 1};
    for (int k = 1; k <= count; ++k) {
        const std::string conta = accountCode(entity, k);
        const std::string source = ctx.sources.empty() ? "0100" : ctx.sources.front();
        const Decimal opening = money(60000, 250000);
        accounts.row(
            {conta, std::string("001"),
             std::to_string(rng.between(1000, 9999)) + "-" + std::to_string(rng.between(0, 9)),
             std::to_string(rng.between(10000, 999999)) + "-" + std::to_string(rng.between(0, 9)),
             std::int64_t{entity}, source, std::string(account::kBank),
             std::string("CONTA ") + std::to_string(k), Decimal{}, Decimal{}, Decimal{},
             std::string("111106"), std::string("CM"), std::string("001"), std::string("001"),
             opening});
        details.row({conta, std::int64_t{1}, source, std::string(account::kBank),
                     std::string("001"), std::string("001")});
        book.row({++bookSeq, conta, first, std::string(), std::string("Saldo de Banco"), opening,
                  Decimal{}, first});
        // A few cheques a month, one in six still not presented at the year's end; the
        // monthly fee, one in ten not yet booked.
        for (int month = 1; month <= 12; ++month) {
            for (int c = 0, cheques = static_cast<int>(rng.between(0, 3)); c < cheques; ++c) {
                const Date issued = day(month);
                const bool pending = rng.chance(16);
                const Date presented = Date::fromSerial(issued.serial() + rng.between(1, 6));
                book.row(
                    {++bookSeq, conta, issued, std::to_string(rng.between(100000, 999999)),
                     std::string("PAGAMENTO A FORNECEDOR"), Decimal{}, money(50, 4000),
                     pending || presented.year > ctx.year() ? Value{Null{}} : Value{presented}});
            }
            const Date charged = ctx.date(month, 28);
            const Decimal fee = money(5, 90);
            const bool unbooked = rng.chance(10) || month == 12;
            const Date booked = Date::fromSerial(charged.serial() + 2);
            statement.row({++statementSeq, conta, charged, std::string("TARIFA"),
                           std::string("TARIFA BANCÁRIA"), fee, Decimal{},
                           unbooked ? Value{Null{}} : Value{booked}});
            if (!unbooked)
                book.row({++bookSeq, conta, booked, std::string("TARIFA"),
                          std::string("TARIFA BANCÁRIA"), Decimal{}, fee, booked});
        }
    }
}

} // namespace tcerj::demo

// Commitments (DESPES) through reversal, liquidation (DESLIQ) and payment (DESSUB, ORDPAG,
// SUBORD, CHEQORD, RATEIO_PAGAMENTO), with invoices, travel allowances and the bank and
// journal entries each step makes.
#pragma once

#include "demo/generator/bank_books.h"
#include "demo/generator/commitment_links.h"
#include "demo/generator/context.h"
#include "demo/generator/journal.h"
#include "demo/generator/table_writer.h"

#include <map>
#include <optional>

namespace tcerj::demo {

class ExpenseFlow {
public:
    ExpenseFlow(Context& ctx, Journal& journal, BankBooks& books);

    // The year's commitments of every entity, month by month.
    void yearCommitments();
    // Commitments of earlier years still payable on 1 January, and what the year does to them.
    void carriedOver();
    // A fixed set of carried-over commitments paid or cancelled in the lock month.
    void carriedOverCases();

private:
    struct Commitment {
        int pkemp = 0;
        int nempg = 0;
        const Allocation* allocation = nullptr;
        int supplier = 0;
        Date date;
        Decimal value;
        std::string kind; // TPEM
        std::string object;
    };

    void writeCommitment(const Commitment& c, const std::optional<Date>& firstLiquidation,
                         const Value& codloAnt);
    void reverse(const Commitment& c, const Date& date, const Decimal& value, bool carried);
    // Liquidates and usually pays; returns the first liquidation date.
    std::optional<Date> liquidateAndPay(const Commitment& c, const Decimal& amount,
                                        const Date& from, bool alreadyLiquidated);
    void pay(const Commitment& c, int numsub, const Decimal& amount, const Date& date);
    void invoice(const Commitment& c, const Date& date, const Decimal& amount);
    void travel(const Commitment& c, int numsub, const Date& date);
    const BankAccount& payingAccount(int entity);
    int retentionLine(int entity) const;
    std::string expenseAccount(const Allocation& a) const;

    Context& ctx_;
    Journal& journal_;
    BankBooks& books_;
    CommitmentLinker links_;
    TableWriter despes_, desliq_, dessub_, ordpag_, subord_, cheqord_, rateio_, nota_, despesad_,
        diaria_, prestacao_, receit_;
    int pkemp_ = 0;
    int orders_ = 0;
    int cheques_ = 0;
    int invoices_ = 0;
    std::map<int, int> nempg_; // per entity
};

} // namespace tcerj::demo

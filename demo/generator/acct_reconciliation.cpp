/*
 * Generates a year of bank reconciliation rows for the CONCILIACAO_RJ and REGULARIZACAO_RJ tables.
 * Each month, every account gets a balance row and some pending items. Those items are held until
 * the next month and regularised then. Full accounts also get one orphan regularisation each
 * month, dated in the previous December. The draws come from a generator seeded apart from the
 * other areas, so the same seed gives the same rows.
 */
#include "demo/generator/acct_reconciliation.h"

#include "demo/generator/table_writer.h"

#include <map>
#include <utility>

namespace tcerj::demo {

namespace {

// account points into the vector given to writeReconciliationRegisters. The same vector is passed
// for all twelve months, so items held over a month still point at live accounts.
struct PendingItem {
    const ReconciledAccount* account;
    std::string origin;
    std::int64_t reg = 0;
    std::int64_t sequence = 0;
    std::string kind;
    Date date;
    std::string cheque;
    std::string text;
    Decimal value;
};

// Kinds of pending item: 1 and 2 come from the books, 4 and 5 from the statement; 3 is the
// account's balance.
struct KindText {
    const char* kind;
    const char* origin;
    const char* text;
};
constexpr KindText kKinds[] = {
    {"1", "O", "CHEQUE EMITIDO E NÃO COMPENSADO"},
    {"2", "O", "DEPÓSITO CONTABILIZADO E NÃO CREDITADO PELO BANCO"},
    {"4", "B", "DÉBITO DO BANCO NÃO CONTABILIZADO"},
    {"5", "B", "CRÉDITO DO BANCO NÃO CONTABILIZADO"},
};

// The register's own stream, so that it leaves the other areas' data as it was.
constexpr std::uint64_t kSalt = 0x52454743'4f4e4349ULL;

class Registers {
public:
    explicit Registers(Context& ctx)
        : ctx_(ctx), rng_(ctx.options.seed ^ kSalt),
          conciliation_(ctx.sink, "CONCILIACAO_RJ",
                        {"SEQUENCIAL", "ORIGEM", "REG_ORIGEM", "EMPRESA", "DATALANC", "DATACONC",
                         "CONTA", "CHEQN", "UNIDADE", "CONTA_CONTABIL", "TIPO", "CONTA_CORRENTE",
                         "DESCRICAO", "VALOR", "DATAREF"}),
          regularisation_(ctx.sink, "REGULARIZACAO_RJ",
                          {"ORIGEM", "REG_ORIGEM", "SEQ_CONCILIA", "EMPRESA", "DATALANC",
                           "COMPETREG", "DATAREG", "CONTA", "CHEQN", "DESCRICAO", "VALOR",
                           "CONTA_CONTABIL", "TIPO", "CONTA_CORRENTE", "DATAREF"}) {}

    void month(int m, const std::vector<ReconciledAccount>& accounts) {
        const Date last = ctx_.date(m, 31);
        std::vector<PendingItem> pending;
        for (const auto& a : accounts) {
            balance(a, last);
            for (const auto& k : kKinds) {
                // Full accounts get every kind each month; the others get each kind only when
                // chance(40) succeeds.
                if (!a.full && !rng_.chance(40))
                    continue;
                // origin_ numbers items across all accounts and months. sequence_ counts per
                // entity over the year, so an entity's second item of the year gets sequence 2.
                PendingItem item{&a,
                                 k.origin,
                                 ++origin_,
                                 ++sequence_[a.entity],
                                 k.kind,
                                 day(m),
                                 std::to_string(rng_.between(100000, 999999)),
                                 text(k.text),
                                 money(50, 40000)};
                conciliation_.row({item.sequence, item.origin, item.reg, std::int64_t{a.entity},
                                   item.date, Null{}, a.conta, item.cheque, unit(a), a.ledger,
                                   item.kind, a.current, item.text, item.value, last});
                pending.push_back(item);
            }
        }
        // previous_ holds last month's items. In January it is empty, and December's items are
        // never regularised, because no later month runs. Full accounts regularise only kinds 1
        // and 4; other accounts regularise each item on chance(50).
        for (const auto& item : previous_)
            if (item.account->full ? item.kind == "1" || item.kind == "4" : rng_.chance(50))
                regularise(item, m, last);
        orphan(accounts, m, last);
        // It is replaced only after the regularising, so this month's items wait for the next
        // call.
        previous_ = std::move(pending);
    }

private:
    Date day(int m) { return ctx_.date(m, static_cast<int>(rng_.between(1, 28))); }
    Decimal money(std::int64_t lo, std::int64_t hi) {
        // The value is drawn in hundredths at scale 2: money(50, 40000) draws between(5000,
        // 4000000), giving 50.00 to 40000.00.
        return Decimal::fromScaled(rng_.between(lo * 100, hi * 100), 2);
    }
    static std::string unit(const ReconciledAccount& a) {
        // At most the first four characters of the unit number's decimal text.
        return std::to_string(a.unit).substr(0, 4);
    }
    // Hostile installations get quotes, line breaks and characters outside Windows-1252.
    std::string text(const std::string& normal) {
        if (ctx_.hostile() && rng_.chance(40))
            return "D'ÁGUA \"ASPAS\"\r\nΩ 漢字 😀 " + normal;
        return normal;
    }

    void balance(const ReconciledAccount& a, const Date& last) {
        // Balance rows have no origin record, hence sequence 0.
        conciliation_.row({std::int64_t{0}, Null{}, Null{}, std::int64_t{a.entity}, last, Null{},
                           a.conta, Null{}, unit(a), a.ledger, std::string("3"), a.current,
                           text("SALDO BANCÁRIO DO MÊS"), money(10000, 900000), last});
    }

    void regularise(const PendingItem& item, int m, const Date& last) {
        const ReconciledAccount& a = *item.account;
        // The row repeats the item's origin, number and sequence, which link it back to its
        // conciliation row. Its DATAREG is a new day drawn in the regularising month.
        regularisation_.row({item.origin, item.reg, item.sequence, std::int64_t{a.entity},
                             item.date, item.date, day(m), a.conta, item.cheque, item.text,
                             item.value, a.ledger, item.kind, a.current, last});
    }

    // An item of the previous year regularised this month, whose reconciliation row is gone:
    // no sequence and no kind.
    void orphan(const std::vector<ReconciledAccount>& accounts, int m, const Date& last) {
        for (const auto& a : accounts) {
            if (!a.full)
                continue;
            // The day is drawn with between(1, 31) in December of the previous year. origin_ is
            // shared with the pending items, so orphan numbers never repeat theirs.
            const Date competence{ctx_.year() - 1, 12, static_cast<int>(rng_.between(1, 31))};
            regularisation_.row({std::string("B"), ++origin_, Null{}, std::int64_t{a.entity},
                                 competence, competence, day(m), a.conta, Null{},
                                 text("TARIFA DO EXERCÍCIO ANTERIOR"), money(5, 90), a.ledger,
                                 Null{}, a.current, last});
        }
    }

    Context& ctx_;
    Prng rng_;
    TableWriter conciliation_;
    TableWriter regularisation_;
    std::int64_t origin_ = 0;
    std::map<int, std::int64_t> sequence_; // per entity, over the year
    std::vector<PendingItem> previous_;
};

} // namespace

void writeReconciliationRegisters(Context& ctx, const std::vector<ReconciledAccount>& accounts) {
    Registers registers(ctx);
    for (int m = 1; m <= 12; ++m)
        registers.month(m, accounts);
}

} // namespace tcerj::demo

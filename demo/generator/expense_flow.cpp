/*
 * Generates a year of synthetic expense records: commitments, liquidations, payments, reversals,
 * invoices and travel details, written as rows to named tables through ctx.sink, with matching
 * Journal postings and BankBooks lines. yearCommitments draws commitments per entity and month
 * from that year's allocations and lowers their available balance. It may partly reverse a
 * commitment and hands the rest to liquidateAndPay, which liquidates in one or two parts and calls
 * pay for each part paid within the year. carriedOver builds commitments dated one or two years
 * back on carried-over allocations, then pays, reverses or leaves them. The counters pkemp_,
 * nempg_, invoices_, orders_ and cheques_ are shared by all these calls, and each DESPES row is
 * written after its downstream rows because it records the liquidation date.
 */
#include "demo/generator/expense_flow.h"

#include "demo/generator/chart_data.h"
#include "demo/generator/names.h"

#include <algorithm>
#include <cstdio>

namespace tcerj::demo {

namespace {

// Zero-pads value to width digits, e.g. pad(42, 5) gives "00042"; longer numbers are kept whole,
// and snprintf caps the text at 23 characters.
std::string pad(std::int64_t value, int width) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(value));
    return buf;
}

// Moves d forward by days through the serial day count, then clamps to 31 December of year, so
// derived dates never spill into the next year: 20 December plus 30 days becomes 31 December.
Date later(const Date& d, std::int64_t days, int year) {
    Date r = Date::fromSerial(d.serial() + days);
    const Date last{year, 12, 31};
    return r > last ? last : r;
}

// Share of an amount, in cents, never more than the amount.
Decimal share(const Decimal& amount, int percent) {
    // Works in whole cents and truncates by integer division: 100.00 at 11 gives 10000*11/100 =
    // 1100 cents, i.e. 11.00, and 0.05 at 50 gives 2 cents.
    const Int128 cents = amount.scaledUnits(2) * percent / 100;
    return Decimal::fromScaled(cents, 2);
}

// Picked by ctx_.between(0, 7), so the eight entries must match those bounds.
const char* kObjects[] = {
    "AQUISIÇÃO DE MATERIAL DE EXPEDIENTE PARA AS SECRETARIAS",
    "PRESTAÇÃO DE SERVIÇOS DE MANUTENÇÃO PREDIAL",
    "FOLHA DE PAGAMENTO DO MÊS",
    "FORNECIMENTO DE GÊNEROS ALIMENTÍCIOS PARA A MERENDA ESCOLAR",
    "LOCAÇÃO DE VEÍCULOS PARA O TRANSPORTE DE PACIENTES",
    "DIÁRIAS PARA PARTICIPAÇÃO EM CURSO NA CAPITAL",
    "PASSAGENS AÉREAS PARA REUNIÃO EM BRASÍLIA",
    "OBRAS DE PAVIMENTAÇÃO DA RUA SÃO JOSÉ",
};

} // namespace

// Each table writer gets its table name and column list, and every row(...) call below must supply
// values in exactly this column order; DESPES rows, for instance, always carry 28 values.
ExpenseFlow::ExpenseFlow(Context& ctx, Journal& journal, BankBooks& books)
    : ctx_(ctx), journal_(journal), books_(books), links_(ctx), despes_(ctx.sink, "DESPES",
                                                                        {"PKEMP",
                                                                         "FICHA",
                                                                         "CODIF",
                                                                         "NEMPG",
                                                                         "DATAE",
                                                                         "VADEM",
                                                                         "PRODU",
                                                                         "TPEM",
                                                                         "PROCLIC",
                                                                         "CONTRATO",
                                                                         "CONVENIO",
                                                                         "PKEMPA",
                                                                         "DTLIQ",
                                                                         "CODLO_ANT",
                                                                         "SUBEM",
                                                                         "CATEC",
                                                                         "INCISO",
                                                                         "NUMLIC",
                                                                         "PROC",
                                                                         "LICIT",
                                                                         "VINGRUPO",
                                                                         "VINCODIGO",
                                                                         "EVGRUPO",
                                                                         "EVCODIGO",
                                                                         "TCERJ_LICITACAO",
                                                                         "TCERJ_DESC_LICITACAO",
                                                                         "TCERJ_CONTRATO",
                                                                         "TCERJ_DESC_CONTRATO"}),
      desliq_(ctx.sink, "DESLIQ", {"PKEMP", "NUMLIQ", "DATAE", "VALOR"}),
      dessub_(ctx.sink, "DESSUB",
              {"PKEMP", "NUMSUB", "NUMLIQ", "VADEM", "DESCO", "DTPAG", "VAPAG"}),
      ordpag_(ctx.sink, "ORDPAG", {"ORDPG", "DTPAG", "COMP", "PRODU"}),
      subord_(ctx.sink, "SUBORD", {"PKEMP", "NUMSUB", "ORDPG"}),
      cheqord_(ctx.sink, "CHEQORD", {"ORDPG", "VALOR", "CHEQN", "CONTA"}),
      rateio_(ctx.sink, "RATEIO_PAGAMENTO",
              {"PKEMP", "NEMPG", "DTLAN", "VALOR", "CHEQN", "CONTA", "ORDPG", "NUMSUB"}),
      nota_(ctx.sink, "NOTA", {"PKEMP", "NOTA", "SERIE", "DTLAN", "VALOR"}),
      despesad_(ctx.sink, "DESPESAD",
                {"PKEMP", "TIPO", "DTPRESTACAO", "MATRICULA", "NOMESERV", "MOTIVO", "DATASAI",
                 "DATACHE", "DATABILH", "NUMBILH", "CNPJEMI", "NOMEEMI", "DESTINO", "HORASAI",
                 "HORACHE", "VALORBILH", "OBS"}),
      diaria_(ctx.sink, "TCMCE_DIARIA",
              {"PKEMP", "NUMSUB", "MATRICULA", "NOME", "MOTIVO", "DT_SAIDA", "DT_CHEGADA"}),
      prestacao_(ctx.sink, "DESPESPRESTACAO", {"PKEMP", "NUMSUB", "DTPRESTACAO", "TOTALPRESTACAO"}),
      receit_(ctx.sink, "RECEIT", {"FICHA", "DTLAN", "PKEMP", "CONTA", "CONTAD", "VAREC"}) {}

// Returns the entity's first bank account that survives a chance(25) skip roll, so earlier
// accounts are favoured while later ones still get used. If every roll skips, it falls back to the
// entity's first account, and if the entity has none, to the first account overall, so
// bankAccounts must not be empty. The result is a reference into ctx_.bankAccounts.
const BankAccount& ExpenseFlow::payingAccount(int entity) {
    for (const auto& b : ctx_.bankAccounts)
        if (b.entity == entity && !ctx_.chance(25))
            return b;
    for (const auto& b : ctx_.bankAccounts)
        if (b.entity == entity)
            return b;
    return ctx_.bankAccounts.front();
}

// Returns the ficha of the entity's first revenue line flagged extra; 0 means there is none, and
// pay then never withholds on a chance(20) roll.
int ExpenseFlow::retentionLine(int entity) const {
    for (const auto& r : ctx_.revenueLines)
        if (r.entity == entity && r.extra)
            return r.ficha;
    return 0;
}

std::string ExpenseFlow::expenseAccount(const Allocation& a) const {
    if (a.catec.rfind("3.1", 0) == 0)
        return account::kStaffCost;
    if (a.catec.rfind("3.3.90.30", 0) == 0)
        return account::kConsumption;
    if (a.catec.rfind("4.4.90.52", 0) == 0)
        return account::kMovables;
    if (a.catec.rfind("4.4", 0) == 0)
        return account::kBuildings;
    if (a.catec.rfind("3.3.50", 0) == 0)
        return account::kTransfersOut;
    return account::kServices;
}

// Writes the DESPES row with the contract links that links_ finds for the allocation and date.
// firstLiquidation fills DTLIQ, and codloAnt fills CODLO_ANT: Null for this year's commitments,
// the earlier unit for carried-over ones.
void ExpenseFlow::writeCommitment(const Commitment& c, const std::optional<Date>& firstLiquidation,
                                  const Value& codloAnt) {
    const Allocation& a = *c.allocation;
    const CommitmentLinks l = links_.linksFor(a, c.date);
    // PROC is pkemp padded to five digits, and the group column is "001" for catec under "3.1" and
    // "002" otherwise. The licitation and contract code and description columns are filled only
    // when the link is not the Value's first alternative, which these lines pair with Null.
    despes_.row(
        {std::int64_t{c.pkemp},
         std::int64_t{a.ficha},
         std::int64_t{c.supplier},
         std::int64_t{c.nempg},
         c.date,
         c.value,
         TextBlob{ctx_.text(c.object, 2000)},
         c.kind,
         l.proclic,
         l.contract,
         l.agreement,
         Null{},
         firstLiquidation ? Value{*firstLiquidation} : Value{Null{}},
         codloAnt,
         std::int64_t{1},
         a.catec,
         l.inciso,
         l.numlic,
         std::string(pad(c.pkemp, 5)),
         l.licit,
         l.vingrupo,
         l.vincodigo,
         a.catec.rfind("3.1", 0) == 0 ? Value{std::string("001")} : Value{std::string("002")},
         std::string("001"),
         l.proclic.index() == 0 ? Value{Null{}} : Value{std::string("01")},
         l.proclic.index() == 0 ? Value{Null{}} : ctx_.optText("LICITAÇÃO DO EXERCÍCIO", 255),
         l.contract.index() == 0 ? Value{Null{}} : Value{std::string("01")},
         l.contract.index() == 0 ? Value{Null{}} : ctx_.optText("CONTRATO ADMINISTRATIVO", 255)});
}

// Writes a negative DESPES row under a fresh key whose PKEMPA column points back to the original
// commitment, with most link columns null. It then posts value from the committed account, or for
// carried commitments from the processed or unprocessed carried account, back to available credit.
// Callers pass a positive value; only the row stores it negated.
void ExpenseFlow::reverse(const Commitment& c, const Date& date, const Decimal& value,
                          bool carried) {
    // The reversal draws its key from the same pkemp_ counter as commitments, so the two never
    // collide.
    const int pk = ++pkemp_;
    despes_.row({std::int64_t{pk},
                 std::int64_t{c.allocation->ficha},
                 std::int64_t{c.supplier},
                 std::int64_t{c.nempg},
                 date,
                 -value,
                 TextBlob{ctx_.text("ANULAÇÃO PARCIAL: " + c.object, 2000)},
                 c.kind,
                 Null{},
                 Null{},
                 Null{},
                 std::int64_t{c.pkemp},
                 Null{},
                 Null{},
                 std::int64_t{1},
                 c.allocation->catec,
                 Null{},
                 Null{},
                 pad(c.pkemp, 5),
                 Null{},
                 std::string("001"),
                 std::string("001"),
                 Null{},
                 Null{},
                 Null{},
                 Null{},
                 Null{},
                 Null{}});
    const std::string text =
        std::string(carried ? "ANULAÇÃO DE RESTOS A PAGAR Nº " : "ANULAÇÃO DO EMPENHO Nº ") +
        std::to_string(c.nempg);
    journal_.entry(date, c.allocation->entity,
                   carried ? (c.allocation->processed ? account::kCarriedProcessed
                                                      : account::kCarriedUnprocessed)
                           : account::kCommittedToLiquidate,
                   account::kCreditAvailable, value, entry::kReversal, text);
}

// Each call bumps invoices_ and derives the number from it: the second invoice gets 2*37 = 74,
// i.e. "000000000074". The fifth gets a 15-digit number, "000000000000005", and calls with
// invoices_ % 31 == 7 (the 7th, 38th, 69th and so on) lose their value. Because these tests are an
// else-if chain, the third invoice keeps its value. The series is "1" or "A" on a chance(50) roll.
void ExpenseFlow::invoice(const Commitment& c, const Date& date, const Decimal& amount) {
    ++invoices_;
    std::string number = pad(invoices_ * 37 % 1000000000000LL, 12);
    Value value = amount;
    if (invoices_ == 3)
        number = "000000000000"; // the invoice files leave this one out
    else if (invoices_ == 5)
        number = pad(invoices_, 15);
    else if (invoices_ % 31 == 7)
        value = Null{}; // missing value, now and then: logged as an error by the invoice file
    nota_.row(
        {std::int64_t{c.pkemp}, number, std::string(ctx_.chance(50) ? "1" : "A"), date, value});
}

void ExpenseFlow::travel(const Commitment& c, int numsub, const Date& date) {
    const std::string person = personName(ctx_.rng);
    const std::string matricula = std::to_string(ctx_.between(1000, 99999));
    const Date out = Date::fromSerial(date.serial() - ctx_.between(1, 10));
    const Date back = Date::fromSerial(out.serial() + ctx_.between(1, 4));
    const bool ticket = c.allocation->catec.rfind("3.3.90.33", 0) == 0;
    // Motive is null on a chance(15) roll, and the text holds an embedded CR LF line break.
    const Value motive = ctx_.chance(15) ? Value{Null{}}
                                         : Value{ctx_.text("PARTICIPAÇÃO EM REUNIÃO NA SECRETARIA "
                                                           "DE ESTADO,\r\nCOM PERNOITE",
                                                           500)};
    despesad_.row(
        {std::int64_t{c.pkemp}, std::string(ticket ? "V" : "D"), date, matricula,
         ctx_.text(person, 50), motive, out, back, ticket ? Value{out} : Value{Null{}},
         ticket ? Value{std::to_string(ctx_.between(100000000, 999999999))} : Value{Null{}},
         ticket ? Value{makeCnpj(ctx_.rng, false)} : Value{Null{}},
         ticket ? ctx_.text("VIAÇÃO AÉREA SERRANA S/A", 100) : Value{Null{}},
         ctx_.text("RIO DE JANEIRO - RJ", 100), std::string("07:30"), std::string("19:45"),
         ticket ? Value{c.value} : Value{Decimal{}},
         TextBlob{ctx_.text("Prestação de contas aprovada.", 500)}});
    if (!ticket)
        diaria_.row({std::int64_t{c.pkemp}, std::int64_t{numsub}, matricula, ctx_.text(person, 50),
                     motive, out, back});
}

// Pays one part and splits it into retention and net. Retention is withheld only on a chance(20)
// roll when the entity has a retention line, at 11 by share: 1000.00 gives 110.00 retained and
// 890.00 net. A chance(1) roll then overrides this with the whole amount, so the net becomes zero.
void ExpenseFlow::pay(const Commitment& c, int numsub, const Decimal& amount, const Date& date) {
    const int entity = c.allocation->entity;
    const BankAccount& bank = payingAccount(entity);
    const bool retains = ctx_.chance(20) && retentionLine(entity) != 0;
    Decimal retention = retains ? share(amount, 11) : Decimal{};
    if (ctx_.chance(1))
        retention = amount; // paid entirely by retentions
    const Decimal net = amount - retention;
    // The order number is a six-digit counter, a slash and the year, e.g. the 12th order gives
    // "000012/" followed by the year; cheque numbers wrap at 1000000 to stay six digits.
    const std::string order = pad(++orders_, 6) + "/" + std::to_string(ctx_.year());
    const std::string cheque = pad(++cheques_ % 1000000, 6);

    // NUMSUB and NUMLIQ both get numsub, the liquidation part number, which ties each payment to
    // its DESLIQ row.
    dessub_.row({std::int64_t{c.pkemp}, std::int64_t{numsub}, std::int64_t{numsub}, amount,
                 retention, date, amount});
    ordpag_.row({order, date, std::string("S"),
                 TextBlob{ctx_.text(
                     "PAGAMENTO DO EMPENHO " + std::to_string(c.nempg) + " - " + c.object, 2000)}});
    subord_.row({std::int64_t{c.pkemp}, std::int64_t{numsub}, order});
    // With zero net nothing goes by cheque: the cheque column is "000000", and no net RATEIO row,
    // bank line or bank posting is written.
    cheqord_.row({order, net, net.isZero() ? std::string("000000") : cheque, bank.conta});
    if (!net.isZero())
        rateio_.row({std::int64_t{c.pkemp}, std::int64_t{c.nempg}, date, net, cheque, bank.conta,
                     order, std::int64_t{numsub}});
    // The retained share becomes a "DESCONTO" RATEIO row, revenue on the entity's retention line,
    // and a posting from suppliers to the retention account.
    if (!retention.isZero()) {
        rateio_.row({std::int64_t{c.pkemp}, std::int64_t{c.nempg}, date, retention,
                     std::string("DESCONTO"), bank.conta, order, std::int64_t{numsub}});
        receit_.row({std::int64_t{retentionLine(entity)}, date, std::int64_t{c.pkemp}, bank.conta,
                     std::int64_t{1}, retention});
        journal_.entry(date, entity, account::kSuppliers, account::kRetentionInss, retention,
                       entry::kPayment,
                       "RETENÇÃO NO PAGAMENTO DO EMPENHO Nº " + std::to_string(c.nempg));
    }
    if (!net.isZero()) {
        // Only the net reaches the bank statement, on the day matchDay picks, so bank lines can be
        // reconciled with the bank posting below.
        books_.book(bank.conta, date, cheque, "PAGTO EMP " + std::to_string(c.nempg), Decimal{},
                    net, books_.matchDay(date));
        journal_.entry(date, entity, account::kSuppliers, bank.balcoTce, net, entry::kPayment,
                       "PAGAMENTO DO EMPENHO Nº " + std::to_string(c.nempg), bank.conta);
    }
    // The gross amount, retention included, moves from liquidated-to-pay to paid, so the budget
    // stages close on the full value while the bank sees only the net.
    journal_.entry(date, entity, account::kLiquidatedToPay, account::kPaid, amount, entry::kPayment,
                   "PAGAMENTO DO EMPENHO Nº " + std::to_string(c.nempg));
    // "AD" commitments get an accounting row dated 30 days after payment, clamped by later, so a
    // payment on 15 December is accounted on 31 December.
    if (c.kind == "AD")
        prestacao_.row(
            {std::int64_t{c.pkemp}, std::int64_t{numsub}, later(date, 30, ctx_.year()), amount});
}

// Liquidates amount in one or two parts from the date from, paying each part unless it is annulled
// or left payable, and returns the first part's liquidation date. With alreadyLiquidated, no
// DESLIQ, journal, invoice or travel rows are written, every part keeps the date from, and
// annulment is never rolled.
std::optional<Date> ExpenseFlow::liquidateAndPay(const Commitment& c, const Decimal& amount,
                                                 const Date& from, bool alreadyLiquidated) {
    const int y = ctx_.year();
    // ordinary commitments are liquidated at once, global ones in two parts
    const int parts = (c.kind == "GL" && ctx_.chance(60)) ? 2 : 1;
    std::optional<Date> first;
    Decimal left = amount;
    Date when = from;
    for (int part = 1; part <= parts; ++part) {
        // In two parts the first takes half by share and the last takes what is left, so the parts
        // always sum to amount: 100.01 splits into 50.00 and 50.01.
        const Decimal value = part == parts ? left : share(amount, 50);
        left = left - value;
        if (!alreadyLiquidated) {
            // Each part comes 0–25 days after the previous one, clamped to year end, so a second
            // part never precedes the first.
            when = later(when, ctx_.between(0, 25), y);
            desliq_.row({std::int64_t{c.pkemp}, std::int64_t{part}, when, value});
            journal_.entry(when, c.allocation->entity, account::kCommittedToLiquidate,
                           account::kLiquidatedToPay, value, entry::kLiquidation,
                           "LIQUIDAÇÃO DO EMPENHO Nº " + std::to_string(c.nempg));
            journal_.entry(when, c.allocation->entity, expenseAccount(*c.allocation),
                           account::kSuppliers, value, entry::kLiquidation,
                           "LIQUIDAÇÃO DO EMPENHO Nº " + std::to_string(c.nempg));
            if (ctx_.chance(50))
                invoice(c, when, value);
            if (c.allocation->catec.rfind("3.3.90.14", 0) == 0 ||
                c.allocation->catec.rfind("3.3.90.33", 0) == 0)
                travel(c, part, when);
        }
        // first keeps the date of part 1 even if that part is then annulled or left unpaid.
        if (!first)
            first = when;
        // An annulment uses NUMLIQ part + 10, so it never clashes with parts 1 and 2, is dated two
        // days later with the year-end clamp, and posts the reverse of the liquidation; continue
        // skips payment for this part only.
        if (ctx_.chance(2) && !alreadyLiquidated) { // annulled liquidation, never paid
            desliq_.row(
                {std::int64_t{c.pkemp}, std::int64_t{part + 10}, later(when, 2, y), -value});
            journal_.entry(later(when, 2, y), c.allocation->entity, account::kLiquidatedToPay,
                           account::kCommittedToLiquidate, value, entry::kLiquidation,
                           "ANULAÇÃO DA LIQUIDAÇÃO DO EMPENHO Nº " + std::to_string(c.nempg));
            continue;
        }
        // The pay date is up to 20 days after liquidation and is not clamped, so a late-December
        // liquidation can fall into next year and stay unpaid.
        const Date payday = Date::fromSerial(when.serial() + ctx_.between(0, 20));
        if (payday.year > y || ctx_.chance(8))
            continue; // stays payable: a processed carried-over commitment next year
        pay(c, part, value, payday);
    }
    return first;
}

// For each entity, draws commitments from its own allocations that are neither extra nor carried
// over. Entity 1 gets sizes.commitmentsPerMonth per month, and the others a quarter of that but at
// least one: 10 gives 10 and 2. Allocations are held by pointer and their available balance is
// changed, so ctx_.allocations must not be resized here.
void ExpenseFlow::yearCommitments() {
    const int y = ctx_.year();
    for (const auto& e : ctx_.entities) {
        std::vector<Allocation*> lines;
        for (auto& a : ctx_.allocations)
            if (a.entity == e.code && !a.extra && !a.carriedOver)
                lines.push_back(&a);
        if (lines.empty())
            continue;
        const int perMonth = e.code == 1 ? ctx_.sizes.commitmentsPerMonth
                                         : std::max(1, ctx_.sizes.commitmentsPerMonth / 4);
        for (int month = 1; month <= 12; ++month) {
            for (int k = 0; k < perMonth; ++k) {
                // Allocations with less than 100 available are skipped, so a month can yield fewer
                // commitments than perMonth.
                Allocation* a = lines[static_cast<std::size_t>(ctx_.between(0, lines.size() - 1))];
                if (a->available < Decimal{100})
                    continue;
                Commitment c;
                c.pkemp = ++pkemp_;
                c.nempg = ++nempg_[e.code];
                c.allocation = a;
                c.supplier = ctx_.pick(ctx_.suppliers);
                c.date = ctx_.randomDateInMonth(month);
                // The value is money(50, 60000) capped at the smaller of available and 60000, so
                // available never goes negative: 300 available and a 1200 draw gives 300.
                const Decimal limit = a->available < Decimal{60000} ? a->available : Decimal{60000};
                c.value = std::min(ctx_.money(50, 60000), limit);
                const int kindRoll = static_cast<int>(ctx_.between(0, 99));
                // From the 0–99 roll: 0–59 "OR", 60–79 "GL", 80–89 "ES", 90–94 "AD", 95–99 "DA".
                c.kind = kindRoll < 60   ? "OR"
                         : kindRoll < 80 ? "GL"
                         : kindRoll < 90 ? "ES"
                         : kindRoll < 95 ? "AD"
                                         : "DA";
                c.object = kObjects[ctx_.between(0, 7)];
                a->available = a->available - c.value;
                journal_.entry(c.date, e.code, account::kCreditAvailable,
                               account::kCommittedToLiquidate, c.value, entry::kCommitment,
                               "EMPENHO Nº " + std::to_string(c.nempg));
                Decimal toLiquidate = c.value;
                // On a chance(10) roll, 10 to 100 of the value by share is reversed 1–40 days
                // later; that part returns to available, and only the rest goes on to liquidation.
                // A full reversal leaves nothing to liquidate, and a share that truncates to zero
                // reverses nothing.
                if (ctx_.chance(10)) {
                    const Decimal part = share(c.value, static_cast<int>(ctx_.between(10, 100)));
                    if (!part.isZero()) {
                        reverse(c, later(c.date, ctx_.between(1, 40), y), part, false);
                        toLiquidate = toLiquidate - part;
                        a->available = a->available + part;
                    }
                }
                std::optional<Date> liquidated;
                // On a failed chance(88) roll the commitment stays unliquidated and DTLIQ is null.
                if (!toLiquidate.isZero() && ctx_.chance(88))
                    liquidated = liquidateAndPay(c, toLiquidate, c.date, false);
                // Written last, because DTLIQ is known only after liquidation.
                writeCommitment(c, liquidated, Null{});
            }
        }
    }
}

// Builds max(3, commitmentsPerMonth / 2) carried-over commitments for each entity that has
// carried-over allocations and units, cycling both lists by k. They are dated one year back, two
// years for every k % 5 == 4, in March to December on day 1–28 so every date exists. nempg comes
// from a separate counter keyed by -e.code plus 900000, so it never shares this year's sequence.
void ExpenseFlow::carriedOver() {
    const int y = ctx_.year();
    for (const auto& e : ctx_.entities) {
        std::vector<const Allocation*> lines;
        for (const auto& a : ctx_.allocations)
            if (a.entity == e.code && a.carriedOver)
                lines.push_back(&a);
        std::vector<std::string> units;
        for (const auto& u : ctx_.units)
            if (u.entity == e.code)
                units.push_back(u.codlo);
        if (lines.empty() || units.empty())
            continue;
        const int count = std::max(3, ctx_.sizes.commitmentsPerMonth / 2);
        for (int k = 0; k < count; ++k) {
            Commitment c;
            c.pkemp = ++pkemp_;
            c.nempg = 900000 + (++nempg_[-e.code]);
            c.allocation = lines[static_cast<std::size_t>(k) % lines.size()];
            c.supplier = ctx_.pick(ctx_.suppliers);
            c.date = Date{y - (k % 5 == 4 ? 2 : 1), static_cast<int>(ctx_.between(3, 12)),
                          static_cast<int>(ctx_.between(1, 28))};
            c.value = ctx_.money(200, 40000);
            c.kind = "OR";
            c.object = std::string("RESTOS A PAGAR: ") + kObjects[ctx_.between(0, 7)];
            // the unit of the earlier year; one of them no longer exists, and in the city hall
            // one more is still registered but has no budget line this year
            Value unitBefore = k == 1 ? Value{std::string("999901")}
                                      : Value{units[static_cast<std::size_t>(k) % units.size()]};
            // k == 2 always occurs, because count is at least 3.
            if (k == 2 && e.code == 1 && !ctx_.carriedOverOnlyUnit.empty())
                unitBefore = ctx_.carriedOverOnlyUnit;
            const bool processed = c.allocation->processed;
            std::optional<Date> liquidated;
            // Processed allocations were liquidated last year, 1–20 days after the commitment and
            // clamped to 31 December of that year. Only a DESLIQ row is written, with no journal
            // entry.
            if (processed) {
                liquidated = Date::fromSerial(c.date.serial() + ctx_.between(1, 20));
                if (liquidated->year >= y)
                    liquidated = Date{y - 1, 12, 31};
                desliq_.row({std::int64_t{c.pkemp}, std::int64_t{1}, *liquidated, c.value});
            }
            // fate 0–54 pays, and 55–69 reverses unprocessed commitments in full. The rest,
            // including processed ones that roll 55–69, stay open.
            const int fate = static_cast<int>(ctx_.between(0, 99));
            if (fate < 55) {
                const Date from = ctx_.randomDateInMonth(static_cast<int>(ctx_.between(1, 6)));
                if (processed) {
                    // Processed commitments are paid on a date in January to June, as part 1.
                    pay(c, 1, c.value, from);
                } else {
                    // liquidated this year, then paid
                    desliq_.row({std::int64_t{c.pkemp}, std::int64_t{1}, from, c.value});
                    journal_.entry(from, e.code, account::kCarriedUnprocessed,
                                   account::kCarriedProcessed, c.value, entry::kLiquidation,
                                   "LIQUIDAÇÃO DE RESTOS A PAGAR Nº " + std::to_string(c.nempg));
                    liquidated = from;
                    pay(c, 1, c.value, later(from, ctx_.between(1, 15), y));
                }
            } else if (fate < 70 && !processed) {
                reverse(c, ctx_.randomDateInMonth(static_cast<int>(ctx_.between(1, 12))), c.value,
                        true);
            }
            // Unlike this year's commitments, every carried-over row records an earlier unit in
            // CODLO_ANT.
            writeCommitment(c, liquidated, unitBefore);
        }
    }
}

} // namespace tcerj::demo

// Contracts (CONTRATOS) with their amendments (CONTRATOSADITAMENTO), works inspectors
// (CADFISCAL) and public works (CADOBRA, CADOBRAFISCAL, CADOBRAMEDICAO) tied to works
// contracts. Most contracts come from an awarded procurement and go to its winner; the lock
// month holds one contract of each contract kind the court's table knows, and one outside it.
// The works files are never written by the system, but their tables are kept filled.
#include "demo/generator/names.h"
#include "demo/generator/padding.h"
#include "demo/generator/procurement_parts.h"
#include "demo/generator/table_writer.h"

#include <algorithm>
#include <array>

namespace tcerj::demo {

namespace {

// Everything one contract row needs before it is written. Fixed plans describe the lock-month
// cases and keep their works and amendments fixed in shape: two measurements, two inspectors,
// amendments three days after signing.
struct Plan {
    const Awarded* from = nullptr;
    int entity = 1; // 0: NULL
    int supplier = 0;
    Date signedOn;
    Value kind;        // TIPOCO
    Value legalReview; // CPFLEG; Null{} in a plan asks for a valid CPF
    // When false, write draws the review itself: a punctuated CPF 70% of the time, NULL 20% and an
    // empty string 10%.
    bool reviewSet = false;
    bool commitments = true; // commitments may point at it
    int amendments = 0;
    bool amendmentWithoutValue = false;
    int worksKind = 0; // CADOBRA.TIPO of its works; 0: none
    bool fixed = false;
};

// Cycled by the contract count, so the n-th contract gets object n modulo 6.
const std::array<const char*, 6> kObjects = {
    "FORNECIMENTO PARCELADO DE MATERIAL DE EXPEDIENTE",
    "PRESTAÇÃO DE SERVIÇOS DE LIMPEZA E CONSERVAÇÃO DOS PRÉDIOS PÚBLICOS",
    "EXECUÇÃO DE OBRAS DE PAVIMENTAÇÃO EM PARALELEPÍPEDO",
    "LOCAÇÃO DE IMÓVEL PARA FUNCIONAMENTO DA SECRETARIA DE SAÚDE",
    "FORNECIMENTO DE COMBUSTÍVEIS PARA A FROTA MUNICIPAL",
    "MANUTENÇÃO PREVENTIVA E CORRETIVA DE EQUIPAMENTOS HOSPITALARES"};

// Keeps the five table writers open for the whole run and numbers contracts and works with its own
// counters; write may call works, so a contract's works rows come before its contract row.
class ContractWriter {
public:
    ContractWriter(Context& ctx, std::vector<std::string> inspectors)
        : ctx_(ctx), inspectors_(std::move(inspectors)),
          contracts_(ctx.sink, "CONTRATOS",
                     {"CODIGO", "EMPRESA", "PROCLIC", "OBJETO", "CODIF", "CPFLEG", "DTASSI",
                      "VIGENF", "VEICPUB", "DTPUBL", "VALCON", "VIGENI", "TIPOCO", "FLEGAL",
                      "NUMOBRA"}),
          amendments_(ctx.sink, "CONTRATOSADITAMENTO",
                      {"CONTRATO", "TERMO", "DESCRICAO", "DTLAN", "DATAENCERRAMENTO", "VALOR"}),
          works_(ctx.sink, "CADOBRA",
                 {"EMPRESA", "NUMERO",        "DATA",     "DESCRICAO",   "PRAZO",
                  "DTSITU",  "DATAREC",       "DATAINI",  "SITUACAO",    "VALOR",
                  "NUMLIC",  "JUSTIFICATIVA", "CONTRATO", "LOCALIZACAO", "CEP",
                  "BAIRRO",  "FUNCAO",        "TIPO",     "UNIDADE",     "QUANT"}),
          worksInspectors_(ctx.sink, "CADOBRAFISCAL", {"NUMOBRA", "NUMFISCAL", "DTINI", "DTFIM"}),
          measurements_(ctx.sink, "CADOBRAMEDICAO",
                        {"NUMOBRA", "NUMMED", "DTINI", "DTFIM", "DTMED", "VALOR", "NOTA", "DTNOTA",
                         "NUMFISCAL1", "NUMFISCAL2", "CPF", "NOME"}) {}

    void write(const Plan& plan);
    // Works without a contract of their own.
    void works(int entity, const Date& registered, int kind, const Value& contract,
               const Value& proclic, const Decimal& value, bool fixed);
    int worksWritten() const { return works_count_; }

private:
    Context& ctx_;
    std::vector<std::string> inspectors_;
    TableWriter contracts_, amendments_, works_, worksInspectors_, measurements_;
    int contracts_count_ = 0;
    int works_count_ = 0;
};

void ContractWriter::works(int entity, const Date& registered, int kind, const Value& contract,
                           const Value& proclic, const Decimal& value, bool fixed) {
    const int y = ctx_.year();
    // Works numbers are the running count padded to four digits, a slash and the last two digits
    // of the registration year, e.g. 0003/ followed by those digits for the third works.
    const std::string numero = zeroPad(++works_count_, 4) + "/" + zeroPad(registered.year % 100, 2);
    const Date start = Date::fromSerial(registered.serial() + ctx_.between(1, 20));
    const int term = static_cast<int>(ctx_.between(60, 540));
    // Fixed works never finish. Others finish half the time, and only if start plus term falls
    // before the last day of the options year. Only finished works get situation 3, a DATAREC and
    // an inspector end date; the rest get 1 (85%) or 2.
    const bool finished =
        !fixed && start.serial() + term < Date{y, 12, 31}.serial() && ctx_.chance(50);
    // Fixed works take unit 03 and quantity 1.500 (1500 with three decimals); others draw unit
    // 01-12 and a quantity from 1.000 to 9999.999.
    const std::int64_t unit = fixed ? 3 : ctx_.between(1, 12);
    works_.row({std::int64_t{entity},
                numero,
                registered,
                ctx_.text("PAVIMENTAÇÃO E DRENAGEM DA RUA " + streetAddress(ctx_.rng) +
                              ",\r\nINCLUINDO MEIO-FIO E SARJETA",
                          255),
                std::int64_t{term},
                Date::fromSerial(start.serial() + ctx_.between(0, 30)),
                finished ? Value{Date::fromSerial(start.serial() + term)} : Value{Null{}},
                start,
                std::string(finished          ? "3"
                            : ctx_.chance(85) ? "1"
                                              : "2"),
                value,
                proclic,
                TextBlob{ctx_.text("Obra necessária para o escoamento das águas pluviais;\r\n"
                                   "atende a reivindicação da associação de moradores.",
                                   2000)},
                contract,
                ctx_.text(streetAddress(ctx_.rng), 50),
                "28" + zeroPad(ctx_.between(600000, 699999), 6),
                ctx_.text(district(ctx_.rng), 50),
                std::string("15451"),
                zeroPad(kind, 2),
                zeroPad(unit, 2),
                fixed ? Decimal::fromScaled(1500, 3)
                      : Decimal::fromScaled(ctx_.between(1000, 9999999), 3)});
    // One or two inspectors (two when fixed), never more than exist, taken in rotation from the
    // works count so successive works start at different inspectors.
    const auto people =
        std::min(inspectors_.size(), static_cast<std::size_t>(fixed ? 2 : ctx_.between(1, 2)));
    for (std::size_t k = 0; k < people; ++k)
        worksInspectors_.row(
            {numero, inspectors_[(static_cast<std::size_t>(works_count_) + k) % inspectors_.size()],
             start, finished ? Value{Date::fromSerial(start.serial() + term)} : Value{Null{}}});
    // Each measurement covers 30 days from the start, the first days 0-29 and the second 30-59. It
    // is dated 2 days after its period ends and its invoice 5 days after.
    const int measured = fixed ? 2 : static_cast<int>(ctx_.between(0, 3));
    for (int k = 1; k <= measured; ++k) {
        const Date from = Date::fromSerial(start.serial() + 30 * (k - 1));
        const Date to = Date::fromSerial(from.serial() + 29);
        const Value first =
            inspectors_.empty()
                ? Value{Null{}}
                : Value{inspectors_[static_cast<std::size_t>(k) % inspectors_.size()]};
        // A second inspector needs at least two on file and is left NULL half of the time.
        const Value second =
            inspectors_.size() < 2 || ctx_.chance(50)
                ? Value{Null{}}
                : Value{inspectors_[static_cast<std::size_t>(k + 1) % inspectors_.size()]};
        measurements_.row({numero, zeroPad(k, 2), from, to, Date::fromSerial(to.serial() + 2),
                           ctx_.money(5000, 250000), std::to_string(ctx_.between(1000, 99999)),
                           Date::fromSerial(to.serial() + 5), first, second,
                           makeCpf(ctx_.rng, false), ctx_.text(personName(ctx_.rng), 100)});
    }
}

// Contract codes are the running count padded to four digits, a slash and the full signing year.
// Value and PROCLIC come from the award when the plan has one; otherwise the value is a random
// 8,000 to 1,500,000 reais and PROCLIC is NULL.
void ContractWriter::write(const Plan& plan) {
    const int y = ctx_.year();
    const std::string code =
        zeroPad(++contracts_count_, 4) + "/" + std::to_string(plan.signedOn.year);
    const Date starts = Date::fromSerial(plan.signedOn.serial() + ctx_.between(0, 5));
    const Date ends = Date::fromSerial(starts.serial() + ctx_.between(90, 730));
    const Decimal value = plan.from ? plan.from->value : ctx_.money(8000, 1500000);
    const Value proclic = plan.from ? Value{plan.from->proclic} : Value{Null{}};
    Value review = plan.legalReview;
    if (!plan.reviewSet) {
        const int r = static_cast<int>(ctx_.between(0, 99));
        review = r < 70   ? Value{makeCpf(ctx_.rng, true)}
                 : r < 90 ? Value{Null{}}
                          : Value{std::string()};
    }
    Value numobra = Null{};
    if (plan.worksKind) {
        // The works number is predicted as the next count before works() increments it, with the
        // same two-digit signing year, so NUMOBRA matches the CADOBRA row written next.
        numobra = zeroPad(works_count_ + 1, 4) + "/" + zeroPad(plan.signedOn.year % 100, 2);
        works(plan.entity ? plan.entity : 1, plan.signedOn, plan.worksKind, code, proclic, value,
              plan.fixed);
    }
    contracts_.row(
        {code, plan.entity ? Value{std::int64_t{plan.entity}} : Value{Null{}}, proclic,
         ctx_.text(
             kObjects[static_cast<std::size_t>(contracts_count_) % kObjects.size()] +
                 std::string(ctx_.chance(30) ? ",\r\nCONFORME EDITAL E PROPOSTA VENCEDORA." : ""),
             400),
         std::int64_t{plan.supplier}, review, plan.signedOn, ends,
         ctx_.optText("DIÁRIO OFICIAL DO MUNICÍPIO", 50),
         Date::fromSerial(plan.signedOn.serial() + ctx_.between(1, 10)), value, starts, plan.kind,
         ctx_.optText("LEI 8.666/93, ART. 57, INCISO II", 50), numobra});
    // Only contracts pushed here can be drawn by the commitment links.
    if (plan.commitments)
        ctx_.contracts.push_back(
            {code, plan.entity, plan.supplier, plan.from ? plan.from->proclic : std::string()});
    for (int a = 1; a <= plan.amendments; ++a) {
        // Non-fixed amendments fall 15-200 days after the later of the signing and the first day
        // of the options year.
        const Date dated =
            plan.fixed ? Date::fromSerial(plan.signedOn.serial() + 3)
                       : Date::fromSerial(std::max(plan.signedOn.serial(), Date{y, 1, 1}.serial()) +
                                          ctx_.between(15, 200));
        // Amendments landing outside the options year are skipped, so a plan may write fewer than
        // it asks for; the term number still follows the amendment's index.
        if (dated.year != y)
            continue;
        const bool noValue = plan.amendmentWithoutValue && a == 1;
        amendments_.row(
            {code, zeroPad(a, 2) + "/" + std::to_string(y),
             TextBlob{ctx_.text("ACRÉSCIMO DE 25% NO QUANTITATIVO;\r\nPRORROGAÇÃO "
                                "DA VIGÊNCIA POR MAIS DOZE MESES.",
                                2000)},
             dated, ctx_.chance(15) ? Value{Null{}} : Value{Date::fromSerial(ends.serial() + 365)},
             noValue ? Value{Null{}} : Value{ctx_.money(500, 200000)}});
    }
}

// Writes at least two inspectors, coded F001, F002 and so on. The first has no CREA, the second
// has a fixed CPF, and the rest have a CPF punctuated half the time. The returned codes feed the
// works inspector and measurement rows.
std::vector<std::string> writeInspectors(Context& ctx) {
    TableWriter t(ctx.sink, "CADFISCAL", {"CODIGO", "NOME", "CREA", "CPF"});
    std::vector<std::string> codes;
    for (int k = 1; k <= std::max(2, ctx.sizes.inspectors); ++k) {
        const std::string code = "F" + zeroPad(k, 3);
        codes.push_back(code);
        Value cpf = makeCpf(ctx.rng, ctx.chance(50));
        if (k == 2)
            cpf = std::string("111.222.333-44"); // wrong check digits
        t.row({code, ctx.text("ENG. " + personName(ctx.rng), 50),
               k == 1 ? Value{Null{}}
                      : Value{"RJ-" + std::to_string(ctx.between(100000, 2999999)) + "/D"},
               cpf});
    }
    return codes;
}

} // namespace

void generateContracts(Context& ctx, const std::vector<Awarded>& awarded) {
    const int y = ctx.year();
    const int m = ctx.options.lockMonth;
    ContractWriter w(ctx, writeInspectors(ctx));

    // the lock month: the court's contract kinds, one outside its table and one without any
    const Awarded* first = nullptr; // the earliest competitive award of the month
    // Only the month is compared and waivers are passed over; first stays null when no competitive
    // award closed in the lock month, and contract 0 then has no procurement.
    for (const auto& a : awarded)
        if (!a.waiver && a.closed.month == m && (!first || a.closed < first->closed))
            first = &a;
    // Eight lock-month contracts, one per entry; the null entry writes TIPOCO as NULL.
    const std::array<const char*, 8> kinds = {"1", "2", "3", "4", "6", "8", "5", nullptr};
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        Plan p;
        p.fixed = true;
        p.from = k == 0 ? first : nullptr;
        p.entity = p.from ? p.from->entity : 1;
        p.supplier = p.from ? p.from->winner : someCompany(ctx);
        // Signing days 4, 7, ... 25 keep the fixed contracts in order within the month.
        p.signedOn = ctx.date(m, static_cast<int>(4 + 3 * k));
        // date() clamps day 31 to the month's last day, so the signing stays within the month.
        if (p.from) // the day after the award, within the month
            p.signedOn = std::min(Date::fromSerial(p.from->closed.serial() + 1), ctx.date(m, 31));
        p.kind = kinds[k] ? Value{std::string(kinds[k])} : Value{Null{}};
        // Contract 0 draws its review as a random contract would; 1 gets an empty string, 3 only
        // spaces, the others a valid punctuated CPF.
        p.reviewSet = k != 0;
        p.legalReview = k == 1   ? Value{std::string()}
                        : k == 3 ? Value{std::string("   ")}
                                 : Value{makeCpf(ctx.rng, true)};
        // Case 4 has no entity and case 5 is kept out of the commitments' contract list. Cases 0
        // and 1 get one amendment, case 0's without value, and case 2 gets a works of kind 27.
        if (k == 4)
            p.entity = 0;
        p.commitments = k != 5;
        p.amendments = k <= 1 ? 1 : 0;
        p.amendmentWithoutValue = k == 0;
        p.worksKind = k == 2 ? 27 : 0;
        w.write(p);
    }
    // A works of kind 32 with no contract and no procurement, registered on day 10 of the lock
    // month.
    w.works(1, ctx.date(m, 10), 32, Null{}, Null{}, ctx.money(50000, 400000), true);

    for (int k = 0; k < ctx.sizes.contracts; ++k) {
        Plan p;
        // Seventy percent of random contracts come from a random award when any exist; the rest
        // take a random entity and supplier.
        if (!awarded.empty() && ctx.chance(70))
            p.from = &ctx.pick(awarded);
        p.entity = p.from ? p.from->entity : ctx.pick(ctx.entities).code;
        p.supplier = p.from ? p.from->winner : ctx.pick(ctx.suppliers);
        // Award contracts are signed 1-20 days after the award closed. Others fall 15% of the time
        // in the previous year, on days 1-28 so that every month is valid, and otherwise on any
        // day of the options year.
        if (p.from)
            p.signedOn = Date::fromSerial(p.from->closed.serial() + ctx.between(1, 20));
        else
            p.signedOn = ctx.chance(15) ? Date{y - 1, static_cast<int>(ctx.between(1, 12)),
                                               static_cast<int>(ctx.between(1, 28))}
                                        : ctx.randomDateInYear();
        // Signings that spill past the options year are pulled back to its last day.
        if (p.signedOn.year > y)
            p.signedOn = Date{y, 12, 31};
        // The roll gives TIPOCO 1 at 40%, 2 at 15%, 3, 4, 6 and 8 at 10% each, and 9 at 5%.
        const int r = static_cast<int>(ctx.between(0, 99));
        p.kind = std::string(r < 40   ? "1"
                             : r < 55 ? "2"
                             : r < 65 ? "3"
                             : r < 75 ? "4"
                             : r < 85 ? "6"
                             : r < 95 ? "8"
                                      : "9");
        p.amendments = static_cast<int>(ctx.between(0, 2));
        // Kind 3 contracts and awards marked as works get works of kind 25-32. This stops once the
        // works count reaches sizes.works plus the two fixed works written above.
        const bool works = (p.from && p.from->works) || (r >= 55 && r < 65);
        if (works && w.worksWritten() < ctx.sizes.works + 2)
            p.worksKind = static_cast<int>(ctx.between(25, 32));
        w.write(p);
    }
}

} // namespace tcerj::demo

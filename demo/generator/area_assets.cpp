// Permanent assets: control units (PT_CADPATD) and their sectors (PT_CADPATS), the register
// (PT_CADPAT) and the signed movements (PT_MOVBEM): acquisitions "A" (+), depreciation "P"
// (-), revaluations "R" (+/-) and write-offs "B" (- the book value). Most assets come from
// earlier years, so the annexes have opening balances. Accounting dates now and then lag
// the movement dates, so the "Contábil" and "Movimento" options differ. The council keeps no
// assets of its own.
#include "demo/generator/areas.h"
#include "demo/generator/chart_data.h"
#include "demo/generator/padding.h"
#include "demo/generator/table_writer.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tcerj::demo {

namespace {

// An asset class: its accounting code, three names to draw from, the acquisition range in whole
// reais, and whether it is depreciated. Its position in `kKinds` plus one becomes CODIGO_GRU_PAT.
struct Kind {
    const char* account; // nullptr: registered without an accounting code
    std::array<const char*, 3> names;
    std::int64_t loReais, hiReais;
    bool depreciates;
};

constexpr const char* kSoftware = "124110100"; // neither 1231 nor 1232, not in the chart
constexpr const char* kMisfiled = "123110300"; // carries only revaluations, not in the chart

// Order matters here. `randomPlan` picks these by index with weights 50/25/8/14/3, only index 0
// can be registered with a quantity above one, and only the first two depreciate.
const std::array<Kind, 5> kKinds = {{
    {account::kMovables,
     {"CADEIRA GIRATÓRIA COM BRAÇOS", "AR CONDICIONADO SPLIT 12.000 BTU", "MESA DE REUNIÃO"},
     300,
     8000,
     true},
    {account::kComputers,
     {"MICROCOMPUTADOR DESKTOP", "IMPRESSORA MULTIFUNCIONAL LASER", "NOTEBOOK 14\""},
     1500,
     9000,
     true},
    {account::kBuildings,
     {"PRÉDIO DA ESCOLA MUNICIPAL D'ÁVILA", "POSTO DE SAÚDE DO CENTRO", "GALPÃO DE OBRAS"},
     80000,
     2000000,
     false},
    {kSoftware,
     {"LICENÇA DE USO DE SOFTWARE", "SISTEMA DE GESTÃO", "ANTIVÍRUS CORPORATIVO"},
     500,
     20000,
     false},
    {nullptr,
     {"BEM SEM CLASSIFICAÇÃO CONTÁBIL", "DOAÇÃO RECEBIDA", "BEM EM REGULARIZAÇÃO"},
     100,
     3000,
     false},
}};

// Entity 1's units take the first two to five names in order; every other entity's single unit
// takes the last name.
const std::array<const char*, 6> kDepartments = {"SECRETARIA MUNICIPAL DE ADMINISTRAÇÃO",
                                                 "SECRETARIA MUNICIPAL DE EDUCAÇÃO",
                                                 "SECRETARIA MUNICIPAL DE SAÚDE",
                                                 "SECRETARIA MUNICIPAL DE OBRAS",
                                                 "GABINETE DO PREFEITO",
                                                 "FUNDO MUNICIPAL DE SAÚDE"};
// Sector names rotate by sector and unit index, (s + u) % 4, and get the unit name appended.
const std::array<const char*, 4> kSectors = {"SETOR DE PATRIMÔNIO", "ALMOXARIFADO",
                                             "ESCOLA MUNICIPAL SÃO JOSÉ", "POSTO DE SAÚDE"};

// A sector code, numbered from 1 across all entities, and the entity that owns it; the register's
// EMPRESA_PAT comes from here.
struct Sector {
    int code = 0;
    int entity = 0;
};

// What happens to one asset; the lock month's assets set these, the others draw them.
struct Plan {
    // Index into `kKinds`.
    int kind = 0;
    Date acquired;
    int accountedLater = 0; // days between the movement and its accounting
    // Ignored by `write` when it falls after the write-off date.
    std::optional<Date> revalued;
    int revaluationPercent = 0;
    std::optional<Date> writtenOff;
    bool misfiledRevaluations = false; // +x and -x under an account of their own
};

// Writes each asset's movements and then its register row. Asset and movement codes are numbered
// from 1 across every call, so one writer must serve all the assets of a run.
class AssetWriter {
public:
    explicit AssetWriter(Context& ctx)
        : ctx_(ctx), assets_(ctx.sink, "PT_CADPAT",
                             {"CODIGO_PAT", "EMPRESA_PAT", "DT_CONTABIL", "DATAE_PAT", "DTPAG_PAT",
                              "DISCR_PAT", "CODIGO_CPL_PAT", "CODIGO_GRU_PAT", "CHAPA_PAT",
                              "QUAN_PAT", "OBS_PAT", "CODIGO_SET_ATU_PAT"}),
          moves_(ctx.sink, "PT_MOVBEM",
                 {"CODIGO_MOV", "CODIGO_PAT_MOV", "CODIGO_SET_MOV", "CODIGO_CPL_MOV", "TIPO_MOV",
                  "VALOR_MOV", "DATA_MOV", "DT_CONTABIL", "DOCUMENTO_MOV", "HISTORICO_MOV"}) {}

    void write(const Plan& plan, const Sector& sector, const Sector& now);

private:
    // Appends one PT_MOVBEM row. DT_CONTABIL is the movement date plus `lag` days; the history
    // text is capped at 2000 characters.
    void move(int asset, int sector, const Value& account, const char* type, const Decimal& value,
              const Date& date, int lag, const Value& document, const std::string& history);

    Context& ctx_;
    TableWriter assets_, moves_;
    int assetCount_ = 0;
    int moveCount_ = 0;
};

void AssetWriter::move(int asset, int sector, const Value& account, const char* type,
                       const Decimal& value, const Date& date, int lag, const Value& document,
                       const std::string& history) {
    moves_.row({std::int64_t{++moveCount_}, std::int64_t{asset}, std::int64_t{sector}, account,
                std::string(type), value, date, Date::fromSerial(date.serial() + lag), document,
                TextBlob{ctx_.text(history, 2000)}});
}

// Tracks the book value in cents through each step, in this order: acquisition, opening and
// quarterly depreciation, revaluation, the misfiled pair, then write-off. The acquisition is filed
// under the first sector and every later movement under the current one.
void AssetWriter::write(const Plan& plan, const Sector& first, const Sector& now) {
    const int y = ctx_.year();
    const Kind& kind = kKinds[static_cast<std::size_t>(plan.kind)];
    const int code = ++assetCount_;
    const Value account = kind.account ? Value{std::string(kind.account)} : Value{Null{}};
    // The book value is in cents; for movables the bounds become 30,000 to 800,000.
    Int128 book = ctx_.between(kind.loReais * 100, kind.hiReais * 100);
    const std::string name =
        kind.names[static_cast<std::size_t>(ctx_.between(0, kind.names.size() - 1))];
    // Only class 0 (movables) is sometimes registered as a batch of 2 to 10 items.
    const int quantity =
        plan.kind == 0 && ctx_.chance(20) ? static_cast<int>(ctx_.between(2, 10)) : 1;

    move(code, first.code, account, "A", Decimal::fromScaled(book, 2), plan.acquired,
         plan.accountedLater, "NF " + std::to_string(ctx_.between(1000, 999999)),
         "AQUISIÇÃO DE " + name + "\r\nCONFORME NOTA FISCAL E TERMO DE RECEBIMENTO.");

    // depreciation: what earlier years took, booked at the end of last year, then quarterly
    const Date yearEnd{y, 12, 31};
    // The last day any movement may fall on: the write-off date, or 31 December of the year.
    const std::int64_t lastDay = plan.writtenOff ? plan.writtenOff->serial() : yearEnd.serial();
    if (kind.depreciates) {
        const int years = y - plan.acquired.year;
        if (years > 0) {
            // Earlier years take 10% of cost per year, capped at 80%. A cost of 500,000 cents
            // bought three years back loses 150,000; bought nine years back, it loses the cap of
            // 400,000.
            const Int128 taken = std::min<Int128>(book * 10 * years / 100, book * 8 / 10);
            if (taken > 0) {
                // Booked on 31 December of the previous year with no lag, so it falls into the
                // opening balance rather than the year's movements.
                move(code, first.code, account, "P", Decimal::fromScaled(-taken, 2),
                     Date{y - 1, 12, 31}, 0, Null{},
                     "DEPRECIAÇÃO ACUMULADA ATÉ O EXERCÍCIO ANTERIOR");
                book -= taken;
            }
        }
        for (int quarter = 1; quarter <= 4; ++quarter) {
            const Date end = ctx_.date(quarter * 3, 31);
            // Skips quarters that end on or before the acquisition date, or after the write-off.
            if (end <= plan.acquired || end.serial() > lastDay)
                continue;
            // Each quarter takes 2.5% of the current book value, so the amounts shrink: 400,000
            // gives 10,000, then 390,000 gives 9,750.
            const Int128 part = book * 25 / 1000;
            // A book value under 40 cents rounds down to zero and produces no movement.
            if (part <= 0)
                continue;
            move(code, now.code, account, "P", Decimal::fromScaled(-part, 2), end, 0,
                 std::string("DEPRECIAÇÃO"),
                 "DEPRECIAÇÃO DO " + std::to_string(quarter) + "º TRIMESTRE");
            book -= part;
        }
    }
    if (plan.revalued && plan.revalued->serial() <= lastDay) {
        // The percentage applies to the value left after depreciation, and integer division
        // truncates: a book of 200,000 at -10% gives -20,000.
        const Int128 change = book * plan.revaluationPercent / 100;
        if (change != 0) {
            move(code, now.code, account, "R", Decimal::fromScaled(change, 2), *plan.revalued,
                 plan.accountedLater,
                 "LAUDO " + std::to_string(ctx_.between(1, 99)) + "/" + std::to_string(y),
                 std::string(change > 0 ? "REAVALIAÇÃO POSITIVA" : "REDUÇÃO AO VALOR RECUPERÁVEL") +
                     " CONFORME LAUDO DA COMISSÃO");
            book += change;
        }
    }
    // Two opposite movements of the same amount, one day apart, under `kMisfiled`, so they add
    // nothing to the book value. They use the revaluation date, or the 10th of the lock month when
    // there is none.
    if (plan.misfiledRevaluations) {
        const Decimal x = ctx_.money(100, 5000);
        const Date on = plan.revalued ? *plan.revalued : ctx_.date(ctx_.options.lockMonth, 10);
        move(code, now.code, std::string(kMisfiled), "R", x, on, 0, std::string("LAUDO 1"),
             "REAVALIAÇÃO LANÇADA EM CONTA ERRADA");
        move(code, now.code, std::string(kMisfiled), "R", -x, Date::fromSerial(on.serial() + 1), 0,
             std::string("LAUDO 1"), "ESTORNO DA REAVALIAÇÃO LANÇADA EM CONTA ERRADA");
    }
    // The write-off removes whatever book value remains, so the VALOR_MOV of a written-off asset's
    // movements sums to zero.
    if (plan.writtenOff)
        move(code, now.code, account, "B", Decimal::fromScaled(-book, 2), *plan.writtenOff, 0,
             "TERMO " + std::to_string(code) + "/" + std::to_string(y),
             "BAIXA DEFINITIVA POR INSERVIBILIDADE;\r\nBEM ENCAMINHADO A LEILÃO.");

    // DT_CONTABIL is the acquisition date plus the accounting lag; DTPAG_PAT is the write-off date
    // or NULL; CHAPA_PAT is the six-digit asset code. The entity and current sector come from
    // `now`.
    assets_.row(
        {std::int64_t{code}, std::int64_t{now.entity},
         Date::fromSerial(plan.acquired.serial() + plan.accountedLater), plan.acquired,
         plan.writtenOff ? Value{*plan.writtenOff} : Value{Null{}}, ctx_.text(name, 255), account,
         std::int64_t{plan.kind + 1}, zeroPad(code, 6), Decimal{quantity},
         ctx_.optText(ctx_.chance(70) ? "BOM ESTADO DE CONSERVAÇÃO" : "NECESSITA REPAROS", 255),
         std::int64_t{now.code}});
}

// Draws a plan for one random asset.
Plan randomPlan(Context& ctx) {
    const int y = ctx.year();
    Plan p;
    const int k = static_cast<int>(ctx.between(0, 99));
    // A draw of 0 to 99 picks the class: 0–49 movables, 50–74 computers, 75–82 buildings, 83–96
    // the software code, 97–99 no code.
    p.kind = k < 50 ? 0 : k < 75 ? 1 : k < 83 ? 2 : k < 97 ? 3 : 4;
    // 65% of assets were bought one to six years earlier, so they reach the year with an opening
    // balance.
    p.acquired = ctx.chance(65) ? Date{y - static_cast<int>(ctx.between(1, 6)),
                                       static_cast<int>(ctx.between(1, 12)),
                                       static_cast<int>(ctx.between(1, 28))}
                                : ctx.randomDateInYear();
    p.accountedLater = ctx.chance(15) ? static_cast<int>(ctx.between(1, 10)) : 0;
    // Draws a day from the day after the later of the acquisition date and 1 January, up to 31
    // December. It is empty when the asset was bought on 31 December, which leaves no room for a
    // later event.
    auto afterAcquisition = [&]() {
        const std::int64_t from = std::max(p.acquired.serial(), Date{y, 1, 1}.serial()) + 1;
        const std::int64_t to = Date{y, 12, 31}.serial();
        return from > to ? std::optional<Date>{} : Date::fromSerial(ctx.between(from, to));
    };
    // 4% of assets are revalued, by 5–20% up in 60% of cases and by 5–20% down otherwise.
    if (ctx.chance(4)) {
        p.revalued = afterAcquisition();
        p.revaluationPercent =
            static_cast<int>(ctx.chance(60) ? ctx.between(5, 20) : -ctx.between(5, 20));
    }
    // Write-off is drawn independently of revaluation, so a revaluation may fall after the
    // write-off and then be dropped by `write`.
    if (ctx.chance(5))
        p.writtenOff = afterAcquisition();
    return p;
}

} // namespace

// Writes control units and two sectors per unit for each entity except entity 2. It then writes
// six fixed lock-month assets and `ctx.sizes.assets` random ones.
void generateAssets(Context& ctx) {
    const int y = ctx.year();
    const int m = ctx.options.lockMonth;
    std::vector<Sector> sectors;
    {
        TableWriter units(ctx.sink, "PT_CADPATD", {"CODIGO_DES", "EMPRESA_DES", "NAUNI_DES"});
        TableWriter secs(ctx.sink, "PT_CADPATS",
                         {"CODIGO_SET", "CODIGO_DES_SET", "EMPRESA_SET", "NOSET_SET"});
        int unit = 0;
        for (const auto& e : ctx.entities) {
            // Entity 2 gets no units or sectors, so none of its assets can be drawn.
            if (e.code == 2)
                continue;
            // Entity 1 gets one unit per hundred assets, clamped to 2 to 5 (350 assets give 3).
            // Every other entity gets one unit.
            const int count = e.code == 1 ? std::clamp(ctx.sizes.assets / 100, 2, 5) : 1;
            for (int u = 0; u < count; ++u) {
                ++unit;
                const char* name =
                    e.code == 1 ? kDepartments[static_cast<std::size_t>(u)] : kDepartments.back();
                units.row({std::int64_t{unit}, std::int64_t{e.code}, ctx.text(name, 100)});
                for (int s = 0; s < 2; ++s) {
                    // Sector codes run on across units and entities: the first unit's sectors are
                    // 1 and 2, the next unit's 3 and 4.
                    const Sector sec{static_cast<int>(sectors.size()) + 1, e.code};
                    sectors.push_back(sec);
                    secs.row(
                        {std::int64_t{sec.code}, std::int64_t{unit}, std::int64_t{e.code},
                         ctx.text(std::string(
                                      kSectors[static_cast<std::size_t>(s + u) % kSectors.size()]) +
                                      " - " + name,
                                  100)});
                }
            }
        }
    }
    // Units and sectors are already written by this point; only the asset tables stay empty.
    if (sectors.empty() || ctx.sizes.assets == 0)
        return;

    AssetWriter w(ctx);
    // In 90% of cases the asset stays in its first sector. Otherwise up to five random sectors are
    // tried, and the first one of the same entity becomes its current sector.
    auto sameEntity = [&](const Sector& s) {
        if (!ctx.chance(10))
            return s;
        for (int tries = 0; tries < 5; ++tries) {
            const Sector& other = ctx.pick(sectors);
            if (other.entity == s.entity)
                return other; // moved to another sector since
        }
        return s;
    };
    // the lock month: acquisition accounted in the next month, write-off, revaluations up and
    // down, one only under a misfiled account, assets without a code and outside 1231/1232
    std::vector<Plan> fixed(6);
    // Day 27 plus a seven-day lag puts the acquisition's accounting in the next month.
    fixed[0].acquired = ctx.date(m, 27);
    fixed[0].accountedLater = 7;
    // A movable three years old, so it carries 30% opening depreciation and its quarterly parts up
    // to the write-off on the 14th.
    fixed[1].acquired = Date{y - 3, 5, 10};
    fixed[1].writtenOff = ctx.date(m, 14);
    // A movable revalued upward by 15% of its depreciated value.
    fixed[2].acquired = Date{y - 2, 8, 1};
    fixed[2].revalued = ctx.date(m, 9);
    fixed[2].revaluationPercent = 15;
    // A computer marked down by 10%, with the misfiled pair on the same day.
    fixed[3].kind = 1;
    fixed[3].acquired = Date{y - 1, 11, 20};
    fixed[3].revalued = ctx.date(m, 16);
    fixed[3].revaluationPercent = -10;
    fixed[3].misfiledRevaluations = true;
    // Registered without an accounting code, so CODIGO_CPL is NULL in both tables.
    fixed[4].kind = 4;
    fixed[4].acquired = ctx.date(m, 3);
    fixed[5].kind = 3;
    fixed[5].acquired = ctx.date(m, 5);
    // Written before the random assets, so these take asset codes 1 to 6, all in the first sector.
    for (const auto& p : fixed)
        w.write(p, sectors.front(), sectors.front());
    for (int k = 0; k < ctx.sizes.assets; ++k) {
        const Sector& s = ctx.pick(sectors);
        w.write(randomPlan(ctx), s, sameEntity(s));
    }
}

} // namespace tcerj::demo

// Multi-year plan and the year's budget: organs, units, programmes, actions, expense items,
// sources, allocations (DESDIS) and their alterations by decree.
#include "demo/generator/areas.h"
#include "demo/generator/padding.h"
#include "demo/generator/table_writer.h"

#include <array>

namespace tcerj::demo {

namespace {

// An expense item. `balco` becomes the BALCO of any allocation drawn with it; several items share
// one account.
struct ExpenseItem {
    const char* catec;
    const char* name;
    const char* balco; // 6-digit budget account of the allocation
};

// Each allocation draws one of these at random. `expenseItemCodes` exports the same list with the
// item code doubling as the court code.
const std::array<ExpenseItem, 10> kItems = {{
    {"3.1.90.11.00", "VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL", "331901"},
    {"3.1.90.13.00", "OBRIGAÇÕES PATRONAIS", "331901"},
    {"3.3.90.14.00", "DIÁRIAS - CIVIL", "333901"},
    {"3.3.90.30.00", "MATERIAL DE CONSUMO", "333901"},
    {"3.3.90.33.00", "PASSAGENS E DESPESAS COM LOCOMOÇÃO", "333901"},
    {"3.3.90.36.00", "OUTROS SERVIÇOS DE TERCEIROS - PESSOA FÍSICA", "333901"},
    {"3.3.90.39.00", "OUTROS SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA", "333901"},
    {"3.3.50.43.00", "SUBVENÇÕES SOCIAIS", "333501"},
    {"4.4.90.51.00", "OBRAS E INSTALAÇÕES", "344901"},
    {"4.4.90.52.00", "EQUIPAMENTOS E MATERIAL PERMANENTE", "344901"},
}};

struct Source {
    const char* code;
    const char* name;
    const char* court; // empty: not related yet
    const char* group;
};

// `sourceOf` falls back to the first entry. `group` fills FONGRUPO, and "0101" is the only source
// that sets VINCODIGO to "002".
const std::array<Source, 5> kSources = {{
    {"0100", "RECURSOS ORDINÁRIOS", "1001", "01"},
    {"0101", "FUNDEB - 60% REMUNERAÇÃO DO MAGISTÉRIO", "1101", "02"},
    {"0102", "SAÚDE - RECURSOS PRÓPRIOS 15%", "1102", "05"},
    {"0200", "CONVÊNIOS DA UNIÃO", "1200", "01"},
    {"0300", "ROYALTIES DO PETRÓLEO", "", "01"},
}};

// `kind` is written as TIPO in TABPROJATIV.
struct Action {
    const char* code;
    const char* name;
    const char* kind;
};

// A source related to a court code the court's table does not have (left out of
// sourceCodes(), from which the table is made); no budget line uses it.
const Source kSourceMissingFromCourtTable = {"0400", "OPERAÇÕES DE CRÉDITO", "1400", "01"};

// Allocations draw their action from these. The extra-budgetary and carried-over lines always use
// "2001".
const std::array<Action, 6> kActions = {{
    {"1001", "CONSTRUÇÃO DE UNIDADES ESCOLARES", "1"},
    {"1002", "PAVIMENTAÇÃO DE VIAS URBANAS", "1"},
    {"2001", "MANUTENÇÃO DAS ATIVIDADES ADMINISTRATIVAS", "2"},
    {"2002", "MANUTENÇÃO DO ENSINO FUNDAMENTAL", "2"},
    {"2003", "MANUTENÇÃO DA ATENÇÃO BÁSICA EM SAÚDE", "2"},
    {"0001", "AMORTIZAÇÃO DA DÍVIDA", "3"},
}};

// Cycled by programme number: programme 9 reuses the first name with " 9" appended.
const std::array<const char*, 8> kProgrammeNames = {
    "GESTÃO ADMINISTRATIVA", "EDUCAÇÃO DE QUALIDADE",   "SAÚDE PARA TODOS",
    "CIDADE PAVIMENTADA",    "ASSISTÊNCIA SOCIAL",      "PROCESSO LEGISLATIVO",
    "ENCARGOS ESPECIAIS",    "CULTURA, ESPORTE E LAZER"};

// Writes one multi-year plan law covering y-1 to y+2 and one programme per `ctx.sizes.programmes`.
// Their codes go into `ctx.programmes`, which `allocations` later draws from.
void plan(Context& ctx) {
    const int y = ctx.year();
    {
        TableWriter t(ctx.sink, "PPA_CADASTRO", {"CODLEI", "ANOINI", "ANOFIM"});
        t.row({std::int64_t{1}, std::int64_t{y - 1}, std::int64_t{y + 2}});
    }
    {
        TableWriter t(ctx.sink, "TABPROGRAMA", {"PROGRAMA", "NOME", "OBJETIVO"});
        for (int p = 1; p <= ctx.sizes.programmes; ++p) {
            // Programme codes are four digits from "0001".
            const std::string code = zeroPad(p, 4);
            ctx.programmes.push_back(code);
            const std::string name = kProgrammeNames[static_cast<std::size_t>(p - 1) % 8];
            t.row({code, ctx.text(name + (p > 8 ? " " + std::to_string(p) : ""), 100),
                   TextBlob{
                       ctx.text("Promover " + name + " no município,\r\ncom metas anuais.", 400)}});
        }
    }
    {
        // CODPROG is the programme's position plus one, and every programme is under law 1.
        TableWriter p(ctx.sink, "PPA_PROGRAMA", {"CODPROG", "PROGRAMA", "CODLEI"});
        for (std::size_t i = 0; i < ctx.programmes.size(); ++i)
            p.row({static_cast<std::int64_t>(i + 1), ctx.programmes[i], std::int64_t{1}});
    }
    {
        // Two action rows per programme, except every fifth (positions 4, 9, …), which gets none.
        TableWriter a(ctx.sink, "PPA_ACOES", {"CODPROG", "ANO1", "ANO2", "ANO3", "ANO4"});
        for (std::size_t i = 0; i < ctx.programmes.size(); ++i) {
            if (i % 5 == 4)
                continue; // a programme without actions stays out of the plan files
            for (int k = 0; k < 2; ++k)
                a.row({static_cast<std::int64_t>(i + 1), ctx.money(10000, 900000),
                       ctx.money(10000, 900000), ctx.money(10000, 900000),
                       ctx.money(10000, 900000)});
        }
    }
    {
        TableWriter m(ctx.sink, "PPA_METAS",
                      {"CODMETA", "CODPROG", "DESCRICAO", "INDICER", "INDICEF"});
        // One goal per programme, with CODMETA equal to CODPROG.
        for (std::size_t i = 0; i < ctx.programmes.size(); ++i)
            m.row({static_cast<std::int64_t>(i + 1), static_cast<std::int64_t>(i + 1),
                   ctx.text("AMPLIAR O ATENDIMENTO EM " + std::to_string(ctx.between(5, 40)) + "%",
                            120),
                   ctx.money(1, 100), ctx.money(100, 200)});
    }
}

// Entity 2 gets a single organ and unit under power "01"; other entities get `organsPerEntity`
// organs of `unitsPerOrgan` units under power "02". Each unit is stored in `ctx.units` for the
// allocations.
void structure(Context& ctx) {
    TableWriter org(ctx.sink, "TABORGAO", {"PODER", "ORGAO", "NOME"});
    TableWriter uni(ctx.sink, "TABUNIDADE",
                    {"PODER", "ORGAO", "UNIDADE", "CODLO", "NOME", "CODAUDESP"});
    for (const auto& e : ctx.entities) {
        const int organs = e.code == 2 ? 1 : ctx.sizes.organsPerEntity;
        for (int o = 1; o <= organs; ++o) {
            const std::string poder = e.code == 2 ? "01" : "02";
            // Entity 3's organs are numbered from 21, so organ 1 becomes "21" and its codes stay
            // apart from entity 1's "01", "02", and so on.
            const std::string orgao = zeroPad(e.code == 3 ? 20 + o : o, 2);
            org.row({poder, orgao,
                     ctx.text(e.code == 2 ? std::string("CÂMARA MUNICIPAL")
                                          : "SECRETARIA MUNICIPAL " + std::to_string(o),
                              60)});
            const int units = e.code == 2 ? 1 : ctx.sizes.unitsPerOrgan;
            for (int u = 1; u <= units; ++u) {
                // CODLO joins power, organ and unit: "02", "03" and "02" give "020302".
                BudgetUnit bu{e.code, poder, orgao, zeroPad(u, 2), poder + orgao + zeroPad(u, 2)};
                ctx.units.push_back(bu);
                // some units have their own court code, the others fall back to the unit code
                Value court =
                    (u % 2 == 1) ? Value{std::int64_t{e.courtCode * 10 + u}} : Value{Null{}};
                uni.row(
                    {bu.poder, bu.orgao, bu.unidade, bu.codlo,
                     ctx.text("UNIDADE " + bu.codlo + " - " + (u == 1 ? "GABINETE" : "FUNDO"), 60),
                     court});
            }
        }
    }
    // A unit of the city hall's first organ that no longer has budget lines, still named by
    // a commitment carried over from an earlier year, and not yet related to the court.
    if (ctx.sizes.relationshipCases && !ctx.entities.empty() && ctx.entities.front().code == 1) {
        // Written only to TABUNIDADE and never pushed to `ctx.units`, so no allocation is made for
        // it.
        ctx.carriedOverOnlyUnit = "020109";
        uni.row({std::string("02"), std::string("01"), std::string("09"), ctx.carriedOverOnlyUnit,
                 std::string("UNIDADE 020109 - SECRETARIA EXTINTA"), Null{}});
    }
}

// Fills `ctx.actions`, `ctx.expenseItems` and `ctx.sources` in table order; these must exist
// before `allocations` runs.
void catalogues(Context& ctx) {
    {
        TableWriter t(ctx.sink, "TABPROJATIV", {"PROJATIV", "NOME", "TIPO"});
        for (const auto& a : kActions) {
            ctx.actions.push_back(a.code);
            t.row({std::string(a.code), ctx.text(a.name, 255), std::string(a.kind)});
        }
    }
    {
        TableWriter t(ctx.sink, "TABCATEC", {"CATEC", "NOME"});
        for (const auto& i : kItems) {
            ctx.expenseItems.push_back(i.catec);
            t.row({std::string(i.catec), ctx.text(i.name, 100)});
        }
    }
    {
        TableWriter t(ctx.sink, "FONCODIGO",
                      {"FONCODIGO", "FONCODIGODESC", "TIPO", "FONCODIGOTCE"});
        for (const auto& s : kSources) {
            ctx.sources.push_back(s.code);
            t.row({std::string(s.code), ctx.text(s.name, 250), std::string("1"),
                   std::string(s.court)});
        }
        // This extra source is written to the table but never added to `ctx.sources`, so no
        // allocation can pick it.
        if (ctx.sizes.relationshipCases) {
            const Source& s = kSourceMissingFromCourtTable;
            t.row(
                {std::string(s.code), std::string(s.name), std::string("1"), std::string(s.court)});
        }
    }
}

// Returns the first source for any code not in `kSources`.
const Source& sourceOf(const std::string& code) {
    for (const auto& s : kSources)
        if (code == s.code)
            return s;
    return kSources[0];
}

// Writes a DESDIS and a DESORC row for each allocation: three per unit of entity 2,
// `allocationsPerUnit` elsewhere. It then adds three zero-valued special lines per entity and
// appends everything to `ctx.allocations`, numbered by FICHA from 1.
void allocations(Context& ctx) {
    const int y = ctx.year();
    TableWriter t(ctx.sink, "DESDIS",
                  {"FICHA",     "EMPRESA", "CATEC",     "CODLO",      "PROJATIV",
                   "FONCODIGO", "FUNCAO",  "SUBFUNCAO", "PROGRAMA",   "PODER",
                   "ORGAO",     "DOTAC",   "EXTRA",     "DT_INSERIR", "ESPECIAL",
                   "RPROC",     "BALCO",   "ACAO",      "FONGRUPO",   "VINGRUPO",
                   "VINCODIGO", "TIPO",    "CREDITO",   "COD_TCE",    "BALCO_TCE"});
    TableWriter orc(
        ctx.sink, "DESORC",
        {"EMPRESA", "PODER", "CODLO", "PROGRAMA", "PROJATIV", "FUNCAO", "SUBFUNCAO", "DOTAC"});
    int ficha = 0;
    for (const auto& u : ctx.units) {
        const int count = u.entity == 2 ? 3 : ctx.sizes.allocationsPerUnit;
        for (int k = 0; k < count; ++k) {
            const auto& item = kItems[static_cast<std::size_t>(ctx.between(0, kItems.size() - 1))];
            Allocation a;
            a.ficha = ++ficha;
            a.entity = u.entity;
            a.codlo = u.codlo;
            a.catec = item.catec;
            // Entity 3 always uses source "0102" and function "10".
            a.source = u.entity == 3 ? "0102" : ctx.pick(ctx.sources);
            a.programa = ctx.pick(ctx.programmes);
            a.projativ = ctx.pick(ctx.actions);
            a.balco = item.balco;
            // 8% of lines are special credits. They get a zero DOTAC, type "ES", "S" in ESPECIAL
            // and an insertion date in months 2 to 11; `alterations` later gives each one money.
            const bool special = ctx.chance(8);
            // Every ninth account, by number: no draw of the generator, so the rest of the
            // data stays as it was.
            const bool undated = ctx.sizes.undatedAllocations && a.ficha % 9 == 0;
            const Decimal dotac =
                special ? Decimal{} : ctx.money(20000, 2000000 * ctx.sizes.budgetFactor);
            // The spendable balance starts at the allocation and is adjusted by `alterations`.
            a.available = dotac;
            const auto& src = sourceOf(a.source);
            const std::string funcao =
                u.entity == 3 ? "10" : zeroPad(static_cast<int>(ctx.between(1, 28)), 2);
            const std::string subfuncao = zeroPad(static_cast<int>(ctx.between(100, 999)), 3);
            // COD_TCE is filled only when FICHA % 7 == 1, with the first 12 characters of the item
            // code (the whole of "3.1.90.11.00").
            t.row({std::int64_t{a.ficha},
                   std::int64_t{a.entity},
                   a.catec,
                   a.codlo,
                   a.projativ,
                   a.source,
                   funcao,
                   subfuncao,
                   a.programa,
                   u.poder,
                   u.orgao,
                   dotac,
                   std::string("N"),
                   special   ? Value{ctx.randomDateInMonth(static_cast<int>(ctx.between(2, 11)))}
                   : undated ? Value{Null{}}
                             : Value{Date{y, 1, 1}},
                   std::string(special ? "S" : "N"),
                   Null{},
                   a.balco,
                   a.projativ,
                   std::string(src.group),
                   std::string("001"),
                   std::string(a.source == "0101" ? "002" : "001"),
                   u.entity == 3 ? Value{std::string(ctx.chance(50) ? "FM" : "FO")} : Value{Null{}},
                   Value{std::string(special ? "ES" : "OR")},
                   ficha % 7 == 1 ? Value{std::string(a.catec.substr(0, 12))} : Value{Null{}},
                   Null{}});
            // DESORC repeats the allocation's unit, programme, action, function and amount.
            orc.row({std::int64_t{u.entity}, u.poder, u.codlo, a.programa, a.projativ, funcao,
                     subfuncao, dotac});
            ctx.allocations.push_back(a);
        }
    }
    // Extra-budgetary lines (retentions paid on) and carried-over commitment lines.
    for (const auto& e : ctx.entities) {
        const BudgetUnit* unit = nullptr;
        for (const auto& u : ctx.units)
            if (u.entity == e.code) {
                unit = &u;
                break;
            }
        if (!unit)
            continue;
        struct Special {
            const char* balco;
            bool extra, carried, processed;
        };
        // One extra-budgetary line (218810) and two carried-over lines, one processed (321101) and
        // one not (321102); RPROC is set only on the carried-over lines.
        for (const Special& s :
             {Special{"218810", true, false, false}, Special{"321101", false, true, true},
              Special{"321102", false, true, false}}) {
            Allocation a;
            a.ficha = ++ficha;
            a.entity = e.code;
            a.codlo = unit->codlo;
            a.catec = "3.3.90.39.00";
            a.source = "0100";
            a.programa = ctx.programmes.front();
            a.projativ = "2001";
            a.balco = s.balco;
            a.extra = s.extra;
            a.carriedOver = s.carried;
            a.processed = s.processed;
            // Zero-valued and flagged, so `alterations` leaves these lines out.
            a.available = Decimal{};
            t.row({std::int64_t{a.ficha},
                   std::int64_t{a.entity},
                   a.catec,
                   a.codlo,
                   a.projativ,
                   a.source,
                   std::string("04"),
                   std::string("122"),
                   a.programa,
                   unit->poder,
                   unit->orgao,
                   Decimal{},
                   std::string(s.extra ? "S" : "N"),
                   Date{y, 1, 1},
                   std::string("N"),
                   s.carried ? Value{std::string(s.processed ? "S" : "N")} : Value{Null{}},
                   std::string(s.balco),
                   a.projativ,
                   std::string("01"),
                   Null{},
                   Null{},
                   Null{},
                   Null{},
                   Null{},
                   Null{}});
            ctx.allocations.push_back(a);
        }
    }
}

// Writes `ctx.sizes.decrees` supplementary decrees, each raising one line and, when possible,
// lowering another by the same amount. It then gives every line still at zero its own
// special-credit decree.
void alterations(Context& ctx) {
    const int y = ctx.year();
    TableWriter dec(ctx.sink, "CADDECRETO", {"DECRETO", "DTLAN", "HISTORICO", "LEI", "DATAPUB"});
    TableWriter ald(ctx.sink, "DESALD", {"FICHA", "IE", "DECRETO", "DTLAN", "VALOR"});
    // Points into `ctx.allocations`, which is not resized here, so the pointers stay valid while
    // balances are updated.
    std::vector<Allocation*> budget;
    for (auto& a : ctx.allocations)
        if (!a.extra && !a.carriedOver)
            budget.push_back(&a);
    if (budget.empty())
        return;
    for (int d = 1; d <= ctx.sizes.decrees; ++d) {
        // Spreads decrees over months 1 to 11. With 10 decrees, decree 1 falls in month 2 and
        // decree 10 in month 11.
        const int month = 1 + (d * 11) / (ctx.sizes.decrees + 1);
        const Date when = ctx.randomDateInMonth(month);
        const std::string number = zeroPad(d, 3) + "/" + std::to_string(y);
        const Date published = Date::fromSerial(when.serial() + ctx.between(0, 3));
        dec.row({number, when,
                 TextBlob{ctx.text("Abre crédito adicional suplementar no orçamento vigente.\r\n"
                                   "Art. 1º Fica aberto crédito de R$ conforme anexo.",
                                   500)},
                 std::string("LEI 1.") + zeroPad(static_cast<int>(ctx.between(100, 999)), 3) + "/" +
                     std::to_string(y - 1),
                 published});
        // a supplementary credit covered by a reduction of the same amount
        Allocation* up = budget[static_cast<std::size_t>(ctx.between(0, budget.size() - 1))];
        Allocation* down = budget[static_cast<std::size_t>(ctx.between(0, budget.size() - 1))];
        const Decimal value = ctx.money(1000, 50000);
        // A line still at zero is a special credit, so its increase is typed 3 rather than 1.
        const bool special = up->available.isZero();
        ald.row({std::int64_t{up->ficha}, std::int64_t{special ? 3 : 1}, number, when, value});
        up->available = up->available + value;
        // The reduction (type 2, negative) is written only when another line holds more than the
        // amount; otherwise the decree only adds.
        if (down != up && down->available > value) {
            ald.row({std::int64_t{down->ficha}, std::int64_t{2}, number, when, -value});
            down->available = down->available - value;
        }
    }
    // every special-credit line gets its own credit so it can be spent
    int n = ctx.sizes.decrees;
    // After the loop above only special lines can still be at zero, since reductions need a
    // balance above the amount and other lines start above 20,000.
    for (auto* a : budget) {
        if (!a->available.isZero())
            continue;
        // Decree numbers continue after the ordinary ones, so numbers are never repeated.
        const std::string number = zeroPad(++n, 3) + "/" + std::to_string(y);
        const Date when = ctx.randomDateInMonth(static_cast<int>(ctx.between(1, 6)));
        dec.row({number, when, TextBlob{ctx.text("Abre crédito especial.", 500)},
                 std::string("LEI 2.001/") + std::to_string(y), when});
        const Decimal value = ctx.money(5000, 80000);
        ald.row({std::int64_t{a->ficha}, std::int64_t{3}, number, when, value});
        a->available = value;
    }
}

} // namespace

// The order is required: the plan fills the programmes, the structure the units, and the
// catalogues the actions, items and sources that `allocations` draws from; `alterations` then
// needs the allocations.
void generateBudget(Context& ctx) {
    plan(ctx);
    structure(ctx);
    catalogues(ctx);
    allocations(ctx);
    alterations(ctx);
}

} // namespace tcerj::demo

// The court's parameter files read the item and source tables through these.
#include "demo/generator/chart_data.h"

namespace tcerj::demo {

// Each item's code serves as both its own code and its court code.
std::vector<CourtRelatedCode> expenseItemCodes() {
    std::vector<CourtRelatedCode> out;
    for (const auto& i : kItems)
        out.push_back({i.catec, i.name, i.catec});
    return out;
}

// Source "0300" is exported with an empty court code, and "0400" is not exported at all.
std::vector<CourtRelatedCode> sourceCodes() {
    std::vector<CourtRelatedCode> out;
    for (const auto& s : kSources)
        out.push_back({s.code, s.name, s.court});
    return out;
}

} // namespace tcerj::demo

// The municipality, its entities and the responsible persons.
#include "demo/generator/areas.h"
#include "demo/generator/names.h"
#include "demo/generator/table_writer.h"

#include <array>

namespace tcerj::demo {

namespace {

// Six role suffixes that name the per-person columns. The order matters because entityRow pushes
// one value per person in the same order as these columns, and the two are paired only by
// position. For CARGO_ columns, CONT is spelled out as CONTADOR.
const std::array<const char*, 6> kRoles = {"CONT", "TESOU", "ORDENA", "FINAN", "AUTORID", "GESTOR"};
// Suffixes for the INIMANDATO_ and FIMMANDATO_ columns. There are six, as many as kRoles, so each
// block of six mandate dates in entityRow lines up with one column per role.
const std::array<const char*, 6> kMandates = {"CONTADOR", "TESOUREIRO", "ORDENADOR",
                                              "FINANCAS", "AUTORIDADE", "GESTOR"};
// XORed with the seed to start a separate Prng for the entity without a court code, so drawing its
// people leaves ctx.rng untouched. It differs from the next salt, so the two extra entities get
// different people.
constexpr std::uint64_t kUnrelatedEntitySalt = 0x454e5449u;
constexpr std::uint64_t kThreeDigitEntitySalt = 0x31323345u;
// Entity code above 99. Its court code follows the same rule as the others: 1500 + 123 * 11 =
// 2853.
constexpr int kThreeDigitEntity = 123;

// The fixed titles written into the six CARGO_ columns, one per role in kRoles order. The row
// carries these texts, not the role suffixes.
const std::array<const char*, 6> kPositions = {
    "CONTADOR",           "TESOUREIRO",     "ORDENADOR DE DESPESAS", "SECRETÁRIO DE FAZENDA",
    "PREFEITO MUNICIPAL", "GESTOR DO FUNDO"};

// Builds the TABEMPRESA header: 7 base columns, 6 names, 6 positions, 11 prefixes of 6 columns
// each, 6 mandate starts, 6 mandate ends and the 2 CRC columns, 99 in all. entityRow must produce
// exactly this many values in exactly this order.
std::vector<std::string> entityColumns() {
    std::vector<std::string> c = {"EMPRESA", "NOME",     "TRAVADIARIO", "CODAUDESP",
                                  "MNOME",   "ENDERECO", "CGC"};
    for (const char* r : kRoles)
        c.push_back(std::string("NOME_") + r);
    for (const char* r : kRoles)
        c.push_back(std::string("CARGO_") + (std::string(r) == "CONT" ? "CONTADOR" : r));
    // The prefix is the outer loop, so the columns run CPF_CONT to CPF_GESTOR, then RG_CONT and so
    // on. entityRow pushes its values block by block in the same prefix order.
    for (const char* prefix : {"CPF", "RG", "RG_EMISSOR", "END", "BAIRRO", "CIDADE", "UF", "CEP",
                               "FONE", "FILIACAO", "EMAIL"})
        for (const char* r : kRoles)
            c.push_back(std::string(prefix) + "_" + r);
    for (const char* m : kMandates)
        c.push_back(std::string("INIMANDATO_") + m);
    for (const char* m : kMandates)
        c.push_back(std::string("FIMMANDATO_") + m);
    c.push_back("CRC_CONT");
    c.push_back("UF_CRC_CONT");
    return c;
}

struct Person {
    std::string name, cpf, rg, street, district, cep, phone, parent, email;
};

// Draws every field from ctx.rng in a fixed order, so reordering these lines changes every later
// draw of the year. The CEP is "28" plus six digits, for example "28123456". The phone is "22"
// plus eight digits, which generateResponsibles splits into its first 2 and next 8 characters.
Person makePerson(Context& ctx) {
    Person p;
    p.name = personName(ctx.rng);
    p.cpf = makeCpf(ctx.rng, ctx.chance(50));
    p.rg = std::to_string(ctx.between(10000000, 99999999));
    p.street = streetAddress(ctx.rng);
    p.district = district(ctx.rng);
    p.cep = "28" + std::to_string(ctx.between(100000, 999999));
    p.phone = "22" + std::to_string(ctx.between(20000000, 99999999));
    p.parent = personName(ctx.rng);
    p.email = "contato" + std::to_string(ctx.between(1, 999)) + "@valeserrano.rj.gov.br";
    return p;
}

// TRAVADIARIO is day 31 of the configured lock month. CODAUDESP carries entity.courtCode. MNOME is
// "F" only for entity 1.
Row entityRow(Context& ctx, const Entity& entity) {
    const int y = ctx.year();
    Row r = {std::int64_t{entity.code},
             ctx.text(entity.name, 80),
             ctx.date(ctx.options.lockMonth, 31),
             std::int64_t{entity.courtCode},
             std::string(entity.code == 1 ? "F" : "T"),
             ctx.text(streetAddress(ctx.rng), 100),
             makeCnpj(ctx.rng, true)};
    // All six people are drawn before any of their columns is written, so the same index is the
    // same person in every block that follows.
    std::vector<Person> people;
    for (std::size_t i = 0; i < kRoles.size(); ++i)
        people.push_back(makePerson(ctx));
    for (const auto& p : people)
        r.push_back(ctx.text(p.name, 60));
    for (const char* pos : kPositions)
        r.push_back(ctx.text(pos, 50));
    for (const auto& p : people)
        r.push_back(p.cpf);
    for (const auto& p : people)
        r.push_back(p.rg);
    for (std::size_t i = 0; i < people.size(); ++i)
        r.push_back(std::string("DETRAN/RJ"));
    for (const auto& p : people)
        r.push_back(ctx.text(p.street, 50));
    for (const auto& p : people)
        r.push_back(ctx.text(p.district, 30));
    for (std::size_t i = 0; i < people.size(); ++i)
        r.push_back(std::string(kCity));
    for (std::size_t i = 0; i < people.size(); ++i)
        r.push_back(std::string("RJ"));
    for (const auto& p : people)
        r.push_back(p.cep);
    for (const auto& p : people)
        r.push_back(p.phone);
    for (const auto& p : people)
        r.push_back(ctx.text(p.parent, 40));
    for (const auto& p : people)
        r.push_back(p.email);
    // Every mandate spans from 1 January of the previous year to 31 December two years ahead; for
    // year 2024 that is 2023-01-01 to 2026-12-31.
    for (std::size_t i = 0; i < people.size(); ++i)
        r.push_back(Date{y - 1, 1, 1});
    for (std::size_t i = 0; i < people.size(); ++i)
        r.push_back(Date{y + 2, 12, 31});
    // The accountant's CRC number, shaped like "RJ-0" plus five digits, "/O-" and one digit. It is
    // the row's last random draw.
    r.push_back(std::string("RJ-0") + std::to_string(ctx.between(10000, 99999)) + "/O-" +
                std::to_string(ctx.between(1, 9)));
    r.push_back(std::string("RJ"));
    return r;
}

} // namespace

// Writes the single CADCLI row, then one TABEMPRESA row per entity, and fills ctx.entities, which
// generateResponsibles and the execution steps read.
void generateCore(Context& ctx) {
    const int y = ctx.year();
    {
        TableWriter t(ctx.sink, "CADCLI",
                      {"MEXER", "CLNT1", "EST", "CID", "ENDERE", "CGC", "EMPRESA", "BLOQBANCO",
                       "BLOQNOME", "BLOQMSG", "OBRIG_DIARIA_LIQ", "ESTOQUE_SETOR"});
        // MEXER holds the year. OBRIG_DIARIA_LIQ depends only on the seed's parity: an even seed
        // gives "S".
        t.row({std::int64_t{y}, ctx.text(std::string("PREFEITURA MUNICIPAL DE ") + kCity, 100),
               std::string("RJ"), std::string(kCity),
               ctx.text("PRAÇA DOS TRÊS PODERES, 1 - CENTRO", 100), makeCnpj(ctx.rng, true),
               std::int64_t{1}, std::string("N"), Null{}, Null{},
               std::string(ctx.options.seed % 2 == 0 ? "S" : "N"), std::string("1")});
    }

    // Entity e takes names[e - 1], so entity 1 is the city hall, 2 the council and 3 the health
    // fund. Court codes are 1500 + e * 11; entity 2, for example, gets 1522.
    const std::array<const char*, 3> names = {"PREFEITURA MUNICIPAL DE ", "CÂMARA MUNICIPAL DE ",
                                              "FUNDO MUNICIPAL DE SAÚDE DE "};
    const int count = ctx.sizes.entities;
    TableWriter t(ctx.sink, "TABEMPRESA", entityColumns());
    for (int e = 1; e <= count; ++e) {
        Entity entity{e, std::string(names[static_cast<std::size_t>(e - 1)]) + kCity,
                      static_cast<int>(1500 + e * 11)};
        ctx.entities.push_back(entity);
        t.row(entityRow(ctx, entity));
    }
    // An entity the court has given no code yet. It keeps no books in the trial year, so it
    // stays out of ctx.entities, and its people come from a stream of their own so that the
    // rest of the year is the same with or without it.
    if (ctx.sizes.relationshipCases) {
        // The main stream is saved here and restored after both extra rows. The rows after this
        // point therefore get the same draws as if these entities were absent.
        const Prng saved = ctx.rng;
        ctx.rng = Prng(ctx.options.seed ^ kUnrelatedEntitySalt);
        Row r = entityRow(ctx, {count + 1, std::string("INSTITUTO DE PREVIDÊNCIA DE ") + kCity, 0});
        // Index 3 is CODAUDESP, the fourth column of entityColumns. Writing Null here replaces the
        // 0 passed in the Entity.
        r[3] = Null{}; // CODAUDESP
        t.row(r);
        // An entity numbered above 99, which every entity list and filter must keep whole.
        // Besides a few revenue budget lines it keeps no books, so it stays out of
        // ctx.entities as well.
        ctx.rng = Prng(ctx.options.seed ^ kThreeDigitEntitySalt);
        t.row(
            entityRow(ctx, {kThreeDigitEntity, std::string("SERVIÇO DE ÁGUA E ESGOTO DE ") + kCity,
                            1500 + kThreeDigitEntity * 11}));
        // Only the code is recorded. The entity is not added to ctx.entities, so
        // generateResponsibles gives it no responsible persons.
        ctx.threeDigitEntity = kThreeDigitEntity;
        ctx.rng = saved;
    }
}

// Writes one row per entity in ctx.entities and per kind. CODIGO counts only the rows actually
// written, so the council (code 2) skips the two kinds whose title contains "BENS" and gets codes
// 1 to 7 with no gaps.
void generateResponsibles(Context& ctx) {
    struct Kind {
        const char* relat;
        const char* resp;
    };
    const std::array<Kind, 9> kinds = {{{"ELABORADO", "CONTADOR"},
                                        {"ELABORADO", "RESPONSÁVEL PELOS BENS"},
                                        {"ELABORADO", "RESP. PELOS BENS ALMOXARIFADO"},
                                        {"CONFERIDO", "SECRETÁRIO DE FINANÇAS"},
                                        {"CONFERIDO", "RESPONSÁVEL PELOS CHEQUES"},
                                        {"CONFERIDO", "COORDENADOR GERAL PATRIMÔNIO"},
                                        {"CONFERIDO", "COORD. GERAL ALMOXARIFADO"},
                                        {"VISTO", "PREFEITO MUNICIPAL"},
                                        {"VISTO", "SECRETÁRIO DE ADMINISTRAÇÃO"}}};
    TableWriter t(ctx.sink, "RESPONSAVEIS",
                  {"EMPRESA",  "CODIGO",   "NOME",    "CARGO",       "RG",        "ORGAO_EXP",
                   "CPF",      "ENDERECO", "NUMERO",  "COMPLEMENTO", "BAIRRO",    "MUNICIPIO",
                   "ESTADO",   "CEP",      "DDDFONE", "FONE",        "FILIACAO",  "DATA_INICIO",
                   "DATA_FIM", "EMAIL",    "ATIVO",   "MATRICULA",   "TIPO_RESP", "TIPO_RELAT",
                   "CRC",      "UF_CRC"});
    for (const auto& e : ctx.entities) {
        int code = 0;
        for (const auto& k : kinds) {
            // the council has no stores or assets of its own in this town
            if (e.code == 2 && std::string(k.resp).find("BENS") != std::string::npos)
                continue;
            // Each row draws a new person. The braced row list below is evaluated left to right,
            // so the remaining random draws follow the column order.
            const Person p = makePerson(ctx);
            // Only the accountant's row fills CRC and UF_CRC; every other kind leaves both Null.
            const bool accountant = std::string(k.resp) == "CONTADOR";
            t.row({std::int64_t{e.code},
                   std::int64_t{++code},
                   ctx.text(p.name, 60),
                   ctx.text(k.resp, 50),
                   p.rg,
                   std::string("DETRAN/RJ"),
                   p.cpf,
                   ctx.text(p.street, 50),
                   std::to_string(ctx.between(1, 2500)),
                   ctx.optText("", 50),
                   ctx.text(p.district, 30),
                   std::string(kCity),
                   std::string("RJ"),
                   p.cep,
                   p.phone.substr(0, 2),
                   p.phone.substr(2, 8),
                   ctx.optText(p.parent, 40),
                   Date{ctx.year() - 1, 1, 1},
                   Date{ctx.year() + 2, 12, 31},
                   p.email,
                   std::string(ctx.chance(90) ? "S" : "N"),
                   std::to_string(ctx.between(1000, 99999)),
                   std::string(k.resp),
                   std::string(k.relat),
                   accountant
                       ? Value{std::string("RJ-") + std::to_string(ctx.between(10000, 99999))}
                       : Value{Null{}},
                   accountant ? Value{std::string("RJ")} : Value{Null{}}});
        }
    }
}

// Two fixed parameter rows with no random draws.
void generateSettings(Context& ctx) {
    TableWriter t(ctx.sink, "CONFIG_ZEPH", {"MODULO", "PARAMETRO", "VALOR"});
    t.row({std::string("CONTAS"), std::string("RECEITA_DETALHE"), std::string("S")});
    t.row({std::string("CONTAS"), std::string("CTA_PAG_DESCO"), std::string("N")});
}

} // namespace tcerj::demo

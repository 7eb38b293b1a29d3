// Agreements (CADCONV) and their amendments (CADCONVADITAMENTO). The grant link (VINGRUPO,
// VINCODIGO) of most agreements is the one of the revenue lines, so the participants file
// finds them; a few use a link no revenue line has. Amendment values are never NULL: the
// amendments file does not coalesce them.
#include "demo/generator/padding.h"
#include "demo/generator/procurement_parts.h"
#include "demo/generator/table_writer.h"

#include <algorithm>
#include <array>

namespace tcerj::demo {

namespace {

const std::array<const char*, 5> kObjects = {
    "IMPLANTAÇÃO DO PROGRAMA SAÚDE DA FAMÍLIA NO MUNICÍPIO",
    "PAVIMENTAÇÃO E DRENAGEM DE VIAS DO BAIRRO BOA VISTA",
    "TRANSPORTE ESCOLAR DE ALUNOS DA REDE ESTADUAL", "CONSTRUÇÃO DE QUADRA POLIESPORTIVA COBERTA",
    "APOIO A ENTIDADES DE ASSISTÊNCIA SOCIAL"};

const std::array<const char*, 4> kRoles = {"CONCEDENTE", "CONVENENTE", "INTERVENIENTE", "EXECUTOR"};

struct Plan {
    int entity = 1; // 0: NULL
    Date signedOn;
    std::string vingrupo = "001", vincodigo = "001";
    int amendments = 1;
    bool closesMidMonth = false; // an amendment closing on the 15th of the lock month
    bool openEnded = false;      // an amendment without a closing date
};

} // namespace

// Builds four fixed plans signed in the lock month, then `ctx.sizes.agreements` random ones. It
// writes one CADCONV row per plan in that order, records each agreement in `ctx.agreements`, and
// writes up to `p.amendments` amendment rows right after it.
void generateAgreements(Context& ctx) {
    const int y = ctx.year();
    const int m = ctx.options.lockMonth;
    std::vector<Plan> plans(4);
    plans[0].signedOn = ctx.date(m, 5);
    plans[0].closesMidMonth = true;
    plans[1].signedOn = ctx.date(m, 12);
    plans[1].vingrupo = "002"; // no revenue line carries this link
    plans[1].openEnded = true;
    plans[2].signedOn = ctx.date(m, 20);
    plans[2].entity = 0;
    plans[3].signedOn = ctx.date(m, 28);
    // The third entity is used only when at least three exist; otherwise this plan falls back to
    // entity 1, like most random plans.
    plans[3].entity = ctx.sizes.entities >= 3 ? 3 : 1;
    plans[3].amendments = 0;
    for (int k = 0; k < ctx.sizes.agreements; ++k) {
        Plan p;
        // In 80% of plans the agreement belongs to entity 1; otherwise its entity is drawn from
        // `ctx.entities`.
        p.entity = ctx.chance(80) ? 1 : ctx.pick(ctx.entities).code;
        // In 20% of plans the agreement was signed in the previous year. The day is capped at 28
        // so every month gives a valid date.
        p.signedOn = ctx.chance(20) ? Date{y - 1, static_cast<int>(ctx.between(1, 12)),
                                           static_cast<int>(ctx.between(1, 28))}
                                    : ctx.randomDateInYear();
        // A quarter of random plans take group "002", and half of those also take code "002", so
        // both a shared group with another code and a wholly different link appear.
        if (ctx.chance(25)) {
            p.vingrupo = "002";
            p.vincodigo = ctx.chance(50) ? "001" : "002";
        }
        p.amendments = static_cast<int>(ctx.between(0, 2));
        plans.push_back(p);
    }

    TableWriter conv(ctx.sink, "CADCONV",
                     {"CONVENIO", "EMPRESA", "NUMCONV", "ESPECIF", "DATA", "DTVENC",
                      "LEGISLACAONUM", "VALOR", "DTPUB", "CODIF", "VINGRUPO", "VINCODIGO", "NOME",
                      "FONCODIGO"});
    TableWriter amend(ctx.sink, "CADCONVADITAMENTO",
                      {"CONVENIO", "TERMO", "DESCRICAO", "DTLAN", "DATAENCERRAMENTO", "VALOR"});
    // Agreement numbers run from 1 in plan order, so the four fixed plans are always agreements 1
    // to 4.
    int convenio = 0;
    for (const auto& p : plans) {
        ++convenio;
        // The expiry falls 180 to 720 days after signing, so it often lands in a later year.
        const Date expires = Date::fromSerial(p.signedOn.serial() + ctx.between(180, 720));
        // The object is chosen by agreement number, not by a draw: agreement 1 gets the paving
        // object, and agreement 5 wraps round to the first entry.
        const std::string object = kObjects[static_cast<std::size_t>(convenio) % kObjects.size()];
        // NUMCONV is the three-digit number and the signing year; agreement 7 signed in year y
        // gives "007/y". DTPUB falls 1 to 15 days after signing.
        conv.row(
            {std::int64_t{convenio}, p.entity ? Value{std::int64_t{p.entity}} : Value{Null{}},
             zeroPad(convenio, 3) + "/" + std::to_string(p.signedOn.year),
             ctx.text(object + (ctx.chance(40) ? ",\r\nCONFORME PLANO DE TRABALHO." : ""), 255),
             p.signedOn, expires,
             ctx.text("LEI MUNICIPAL Nº " + std::to_string(ctx.between(1000, 4999)) + "/" +
                          std::to_string(p.signedOn.year) + " E DECRETO ESTADUAL Nº " +
                          std::to_string(ctx.between(40000, 49999)),
                      100),
             ctx.money(20000, 2500000), Date::fromSerial(p.signedOn.serial() + ctx.between(1, 15)),
             std::int64_t{someCompany(ctx)}, p.vingrupo, p.vincodigo,
             ctx.text(kRoles[static_cast<std::size_t>(convenio) % kRoles.size()], 100),
             ctx.sources.empty() ? Value{Null{}} : Value{ctx.pick(ctx.sources)}});
        ctx.agreements.push_back({convenio, p.entity, p.vingrupo, p.vincodigo});
        for (int a = 1; a <= p.amendments; ++a) {
            // Only the first amendment of the mid-month plan or the open-ended plan takes the
            // fixed dates; later amendments are drawn like any other.
            const bool fixedCase = a == 1 && (p.closesMidMonth || p.openEnded);
            // A fixed amendment falls two days after its lock-month signing (the 7th or the 14th).
            // Any other falls 10 to 200 days after the later of signing and 1 January of the year.
            const Date dated =
                fixedCase ? Date::fromSerial(p.signedOn.serial() + 2)
                          : Date::fromSerial(std::max(p.signedOn.serial(), Date{y, 1, 1}.serial()) +
                                             ctx.between(10, 200));
            // Amendments that land outside the year are dropped, but `a` still advances. With two
            // planned and the first dropped, only "02/y" is written.
            if (dated.year != y)
                continue;
            // The default closing date is 90 to 365 days after the agreement expires.
            Value closes = Date::fromSerial(expires.serial() + ctx.between(90, 365));
            if (fixedCase && p.closesMidMonth)
                closes = ctx.date(m, 15);
            if (fixedCase && p.openEnded)
                closes = Null{};
            // In 30% of amendments VALOR is a default Decimal, otherwise an amount from 1,000 to
            // 300,000.
            amend.row({std::int64_t{convenio}, zeroPad(a, 2) + "/" + std::to_string(dated.year),
                       TextBlob{ctx.text("PRORROGAÇÃO DE PRAZO E SUPLEMENTAÇÃO DE VALOR;\r\n"
                                         "JUSTIFICATIVA NO PROCESSO ADMINISTRATIVO.",
                                         2000)},
                       dated, closes, ctx.chance(30) ? Decimal{} : ctx.money(1000, 300000)});
        }
    }
}

} // namespace tcerj::demo

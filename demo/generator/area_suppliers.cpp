// Creditors (DESFOR) and their certificates (DESFORCRC). Documents: valid CPF, valid CNPJ,
// a few invalid, empty or missing ones.
#include "demo/generator/areas.h"
#include "demo/generator/names.h"
#include "demo/generator/table_writer.h"

namespace tcerj::demo {

// Writes one creditor into DESFOR for each code from 1 to sizes.suppliers and records it in
// ctx.suppliers and ctx.supplierDetails. Some companies also get a certificate in DESFORCRC. Every
// fourth code is a person with a CPF and a personal name, and the others are companies with a CNPJ
// and a trade name.
void generateSuppliers(Context& ctx) {
    TableWriter t(ctx.sink, "DESFOR", {"CODIF", "NOME", "INSMF", "NOMFOR_FANT"});
    TableWriter crc(
        ctx.sink, "DESFORCRC",
        {"CODIF", "TIPOCERT_TCE", "DATAEMICRC", "DOCNUMCRC", "DATAFIM", "DESCCERTIDAO"});
    for (int c = 1; c <= ctx.sizes.suppliers; ++c) {
        ctx.suppliers.push_back(c);
        const bool person = c % 4 == 0;
        Supplier s;
        s.codif = c;
        Value doc;
        // Codes that leave 5, 11 or 17 modulo 23 replace the document whatever the creditor's
        // kind, so a person can also carry the invalid, empty or missing document.
        switch (c % 23) {
        case 5:
            doc = std::string("123.456.789-00"); // wrong check digits
            s.document = Supplier::Document::Invalid;
            break;
        case 11:
            doc = std::string();
            s.document = Supplier::Document::Empty;
            break;
        case 17:
            doc = Null{};
            s.document = Supplier::Document::Missing;
            break;
        default:
            doc = person ? makeCpf(ctx.rng, ctx.chance(50)) : makeCnpj(ctx.rng, ctx.chance(50));
            s.document = person ? Supplier::Document::Cpf : Supplier::Document::Cnpj;
        }
        const std::string name = person ? personName(ctx.rng) : companyName(ctx.rng);
        s.name = name;
        t.row({std::int64_t{c}, ctx.text(name, 100), doc,
               person ? Value{Null{}}
                      : ctx.optText(name.substr(0, name.find(' ')) + " " + "& CIA", 100)});
        // About 60% of companies are certified and persons never are. A certificate runs 180 days
        // from a random date in the year.
        s.certified = !person && ctx.chance(60);
        ctx.supplierDetails.push_back(s);
        if (s.certified) {
            const Date from = ctx.randomDateInYear();
            crc.row({std::int64_t{c}, std::string("01"), from,
                     std::to_string(ctx.between(100000, 999999)) + "/" + std::to_string(ctx.year()),
                     Date::fromSerial(from.serial() + 180),
                     ctx.text("CERTIDÃO NEGATIVA DE DÉBITOS FEDERAIS", 100)});
        }
    }
}

} // namespace tcerj::demo

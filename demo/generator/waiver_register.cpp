// The waiver register of entities without the purchasing module (DISPINEX) with its items
// per supplier (PARTDISP) and the suppliers' certificates (CERTDISP). Legal bases are the
// register's list texts cut to the column, as the window stores them. The lock month holds
// the codes and the document checks of the waivers file.
#include "common/utf8.h"
#include "demo/generator/names.h"
#include "demo/generator/padding.h"
#include "demo/generator/procurement_lists.h"
#include "demo/generator/procurement_parts.h"
#include "demo/generator/table_writer.h"

namespace tcerj::demo {

namespace {

// Describes one waiver to write. A default Entry is a random waiver of entity 1 under legal basis
// 2, and the lock-month cases override single fields.
struct Entry {
    int entity = 1;
    int legalBasis = 2;
    Date started;
    int supplier = 0;     // 0: drawn at random
    // A default-constructed Value holds Null (index 0); write swaps only that case for a generated
    // CPF, and only while useDefaults is set.
    Value responsibleCpf; // empty optional: a valid one
    bool cancelled = false;
    int foundation = 0; // index in kFoundationKinds
    Value agreement;    // NUMCONV
    bool useDefaults = true;
};

// The first width characters, as the window stores a list item in a narrower column.
std::string cut(const std::string& s, std::size_t width) {
    // Decoding to code points makes width count characters rather than UTF-8 bytes, so an accented
    // letter is never split; a text already within width comes back whole.
    const std::u32string chars = utf8::decode(s);
    return utf8::encode(std::u32string_view(chars).substr(0, width));
}

// Keeps the three tables open for as long as the writer lives: members open in declaration order
// (DISPINEX, PARTDISP, CERTDISP) and close in reverse.
class RegisterWriter {
public:
    explicit RegisterWriter(Context& ctx)
        : ctx_(ctx),
          entries_(ctx.sink, "DISPINEX",
                   {"CODIGO",       "NUMDISP",    "MODALIDADE", "TIPO_FUNDAM", "NUM_FUNDAM",
                    "NUM_COMISSAO", "DT_INICIO",  "OBJETO",     "BALSE_LEGAL", "VALOR",
                    "DT_PUBL",      "VEIC_PUBL",  "NUMCONV",    "CPF_RESP",    "NOME_RESP",
                    "CARGO_RESP",   "DESCR_RESP", "CANCELADO",  "MOT_CANC",    "DT_PUBL_CANC",
                    "DT_RETIF",     "EMPRESA"}),
          items_(ctx.sink, "PARTDISP",
                 {"CODIGO", "ITEM", "CODIF", "CADPRO", "QUANT", "VALOR_TOTAL"}),
          certificates_(ctx.sink, "CERTDISP",
                        {"CODIGO", "CODIF", "NCERT", "TIPO", "DT_CERT", "DT_VALI", "ESPECIF"}) {}

    void write(const Entry& e);

private:
    Context& ctx_;
    TableWriter entries_, items_, certificates_;
    // Last CODIGO handed out; the first entry gets 1, and the fixed and random entries share one
    // sequence.
    int codigo_ = 0;
};

void RegisterWriter::write(const Entry& e) {
    const int codigo = ++codigo_;
    const int y = e.started.year;
    const std::string basis = lists::legalBasis(e.legalBasis);
    const bool award = e.legalBasis >= 28 && e.legalBasis <= 31; // inexigibilidade
    // A second supplier joins 30% of the time; 0 marks its absence and is skipped below.
    const std::vector<int> suppliers = {e.supplier ? e.supplier : ctx_.pick(ctx_.suppliers),
                                        ctx_.chance(30) ? ctx_.pick(ctx_.suppliers) : 0};

    // items first: the entry's value is their total
    Int128 total = 0;
    int item = 0;
    for (int s : suppliers) {
        // Skips the absent second supplier, and a second one that drew the same code as the first,
        // which would otherwise repeat that supplier's items and certificates.
        if (s == 0 || (item > 0 && s == suppliers.front()))
            continue;
        const int lines = static_cast<int>(ctx_.between(1, 3));
        for (int l = 0; l < lines; ++l) {
            const std::int64_t qty = ctx_.between(1, 200);
            // Line value in cents is quantity times a unit price of 2.00 to 1500.00; e.g. 3 units
            // at 1250 cents give 3750, stored as 37.50.
            const std::int64_t cents = qty * ctx_.between(200, 150000);
            total += cents;
            items_.row(
                {std::int64_t{codigo}, std::int64_t{++item}, std::int64_t{s},
                 ctx_.products.empty() ? std::string("001.001.001") : ctx_.pick(ctx_.products),
                 Decimal{qty}, Decimal::fromScaled(cents, 2)});
        }
        // Each supplier gets 0 to 2 certificates, issued 1 to 60 days before the entry starts; 10%
        // have no validity date, the rest are valid for 180 days.
        for (int c = static_cast<int>(ctx_.between(0, 2)); c > 0; --c) {
            const Date issued = Date::fromSerial(e.started.serial() - ctx_.between(1, 60));
            const auto& kind = lists::kCertificateKinds[static_cast<std::size_t>(
                ctx_.between(0, lists::kCertificateKinds.size() - 1))];
            certificates_.row(
                {std::int64_t{codigo}, std::int64_t{s},
                 std::to_string(ctx_.between(10000, 9999999)) + "/" + std::to_string(issued.year),
                 std::string(kind), issued,
                 ctx_.chance(10) ? Value{Null{}} : Value{Date::fromSerial(issued.serial() + 180)},
                 ctx_.optText(std::string("CERTIDÃO ") + (kind + 5), 255)});
        }
    }
    // Publication falls 0 to 5 days after the start; the cancellation and rectification dates
    // below count from it.
    const Date published = Date::fromSerial(e.started.serial() + ctx_.between(0, 5));
    const Value cpf = e.responsibleCpf.index() != 0 || !e.useDefaults
                          ? e.responsibleCpf
                          : Value{makeCpf(ctx_.rng, ctx_.chance(70))};
    // About 40% of objects get a second line joined by CR LF, so the stored text keeps a Windows
    // line break.
    const std::string object = std::string(lists::kPurchaseObjects[static_cast<std::size_t>(
                                   ctx_.between(0, lists::kPurchaseObjects.size() - 1))]) +
                               (ctx_.chance(40) ? "\r\nEM CARÁTER EMERGENCIAL." : "");
    // The entry goes after its items and certificates because VALOR is their total, so a sink sees
    // the PARTDISP and CERTDISP rows of a code before its DISPINEX row. Bases 28 to 31 give
    // MODALIDADE 06, all others 05. NUMDISP is the code and two-digit year, e.g. 7 in 2024 gives
    // 0007/24.
    entries_.row(
        {std::int64_t{codigo},
         zeroPad(codigo, 4) + "/" + zeroPad(y % 100, 2),
         std::string(award ? "06" : "05"),
         std::string(lists::kFoundationKinds[static_cast<std::size_t>(e.foundation)]),
         ctx_.optText(zeroPad(ctx_.between(1, 999), 3) + "/" + std::to_string(y), 12),
         ctx_.optText("PORT " + zeroPad(ctx_.between(1, 99), 2) + "/" + std::to_string(y), 12),
         e.started,
         ctx_.text(object, 255),
         cut(basis, 35),
         Decimal::fromScaled(total, 2),
         published,
         ctx_.optText(lists::kPublicationVehicles[static_cast<std::size_t>(codigo) % 2], 120),
         e.agreement,
         cpf,
         ctx_.optText(personName(ctx_.rng), 100),
         ctx_.optText("SECRETÁRIO MUNICIPAL DE ADMINISTRAÇÃO", 120),
         ctx_.optText("ADMINISTRADOR", 120),
         std::string(e.cancelled ? "S" : "N"),
         e.cancelled
             ? ctx_.optText("PROPOSTA DESISTIDA PELO FORNECEDOR;\r\nNOVO PROCESSO ABERTO.", 255)
             : Value{Null{}},
         e.cancelled ? Value{Date::fromSerial(published.serial() + 10)} : Value{Null{}},
         Date::fromSerial(published.serial() + ctx_.between(0, 3)),
         std::int64_t{e.entity}});
}

} // namespace

void generateWaiverRegister(Context& ctx) {
    const int m = ctx.options.lockMonth;
    RegisterWriter w(ctx);
    // The council is entity 2 when there are at least two entities; otherwise entity 1 stands in
    // for it.
    const int council = ctx.sizes.entities >= 2 ? 2 : 1;
    // the lock month: codes of the legal-basis table, an unmapped one, the tabbed item, and
    // the documents the file checks
    std::vector<Entry> fixed(9);
    fixed[0].legalBasis = 2; // written "24II"
    fixed[1].legalBasis = 15;
    fixed[2].legalBasis = 27; // no basis in the court's table
    fixed[3].legalBasis = 32; // stored whole, tabs included
    fixed[4].legalBasis = 29;
    fixed[4].supplier = supplierWith(ctx, Supplier::Document::Empty);
    fixed[4].responsibleCpf = std::string("   ");
    fixed[4].useDefaults = false;
    fixed[5].legalBasis = 42;
    fixed[5].foundation = 5; // "09 - OUTROS"
    fixed[5].supplier = supplierWith(ctx, Supplier::Document::Invalid);
    fixed[5].responsibleCpf = std::string("123.456.789-00");
    fixed[6].legalBasis = 1;
    fixed[6].cancelled = true;
    fixed[6].supplier = supplierWith(ctx, Supplier::Document::Cnpj);
    fixed[6].responsibleCpf = std::string("111.444.777-00"); // a wrong check digit
    fixed[7].legalBasis = 24;
    fixed[7].entity = council;
    fixed[8].legalBasis = 30;
    fixed[8].agreement = std::int64_t{9999}; // not in CADCONV
    for (std::size_t k = 0; k < fixed.size(); ++k) {
        // The cases fall on days 3, 5, … 19 of the lock month. A foundation left at 0 becomes k
        // mod 5, so fixed[5] is the only case that keeps its own.
        fixed[k].started = ctx.date(m, static_cast<int>(3 + 2 * k));
        fixed[k].foundation = fixed[k].foundation ? fixed[k].foundation : static_cast<int>(k % 5);
        // The second case takes the first generated agreement when any exist, against fixed[8]'s
        // 9999.
        if (k == 1 && !ctx.agreements.empty())
            fixed[k].agreement = std::int64_t{ctx.agreements.front().convenio};
        // The fixed cases are written before any random one, so they always take codes 1 to 9.
        w.write(fixed[k]);
    }
    for (int k = 0; k < ctx.sizes.waivers; ++k) {
        Entry e;
        // 60% of random waivers go to the council; the rest go to an entity drawn from
        // ctx.entities, which may again be the council.
        e.entity = ctx.chance(60) ? council : ctx.pick(ctx.entities).code;
        const bool award = ctx.chance(30);
        // 30% get inexigibilidade bases 28 to 31; of the rest, 70% use basis 1 or 2 and the others
        // 3 to 24.
        e.legalBasis =
            award ? static_cast<int>(ctx.between(28, 31))
                  : static_cast<int>(ctx.chance(70) ? ctx.between(1, 2) : ctx.between(3, 24));
        e.started = ctx.randomDateInYear();
        e.foundation = static_cast<int>(ctx.between(0, lists::kFoundationKinds.size() - 1));
        e.cancelled = ctx.chance(5);
        if (!ctx.agreements.empty() && ctx.chance(15))
            e.agreement = std::int64_t{ctx.pick(ctx.agreements).convenio};
        w.write(e);
    }
}

} // namespace tcerj::demo

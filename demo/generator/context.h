// State shared by the areas of the generator: options, random stream, text helpers and the
// registries one area fills and later areas draw from (entities, units, allocations ...).
#pragma once

#include "demo/generator/options.h"
#include "demo/generator/prng.h"
#include "demo/generator/row_sink.h"
#include "demo/generator/sizes.h"
#include "demo/generator/value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tcerj::demo {

struct Entity {
    int code = 0;
    std::string name;
    int courtCode = 0; // CODAUDESP
};

struct BudgetUnit {
    int entity = 0;
    std::string poder, orgao, unidade, codlo;
};

struct Allocation { // DESDIS
    int ficha = 0;
    int entity = 0;
    std::string codlo, catec, source, programa, projativ, balco;
    bool extra = false;
    bool carriedOver = false; // restos a pagar line (BALCO 3211...)
    bool processed = false;   // RPROC
    Decimal available;        // allocation plus alterations less commitments so far
};

struct RevenueLine { // RECDIS
    int ficha = 0;
    int entity = 0;
    std::string codre;
    std::string balco; // ledger account credited by the collection
    bool deduction = false;
    bool extra = false;
    Decimal forecast;
};

struct PriorCheque { // issued in December of the previous year
    Date issued;
    std::string cheque;
    Decimal value;
    bool presented = true; // matched on the statement in January
};

struct BankAccount { // DESCON
    std::string conta;
    int entity = 0;
    std::string balcoTce;
    std::string source;
    Decimal openingStatement; // bank statement balance on 1 January
    std::vector<PriorCheque> priorCheques;
};

struct Supplier { // DESFOR
    enum class Document { Cpf, Cnpj, Invalid, Empty, Missing };
    int codif = 0;
    std::string name;
    Document document = Document::Cnpj;
    bool certified = false; // has DESFORCRC rows
};

struct CostCentre { // CENTROCUSTO
    int code = 0;
    int entity = 0; // 0: no entity (NULL)
    std::string destino;
};

struct Contract {
    std::string code;
    int entity = 0; // 0: no entity (NULL)
    int supplier = 0;
    std::string proclic;
};

struct Procurement {
    int numlic = 0;
    int entity = 0;
    std::string proclic;
    bool waiver = false; // DIS1 / INE9
};

struct Agreement { // CADCONV
    int convenio = 0;
    int entity = 0; // 0: no entity (NULL)
    std::string vingrupo, vincodigo;
};

struct Context {
    Context(const GeneratorOptions& options, RowSink& sink);

    GeneratorOptions options;
    Sizes sizes;
    RowSink& sink;
    Prng rng;

    std::vector<Entity> entities;
    std::vector<BudgetUnit> units;
    std::vector<std::string> programmes;   // TABPROGRAMA.PROGRAMA
    std::vector<std::string> actions;      // TABPROJATIV.PROJATIV
    std::vector<std::string> sources;      // FONCODIGO.FONCODIGO
    std::vector<std::string> expenseItems; // TABCATEC.CATEC
    std::vector<Allocation> allocations;
    std::vector<RevenueLine> revenueLines;
    std::vector<BankAccount> bankAccounts;
    std::vector<int> suppliers;            // DESFOR.CODIF
    std::vector<Supplier> supplierDetails; // same order as suppliers
    std::vector<std::string> products;     // CADEST.CADPRO
    std::vector<CostCentre> costCentres;
    std::vector<Contract> contracts;        // the ones commitments may point at
    std::vector<Procurement> procurements;  // CADLIC
    std::vector<std::string> formerNumbers; // CADLICITACAO.PROCLIC missing from CADLIC
    std::vector<Agreement> agreements;
    std::vector<std::string> analyticBankAccounts; // CONPLA_TCE.BALCO of bank accounts
    // A unit of entity 1 with no budget line, named only as the earlier unit of a carried-over
    // commitment; empty when the scale has none.
    std::string carriedOverOnlyUnit;
    // An entity whose code has three digits, keeping only a few revenue budget lines; 0 when
    // the scale has none.
    int threeDigitEntity = 0;

    int year() const { return options.year; }
    bool hostile() const { return options.hostile; }

    // Random draws on the main stream.
    std::int64_t between(std::int64_t lo, std::int64_t hi) { return rng.between(lo, hi); }
    bool chance(int percent) { return rng.chance(percent); }
    template <class T> const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(
            between(0, static_cast<std::int64_t>(items.size()) - 1))];
    }

    // Amount in cents between lo and hi reais.
    Decimal money(std::int64_t loReais, std::int64_t hiReais);
    static Decimal cents(std::int64_t cents);

    Date date(int month, int day) const;
    Date randomDateInMonth(int month);
    Date randomDateInYear();

    // Descriptive text, made hostile (quotes, CR/LF, characters outside Windows-1252, full
    // column width) now and then when the option asks for it. width counts characters.
    std::string text(const std::string& normal, int width);
    // As text(), but NULL now and then in hostile mode (nullable columns only).
    Value optText(const std::string& normal, int width);
};

// A person's or company's document with valid check digits.
std::string makeCpf(Prng& rng, bool punctuated);
std::string makeCnpj(Prng& rng, bool punctuated);

} // namespace tcerj::demo

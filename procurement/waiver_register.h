// The register of waivers and non-competitive awards (DISPINEX) kept by entities without the
// purchasing module, with the items bought from each supplier (PARTDISP) and the suppliers'
// certificates (CERTDISP): what the "Dispensas / Inexigibilidades" window and
// `tcerj dispensa` do below the screen. Listing, opening an entry whole, the checks in the
// window's order (each naming the field to focus), the searches of its lookups (bound
// values), and saving or deleting an entry with its rows in one transaction.
//
// Saving: a new entry's number (CODIGO) is taken inside the save's transaction as the highest
// plus one, and taken again when another workstation committed the same number first (the
// table's primary key refuses the second), so two workstations never share a number. A stored
// row is changed or deleted only while it still holds every value it had when read: a row
// another workstation changed is not overwritten, and the save fails whole.
//
// Deleting: the entry's items, certificates and the entry go in one transaction that is
// rolled back at once when any statement fails, so nothing is left half deleted.
#pragma once

#include "common/date.h"
#include "common/decimal.h"
#include "common/error_translation.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj::db {
class Connection;
}

namespace tcerj::procurement {

struct WaiverItem {
    std::optional<std::int64_t> item;
    std::optional<std::int64_t> codif;
    std::string cadpro; // 999.999.999, stored with its dots
    std::optional<Decimal> quant;
    std::optional<Decimal> valorTotal;

    friend bool operator==(const WaiverItem&, const WaiverItem&) = default;
};

struct WaiverCertificate {
    std::optional<std::int64_t> codif;
    std::string ncert;
    std::string tipo; // one of certificateKinds()
    std::optional<Date> dtCert;
    std::optional<Date> dtVali;
    std::string especif;

    friend bool operator==(const WaiverCertificate&, const WaiverCertificate&) = default;
};

// Texts as stored: the list columns hold the stored forms of waiver_lists.h.
struct WaiverEntry {
    std::int64_t codigo = 0; // 0 until saved
    std::string numdisp;     // "9999/99" as typed, with the slash
    std::string modalidade;
    std::string tipoFundam;
    std::string numFundam; // carried with the row, never shown
    std::string numComissao;
    std::optional<Date> dtInicio;
    std::string objeto;
    std::string balseLegal;
    std::optional<Decimal> valor;
    std::optional<Date> dtPubl;
    std::string veicPubl;
    std::optional<std::int64_t> numconv;
    std::string cpfResp;
    std::string nomeResp;
    std::string cargoResp;
    std::string descrResp;
    std::string cancelado = "N"; // "S" or "N"
    std::string motCanc;
    std::optional<Date> dtPublCanc;
    std::optional<Date> dtRetif;
    std::optional<std::int64_t> empresa;

    std::vector<WaiverItem> items;
    std::vector<WaiverCertificate> certificates;

    // The entry's own columns (not its rows) are the same.
    bool sameColumns(const WaiverEntry& other) const;
};

// A line of the list of entries.
struct WaiverSummary {
    std::int64_t codigo = 0;
    std::string numdisp;
    std::string modalidade;
    std::string objeto;
    std::optional<Decimal> valor;
    std::optional<Date> dtInicio;
    std::optional<std::int64_t> empresa;
    std::size_t suppliers = 0; // distinct suppliers of its items
};

// The fields a check can point at, in the window's order; the grids' rows last.
enum class WaiverField {
    Number,
    Modality,
    Foundation,
    LegalBasis,
    Object,
    Value,
    StartDate,
    Items,
    Certificates,
};

struct WaiverProblem {
    WaiverField field;
    std::string message;
    std::size_t row = 0; // for the grids: the row
    std::string column;  // for the grids: the column
};

// The first failing check: the entry's fields in the window's order, then each item and each
// certificate without one of its required columns.
std::optional<WaiverProblem> checkEntry(const WaiverEntry& entry);

// What a save or a delete did. `message` is what the window shows; `failures` says why.
struct WaiverOutcome {
    bool ok = false;
    UserMessage message;
    std::vector<std::string> failures;
    std::optional<WaiverProblem> problem; // a failing check: nothing was written
    std::int64_t codigo = 0;              // the entry's number after a save

    // The message, then each failure on its own line.
    std::string fullText() const;
};

struct EntityChoice {
    std::int64_t empresa = 0;
    std::string nome;
};
struct SupplierRow {
    std::int64_t codif = 0;
    std::string nome;
    std::string insmf;
};
struct ProductRow {
    std::string cadpro;
    std::string disc1;
    std::string unid1;
};
struct AgreementRow {
    std::int64_t convenio = 0;
    std::string nome;
    std::string numconv;
};

class WaiverRegister {
public:
    explicit WaiverRegister(db::Connection& connection);

    // Every entry by number; optionally of one entity and of one month of DT_INICIO.
    std::vector<WaiverSummary> list(std::optional<std::int64_t> entity = {},
                                    std::optional<int> month = {});
    // The entry with its items and certificates, or nothing when it is not there.
    std::optional<WaiverEntry> open(std::int64_t codigo);
    // TABEMPRESA by name.
    std::vector<EntityChoice> entities();

    // The lookups. A search (any case) is looked for anywhere in the columns the window names.
    std::vector<SupplierRow> suppliers(std::string_view search = {});
    std::vector<ProductRow> products(std::string_view search = {});
    std::vector<AgreementRow> agreements(std::string_view search = {});
    // Whether "Convênio" names an agreement of CADCONV; a blank text is no question.
    bool agreementExists(std::string_view typed);

    // Saves a new entry (loaded empty) or the changes to `loaded`, whole or not at all.
    WaiverOutcome save(const std::optional<WaiverEntry>& loaded, const WaiverEntry& edited);
    WaiverOutcome remove(std::int64_t codigo);

private:
    db::Connection& connection_;
};

} // namespace tcerj::procurement

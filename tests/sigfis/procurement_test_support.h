// Rows of the purchasing module for the procurement files' tests: suppliers, cost centres,
// procurements with their items, quotes, lots, participants, publications and certificates.
#pragma once

#include "budget_test_support.h"
#include "fixture_rows.h"

namespace tcerj::test::procurement {

// Entity and destination may be NULL, as for a cost centre that has no entity.
inline void addCostCentre(SigfisFixture& fx, int code, db::Param entity, db::Param destination) {
    fx.db().execute("INSERT INTO CENTROCUSTO (CODCCUSTO, EMPRESA, DESTINO) VALUES (?, ?, ?)",
                    {code, entity, destination});
}

// Description and unit may be NULL. The code goes to CADPRO, which the quotes and waiver items
// refer to.
inline void addProduct(SigfisFixture& fx, const char* code, db::Param description, db::Param unit) {
    fx.db().execute("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES (?, ?, ?)",
                    {code, description, unit});
}

// The defaults give an entity-1 PP01 procurement judged by unit price, with COMP 3. Callers name
// only the fields they vary with designated initializers, and any NULL left here goes to its
// column as it is.
struct Procurement {
    int numlic = 0;
    db::Param proclic = nullptr;
    db::Param modlic = "PP01";
    db::Param criterion = "Menor Preco Unitario"; // DISCR7
    db::Param closed = nullptr;                   // DTENC
    db::Param object = nullptr;                   // DISCR
    db::Param process = nullptr;                  // NUMPRO
    db::Param value = nullptr;
    db::Param approved = nullptr; // DTHOM
    db::Param notice = nullptr;   // DATAE (timestamp)
    db::Param held = nullptr;     // DTREAL
    db::Param comp = 3;
    db::Param awarded = nullptr; // DTADJ
    db::Param entity = 1;
    db::Param legalBasis = nullptr; // INCISO_TCE
};

// NROPUBL is always written NULL; every other column takes its Procurement field in order.
inline void addProcurement(SigfisFixture& fx, const Procurement& p) {
    fx.db().execute("INSERT INTO CADLIC (NUMLIC, PROCLIC, MODLIC, DISCR7, DTENC, NROPUBL, DISCR, "
                    "NUMPRO, VALOR, DTHOM, DATAE, DTREAL, COMP, DTADJ, EMPRESA, INCISO_TCE) "
                    "VALUES (?, ?, ?, ?, ?, NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {p.numlic, p.proclic, p.modlic, p.criterion, p.closed, p.object, p.process,
                     p.value, p.approved, p.notice, p.held, p.comp, p.awarded, p.entity,
                     p.legalBasis});
}

// One supplier's quote for one item (CADPRO), in session 1.
struct Quote {
    int numlic = 0;
    // Defaults to cost centre 10, which the tests register for entity 1 with destination D1.
    int centre = 10;
    // A plain pointer rather than a Param, so a quote always names a product.
    const char* product = "001";
    int codif = 1;
    int lot = 1; // ITEMP
    int item = 1;
    db::Param quantity = nullptr;
    db::Param won = nullptr; // SUBEM
    db::Param price = nullptr;
    // Optional allocation (FICHA) for the item.
    db::Param ficha = nullptr;
};

// The session is fixed at 1, the same session addLotTotal writes.
inline void addQuote(SigfisFixture& fx, const Quote& q) {
    fx.db().execute("INSERT INTO CADPRO (NUMLIC, CODCCUSTO, CADPRO, CODIF, FICHA, ULT_SESSAO, "
                    "ITEMP, ITEM, QUAN1, SUBEM, VAUN1) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)",
                    {q.numlic, q.centre, q.product, q.codif, q.ficha, q.lot, q.item, q.quantity,
                     q.won, q.price});
}

// The lot here is the integer ITEMP, the same value as Quote::lot.
inline void addLotTotal(SigfisFixture& fx, int numlic, int codif, int lot, db::Param total) {
    fx.db().execute("INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, VATOF) "
                    "VALUES (?, 1, ?, ?, ?)",
                    {numlic, codif, lot, total});
}

// The lot is text, given in the tests as eight digits such as 00000001.
inline void addLotName(SigfisFixture& fx, int numlic, const char* lot, db::Param name) {
    fx.db().execute("INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (?, ?, ?)",
                    {numlic, lot, name});
}

inline void addExecutionKind(SigfisFixture& fx, int numlic, db::Param kind) {
    fx.db().execute("INSERT INTO CADPROLIC (NUMLIC, TIPOEXECUCAO) VALUES (?, ?)", {numlic, kind});
}

inline void addParticipant(SigfisFixture& fx, int numlic, int codif, db::Param name,
                           db::Param status) {
    fx.db().execute("INSERT INTO PROLIC (NUMLIC, CODIF, NOME, STATUS) VALUES (?, ?, ?, ?)",
                    {numlic, codif, name, status});
}

// The vehicle goes into CODIF, so it is a supplier code; the date may be NULL.
inline void addPublication(SigfisFixture& fx, int numlic, db::Param date, int vehicle,
                           db::Param kind) {
    fx.db().execute("INSERT INTO PUBLICLIC (NUMLIC, DTPUB, CODIF, TIPOPUBL) VALUES (?, ?, ?, ?)",
                    {numlic, date, vehicle, kind});
}

// Every field except the supplier may be NULL.
inline void addCertificate(SigfisFixture& fx, int codif, db::Param kind, db::Param issued,
                           db::Param number, db::Param validUntil, db::Param description) {
    fx.db().execute("INSERT INTO DESFORCRC (CODIF, TIPOCERT_TCE, DATAEMICRC, DOCNUMCRC, DATAFIM, "
                    "DESCCERTIDAO) VALUES (?, ?, ?, ?, ?, ?)",
                    {codif, kind, issued, number, validUntil, description});
}

// Dates in the tests' reference month, March 2018.
inline Date march(int day) {
    return Date{2018, 3, day};
}

// The eight procurement files, in their calling order.
inline const std::vector<std::string>& procurementFiles() {
    // Built once, on the first call. The waiver file keeps its upper-case extension, and callers
    // compare against these exact names.
    static const std::vector<std::string> files = {"Licitaca.txt", "ConvLict.txt", "PubLic.txt",
                                                   "ItemLic.txt",  "PartLic.txt",  "CpartLic.txt",
                                                   "Cotacao.txt",  "Dispensa.TXT"};
    return files;
}

} // namespace tcerj::test::procurement

// The files the system offers but never fills: each is begun when chosen and dropped at
// once, so none remains in the month folder and its entry shows that nothing was found.
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

// Begins the entry's file, when chosen, and drops it.
template <const CatalogEntry& (*entryOf)()> void writeNeverFilled(WriterContext& frame) {
    // The template argument is the entry's own function. Each entry therefore gets a separate
    // writer that keeps no state and reads the file name from its entry at call time, after that
    // entry's static is built.
    writeEmptyFile(frame, entryOf().fileName);
}

} // namespace

const CatalogEntry& cargoEntry() {
    // The layout is nullptr because no record is ever written. The writer is this entry's own
    // instance of writeNeverFilled.
    static const CatalogEntry entry{"Cargo.txt", "01. Cadastro/Cargos  (Folha Pagto)",
                                    Listing::Payroll, nullptr, writeNeverFilled<cargoEntry>};
    return entry;
}

const CatalogEntry& docDiverEntry() {
    // Selectable entries and Payroll entries both take this writer, so the listing decides only
    // where the entry is offered.
    static const CatalogEntry entry{"DocDiver.txt",
                                    "22. Informes/exec. orçamentária/Empenhos/Pagamentos/Diversos",
                                    Listing::Selectable, nullptr, writeNeverFilled<docDiverEntry>};
    return entry;
}

const CatalogEntry& maoObraEntry() {
    static const CatalogEntry entry{"MaoObra.txt", "24. Informes/Mão de Obra", Listing::Payroll,
                                    nullptr, writeNeverFilled<maoObraEntry>};
    return entry;
}

const CatalogEntry& certContEntry() {
    // This entry and CertAditivo.txt share the "99." prefix of monthly contract reports.
    static const CatalogEntry entry{"CertCont.txt", "99. Informes Mensais/Contratos/Certidoes",
                                    Listing::Selectable, nullptr, writeNeverFilled<certContEntry>};
    return entry;
}

const CatalogEntry& certAditivoEntry() {
    static const CatalogEntry entry{
        "CertAditivo.txt", "99. Informes Mensais/Contratos/Certidões de Aditivo de Contrato",
        Listing::Selectable, nullptr, writeNeverFilled<certAditivoEntry>};
    return entry;
}

const CatalogEntry& divFundaEntry() {
    static const CatalogEntry entry{"DivFunda.txt", "26. Informes/Inscrição Dívida Fundada",
                                    Listing::Selectable, nullptr, writeNeverFilled<divFundaEntry>};
    return entry;
}

const CatalogEntry& movDividEntry() {
    static const CatalogEntry entry{"MovDivid.txt", "27. Informes/Movimentação Dívida Fundada",
                                    Listing::Selectable, nullptr, writeNeverFilled<movDividEntry>};
    return entry;
}

const CatalogEntry& bolsaEntry() {
    // Listed as Payroll, like the other personnel files here, while the same empty writer is used.
    static const CatalogEntry entry{"Bolsa.txt", "31. Informes/Bolsa-Estágio", Listing::Payroll,
                                    nullptr, writeNeverFilled<bolsaEntry>};
    return entry;
}

const CatalogEntry& concursoEntry() {
    static const CatalogEntry entry{"Concurso.txt", "32. Informes/Concursos", Listing::Payroll,
                                    nullptr, writeNeverFilled<concursoEntry>};
    return entry;
}

const CatalogEntry& areaEntry() {
    static const CatalogEntry entry{"Area.txt", "33. Informes/Concursos/Especialidades",
                                    Listing::Payroll, nullptr, writeNeverFilled<areaEntry>};
    return entry;
}

const CatalogEntry& resConcEntry() {
    static const CatalogEntry entry{"ResConc.txt",
                                    "34. Informes/Concursos/Especialidades/Resultados",
                                    Listing::Payroll, nullptr, writeNeverFilled<resConcEntry>};
    return entry;
}

// Like every entry in this file, it has no layout and its writer only creates and drops the file.
const CatalogEntry& pessoalEntry() {
    static const CatalogEntry entry{"Pessoal.txt", "35. Informes/Atos de Pessoal", Listing::Payroll,
                                    nullptr, writeNeverFilled<pessoalEntry>};
    return entry;
}

const CatalogEntry& benefPenEntry() {
    static const CatalogEntry entry{"BenefPen.txt", "36. Atos de Pessaol/Beneficiários Pensão",
                                    Listing::Payroll, nullptr, writeNeverFilled<benefPenEntry>};
    return entry;
}

const CatalogEntry& provApoEntry() {
    static const CatalogEntry entry{"ProvApo.txt", "37. Atos de Pessaol/Proventos Aposentadoria",
                                    Listing::Payroll, nullptr, writeNeverFilled<provApoEntry>};
    return entry;
}

const CatalogEntry& contratamdoEntry() {
    static const CatalogEntry entry{"Contratamdo.txt", "42. Informes/contratação de mão de obra",
                                    Listing::Selectable, nullptr,
                                    writeNeverFilled<contratamdoEntry>};
    return entry;
}

const CatalogEntry& termoparcEntry() {
    static const CatalogEntry entry{"Termoparc.txt", "44. Informes/Termo de Parceria",
                                    Listing::Selectable, nullptr, writeNeverFilled<termoparcEntry>};
    return entry;
}

const CatalogEntry& termoContEntry() {
    // This is the only entry here with Listing::Unlisted. Its writer is still set, so it works
    // whenever something calls it.
    static const CatalogEntry entry{"TermoCont.txt",
                                    "99. Informes Mensais/Contratos/Termo de Cessão de Direito",
                                    Listing::Unlisted, nullptr, writeNeverFilled<termoContEntry>};
    return entry;
}

const CatalogEntry& prorrogparcEntry() {
    // It has the same three members as every other entry: nullptr layout, an empty file and its
    // own writer instance.
    static const CatalogEntry entry{
        "Prorrogparc.txt", "45. Informes/Prorrogação de Termo de Parceria", Listing::Selectable,
        nullptr, writeNeverFilled<prorrogparcEntry>};
    return entry;
}

} // namespace tcerj::sigfis

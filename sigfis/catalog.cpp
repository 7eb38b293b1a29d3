/*
 * Builds the writer catalogue once, from the entry function each writer declares, and looks
 * entries up by file name in any case. Both the lookup and the title come from that single list.
 */
#include "sigfis/catalog.h"

#include "common/text_filters.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

// The vector keeps exactly the order of this list, 65 entries. A new writer's entry must be placed
// here at the point where it should run.
std::vector<CatalogEntry> buildCatalog() {
    // The payroll, works and cession files are never offered: their writers find them not
    // chosen, begin nothing and only advance the month's progress.
    return {
        cargoEntry(),      contaContEntry(),   programappaEntry(),  indProgEntry(),
        orgaoEntry(),      unidOrcaEntry(),    programaEntry(),     projAtvEntry(),
        espRecEntry(),     espDespEntry(),     fonteEntry(),        prevRecEntry(),
        dotacaoEntry(),    licitacaEntry(),    convLictEntry(),     pubLicEntry(),
        itemLicEntry(),    partLicEntry(),     cpartLicEntry(),     cotacaoEntry(),
        dispensaEntry(),   altOrcEntry(),      recLancEntry(),      aPrevRecEntry(),
        movContaEntry(),   conciliaEntry(),    empenhoEntry(),      estorEmpEntry(),
        liqEmpEntry(),     pagEmpEntry(),      retencaoEntry(),     notaFiscalEntry(),
        folhaPgtEntry(),   diariaEntry(),      docDiverEntry(),     bilheteEntry(),
        processoEntry(),   contratoEntry(),    maoObraEntry(),      adContEntry(),
        certContEntry(),   certAditivoEntry(), divFundaEntry(),     movDividEntry(),
        convenioEntry(),   partConvEntry(),    adConvEntry(),       bolsaEntry(),
        concursoEntry(),   areaEntry(),        resConcEntry(),      pessoalEntry(),
        benefPenEntry(),   provApoEntry(),     fiscalEntry(),       obraEntry(),
        obraFisEntry(),    obraMedEntry(),     obraContratoEntry(), contratamdoEntry(),
        regularizaEntry(), termoparcEntry(),   termoContEntry(),    prorrogparcEntry(),
        restosapEntry(),
    };
}

} // namespace

const std::vector<CatalogEntry>& writerCatalog() {
    // A function-local static: it is built on the first call, and that initialisation is
    // thread-safe. The vector lives to the end of the program, so pointers into it never dangle.
    static const std::vector<CatalogEntry> catalog = buildCatalog();
    return catalog;
}

// A linear scan that upper-cases the name asked for and every entry's name with upperAscii on each
// call. When two entries differ only in case, the first in catalogue order wins. The pointer
// returned points into the static catalogue.
const CatalogEntry* findCatalogEntry(std::string_view fileName) {
    const std::string upper = upperAscii(fileName);
    for (const auto& e : writerCatalog())
        if (upperAscii(e.fileName) == upper)
            return &e;
    return nullptr;
}

// The title is copied out of the entry's string_view; a name not found gives an empty string.
std::string fileTitle(std::string_view fileName) {
    const CatalogEntry* entry = findCatalogEntry(fileName);
    return entry == nullptr ? std::string() : std::string(entry->title);
}

} // namespace tcerj::sigfis

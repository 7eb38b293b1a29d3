#include "sigfis/catalog.h"

#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

std::vector<CatalogEntry> buildCatalog() {
    // clang-format off: one file a line, in calling order
    std::vector<CatalogEntry> entries{
        {"Cargo.txt", Listing::Payroll, {}},
        {"ContaCont.txt", Listing::Selectable, writeContaCont},
        {"Programappa.txt", Listing::Selectable, writeProgramappa},
        {"IndProg.txt", Listing::Selectable, writeIndProg},
        {"Orgao.txt", Listing::Selectable, writeOrgao},
        {"UnidOrca.txt", Listing::Selectable, writeUnidOrca},
        {"Programa.txt", Listing::Selectable, writePrograma},
        {"ProjAtv.txt", Listing::Selectable, writeProjAtv},
        {"EspRec.txt", Listing::Selectable, writeEspRec},
        {"EspDesp.txt", Listing::Selectable, writeEspDesp},
        {"Fonte.txt", Listing::Selectable, writeFonte},
        {"PrevRec.txt", Listing::Selectable, writePrevRec},
        {"Dotacao.txt", Listing::Selectable, writeDotacao},
        {"Licitaca.txt", Listing::Selectable, {}},
        {"ConvLict.txt", Listing::Selectable, {}},
        {"PubLic.txt", Listing::Selectable, {}},
        {"ItemLic.txt", Listing::Selectable, {}},
        {"PartLic.txt", Listing::Selectable, {}},
        {"CpartLic.txt", Listing::Selectable, {}},
        {"Cotacao.txt", Listing::Selectable, {}},
        {"Dispensa.TXT", Listing::Selectable, {}},
        {"AltOrc.txt", Listing::Selectable, writeAltOrc},
        {"RecLanc.txt", Listing::Selectable, writeRecLanc},
        {"APrevRec.txt", Listing::Selectable, writeAPrevRec},
        {"MovConta.txt", Listing::Selectable, writeMovConta},
        {"Concilia.txt", Listing::Selectable, writeConcilia},
        {"Empenho.txt", Listing::Selectable, {}},
        {"EstorEmp.txt", Listing::Selectable, {}},
        {"LiqEmp.txt", Listing::Selectable, {}},
        {"PagEmp.txt", Listing::Selectable, {}},
        {"Retencao.txt", Listing::Selectable, writeRetencao},
        {"NotaFiscal.txt", Listing::Selectable, {}},
        {"FolhaPgt.txt", Listing::Selectable, {}},
        {"Diaria.txt", Listing::Selectable, {}},
        {"DocDiver.txt", Listing::Selectable, {}},
        {"Bilhete.txt", Listing::Selectable, {}},
        {"Processo.txt", Listing::Selectable, {}},
        {"Contrato.txt", Listing::Selectable, {}},
        {"MaoObra.txt", Listing::Payroll, {}},
        {"AdCont.txt", Listing::Selectable, {}},
        {"CertCont.txt", Listing::Selectable, {}},
        {"CertAditivo.txt", Listing::Selectable, {}},
        {"DivFunda.txt", Listing::Selectable, {}},
        {"MovDivid.txt", Listing::Selectable, {}},
        {"Convenio.txt", Listing::Selectable, {}},
        {"PartConv.txt", Listing::Selectable, {}},
        {"AdConv.txt", Listing::Selectable, {}},
        {"Bolsa.txt", Listing::Payroll, {}},
        {"Concurso.txt", Listing::Payroll, {}},
        {"Area.txt", Listing::Payroll, {}},
        {"ResConc.txt", Listing::Payroll, {}},
        {"Pessoal.txt", Listing::Payroll, {}},
        {"BenefPen.txt", Listing::Payroll, {}},
        {"ProvApo.txt", Listing::Payroll, {}},
        {"Fiscal.txt", Listing::Selectable, {}},
        {"Obra.txt", Listing::Works, {}},
        {"ObraFis.txt", Listing::Works, {}},
        {"ObraMed.txt", Listing::Works, {}},
        {"ObraContrato.txt", Listing::Works, {}},
        {"Contratamdo.txt", Listing::Selectable, {}},
        {"Regulariza.txt", Listing::Selectable, writeRegulariza},
        {"Termoparc.txt", Listing::Selectable, {}},
        {"TermoCont.txt", Listing::Unlisted, {}},
        {"Prorrogparc.txt", Listing::Selectable, {}},
        {"Restosap.txt", Listing::Selectable, {}},
    };
    // clang-format on
    // Registered writers whose files are never offered: they begin nothing, and only
    // advance the month's progress as every unselected file does.
    for (auto& e : entries) {
        if (e.listing != Listing::Selectable) {
            const std::string name(e.fileName);
            e.write = [name](TdmGeral& frame) { writeEmptyFile(frame, name); };
        }
    }
    return entries;
}

} // namespace

const std::vector<CatalogEntry>& writerCatalog() {
    static const std::vector<CatalogEntry> catalog = buildCatalog();
    return catalog;
}

const CatalogEntry* findCatalogEntry(std::string_view fileName) {
    const std::string upper = UpperAscii(fileName);
    for (const auto& e : writerCatalog())
        if (UpperAscii(e.fileName) == upper)
            return &e;
    return nullptr;
}

} // namespace tcerj::sigfis

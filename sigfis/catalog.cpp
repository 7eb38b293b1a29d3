#include "sigfis/catalog.h"

#include "common/text_filters.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

std::vector<CatalogEntry> buildCatalog() {
    // clang-format off: one file a line, in calling order
    std::vector<CatalogEntry> entries{
        {"Cargo.txt", Listing::Payroll, writeCargo},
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
        {"Licitaca.txt", Listing::Selectable, writeLicitaca},
        {"ConvLict.txt", Listing::Selectable, writeConvLict},
        {"PubLic.txt", Listing::Selectable, writePubLic},
        {"ItemLic.txt", Listing::Selectable, writeItemLic},
        {"PartLic.txt", Listing::Selectable, writePartLic},
        {"CpartLic.txt", Listing::Selectable, writeCpartLic},
        {"Cotacao.txt", Listing::Selectable, writeCotacao},
        {"Dispensa.TXT", Listing::Selectable, writeDispensa},
        {"AltOrc.txt", Listing::Selectable, writeAltOrc},
        {"RecLanc.txt", Listing::Selectable, writeRecLanc},
        {"APrevRec.txt", Listing::Selectable, writeAPrevRec},
        {"MovConta.txt", Listing::Selectable, writeMovConta},
        {"Concilia.txt", Listing::Selectable, writeConcilia},
        {"Empenho.txt", Listing::Selectable, writeEmpenho},
        {"EstorEmp.txt", Listing::Selectable, writeEstorEmp},
        {"LiqEmp.txt", Listing::Selectable, writeLiqEmp},
        {"PagEmp.txt", Listing::Selectable, writePagEmp},
        {"Retencao.txt", Listing::Selectable, writeRetencao},
        {"NotaFiscal.txt", Listing::Selectable, writeNotaFiscal},
        {"FolhaPgt.txt", Listing::Selectable, writeFolhaPgt},
        {"Diaria.txt", Listing::Selectable, writeDiaria},
        {"DocDiver.txt", Listing::Selectable, writeDocDiver},
        {"Bilhete.txt", Listing::Selectable, writeBilhete},
        {"Processo.txt", Listing::Selectable, writeProcesso},
        {"Contrato.txt", Listing::Selectable, writeContrato},
        {"MaoObra.txt", Listing::Payroll, writeMaoObra},
        {"AdCont.txt", Listing::Selectable, writeAdCont},
        {"CertCont.txt", Listing::Selectable, writeCertCont},
        {"CertAditivo.txt", Listing::Selectable, writeCertAditivo},
        {"DivFunda.txt", Listing::Selectable, writeDivFunda},
        {"MovDivid.txt", Listing::Selectable, writeMovDivid},
        {"Convenio.txt", Listing::Selectable, writeConvenio},
        {"PartConv.txt", Listing::Selectable, writePartConv},
        {"AdConv.txt", Listing::Selectable, writeAdConv},
        {"Bolsa.txt", Listing::Payroll, writeBolsa},
        {"Concurso.txt", Listing::Payroll, writeConcurso},
        {"Area.txt", Listing::Payroll, writeArea},
        {"ResConc.txt", Listing::Payroll, writeResConc},
        {"Pessoal.txt", Listing::Payroll, writePessoal},
        {"BenefPen.txt", Listing::Payroll, writeBenefPen},
        {"ProvApo.txt", Listing::Payroll, writeProvApo},
        {"Fiscal.txt", Listing::Selectable, writeFiscal},
        {"Obra.txt", Listing::Works, writeObra},
        {"ObraFis.txt", Listing::Works, writeObraFis},
        {"ObraMed.txt", Listing::Works, writeObraMed},
        {"ObraContrato.txt", Listing::Works, writeObraContrato},
        {"Contratamdo.txt", Listing::Selectable, writeContratamdo},
        {"Regulariza.txt", Listing::Selectable, writeRegulariza},
        {"Termoparc.txt", Listing::Selectable, writeTermoparc},
        {"TermoCont.txt", Listing::Unlisted, writeTermoCont},
        {"Prorrogparc.txt", Listing::Selectable, writeProrrogparc},
        {"Restosap.txt", Listing::Selectable, writeRestosap},
    };
    // clang-format on
    // The payroll, works and cession files are never offered: their writers find them not
    // chosen, begin nothing and only advance the month's progress.
    return entries;
}

} // namespace

const std::vector<CatalogEntry>& writerCatalog() {
    static const std::vector<CatalogEntry> catalog = buildCatalog();
    return catalog;
}

const CatalogEntry* findCatalogEntry(std::string_view fileName) {
    const std::string upper = upperAscii(fileName);
    for (const auto& e : writerCatalog())
        if (upperAscii(e.fileName) == upper)
            return &e;
    return nullptr;
}

} // namespace tcerj::sigfis

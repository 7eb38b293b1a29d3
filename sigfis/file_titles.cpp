/*
 * Maps each SIGFIS file name to the title shown while it is written and in the file lists. The
 * titles are held in a fixed table searched by upper-cased name.
 */
#include "sigfis/file_titles.h"

#include "common/text_filters.h"

#include <array>
#include <utility>

namespace tcerj::sigfis {
namespace {

// The array holds 65 pairs of an upper-case file name and its title. Names must be entered in
// upper case: fileTitle upper-cases only the name asked for, so an entry in any other case would
// never be found. A title's leading number is only text. The same number recurs under several
// groups, and three files share 99, so nothing may sort or key on it. The size is fixed at 65: one
// more initialiser does not compile, and missing ones become empty pairs that can only yield an
// empty title.
constexpr std::array<std::pair<std::string_view, std::string_view>, 65> kTitles{{
    {"CARGO.TXT", "01. Cadastro/Cargos  (Folha Pagto)"},
    {"CONTACONT.TXT", "02. Cadastro/Plano de Contas"},
    {"PROGRAMAPPA.TXT", "01. PPA/Programa"},
    {"INDPROG.TXT", "02. PPA/Programa/Indicadores"},
    {"ORGAO.TXT", "01. Orçamento/Órgão"},
    {"UNIDORCA.TXT", "02. Orçamento/Unidade Orçamentária"},
    {"PROGRAMA.TXT", "03. Orçamento/Programa"},
    {"PROJATV.TXT", "04. Orçamento/Projeto-Atividade"},
    {"ESPREC.TXT", "05. Orçamento/Itens de Receita"},
    {"ESPDESP.TXT", "06. Orçamento/Itens de Despesa"},
    {"FONTE.TXT", "07. Orçamento/Fonte Recurso"},
    {"PREVREC.TXT", "08. Orçamento/Previsão Receita"},
    {"DOTACAO.TXT", "09. Orçamento/Dotação Orçamentária"},
    {"LICITACA.TXT", "01. Informes/Licitações"},
    {"CONVLICT.TXT", "02. Informes/Licitações/Convidados"},
    {"PUBLIC.TXT", "03. Informes/Licitações/Publicações"},
    {"ITEMLIC.TXT", "04. Informes/Licitações/Itens"},
    {"PARTLIC.TXT", "05. Informes/Licitações/Participantes"},
    {"CPARTLIC.TXT", "06. Informes/Licitações/Participantes/Certidões"},
    {"COTACAO.TXT", "07. Informes/Licitações/Cotações"},
    {"DISPENSA.TXT", "08. Informes/Dispensas-Inexigibilidades"},
    {"ALTORC.TXT", "09. Informes/exec. orçamentária/Alteração Orçamentária"},
    {"RECLANC.TXT", "10. Informes/exec. orçamentária/Receita Arrecadada"},
    {"APREVREC.TXT", "11. Informes/exec. orçamentária/Atualizar Prev. Receita"},
    {"MOVCONTA.TXT", "12. Informes/Movimento Contábil"},
    {"CONCILIA.TXT", "13. Informes/Conciliação Bancária"},
    {"EMPENHO.TXT", "14. Informes/exec. orçamentária/Empenhos"},
    {"ESTOREMP.TXT", "15. Informes/exec. orçamentária/Empenhos/Estornos"},
    {"LIQEMP.TXT", "16. Informes/exec. orçamentária/Empenhos/Liquidações"},
    {"PAGEMP.TXT", "17. Informes/exec. orçamentária/Empenhos/Pagamentos"},
    {"RETENCAO.TXT", "18. Informes/exec. orçamentária/Empenhos/Pagamentos/Retenções"},
    {"NOTAFISCAL.TXT", "19. Informes/exec. orçamentária/Empenhos/Pagamentos/Notas Fiscais"},
    {"FOLHAPGT.TXT", "20. Informes/exec. orçamentária/Empenhos/Pagamentos/Folhas Pagamento"},
    {"DIARIA.TXT", "21. Informes/exec. orçamentária/Empenhos/Pagamentos/Diárias"},
    {"DOCDIVER.TXT", "22. Informes/exec. orçamentária/Empenhos/Pagamentos/Diversos"},
    {"BILHETE.TXT", "47. Informes Mensais/Empenho/Pagamento"},
    {"PROCESSO.TXT", "48. Informes Mensais/Empenho/Pagamento/Processo Pagamento"},
    {"CONTRATO.TXT", "23. Informes/Contratos"},
    {"MAOOBRA.TXT", "24. Informes/Mão de Obra"},
    {"ADCONT.TXT", "25. Informes/Contratos/Aditivos"},
    {"DIVFUNDA.TXT", "26. Informes/Inscrição Dívida Fundada"},
    {"MOVDIVID.TXT", "27. Informes/Movimentação Dívida Fundada"},
    {"CONVENIO.TXT", "28. Informes/Convênios"},
    {"PARTCONV.TXT", "29. Informes/Convênios/Participantes"},
    {"ADCONV.TXT", "30. Informes/Convênios/Aditivos"},
    {"BOLSA.TXT", "31. Informes/Bolsa-Estágio"},
    {"CONCURSO.TXT", "32. Informes/Concursos"},
    {"AREA.TXT", "33. Informes/Concursos/Especialidades"},
    {"RESCONC.TXT", "34. Informes/Concursos/Especialidades/Resultados"},
    {"PESSOAL.TXT", "35. Informes/Atos de Pessoal"},
    {"BENEFPEN.TXT", "36. Atos de Pessaol/Beneficiários Pensão"},
    {"PROVAPO.TXT", "37. Atos de Pessaol/Proventos Aposentadoria"},
    {"FISCAL.TXT", "38. Informes/Fiscais de Obra"},
    {"OBRA.TXT", "39. Informes/Obras"},
    {"OBRAFIS.TXT", "40. Informes/Obras/Fiscais"},
    {"OBRAMED.TXT", "41. Informes/medição de obras"},
    {"OBRACONTRATO.TXT", "49. Informes/Mensais/Obra Contrato"},
    {"CONTRATAMDO.TXT", "42. Informes/contratação de mão de obra"},
    {"REGULARIZA.TXT", "43. Informes/regularização de conciliação bancária"},
    {"TERMOPARC.TXT", "44. Informes/Termo de Parceria"},
    {"TERMOCONT.TXT", "99. Informes Mensais/Contratos/Termo de Cessão de Direito"},
    {"PRORROGPARC.TXT", "45. Informes/Prorrogação de Termo de Parceria"},
    {"RESTOSAP.TXT", "46. Informes/Restos a Pagar/Pagamentos/Cancelamentos"},
    {"CERTCONT.TXT", "99. Informes Mensais/Contratos/Certidoes"},
    {"CERTADITIVO.TXT", "99. Informes Mensais/Contratos/Certidões de Aditivo de Contrato"},
}};

} // namespace

// The name is upper-cased with upperAscii and the table is scanned in order; the first pair whose
// name matches gives the title, copied into a new string. Example: "Contrato.txt" becomes
// "CONTRATO.TXT" and gives "23. Informes/Contratos". A name outside the table gives an empty
// string, the same as a title never set.
std::string fileTitle(std::string_view fileName) {
    const std::string upper = upperAscii(fileName);
    for (const auto& [name, title] : kTitles)
        if (name == upper)
            return std::string(title);
    return {};
}

} // namespace tcerj::sigfis

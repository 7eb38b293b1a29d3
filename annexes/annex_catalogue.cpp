/*
 * Holds the fixed row tables of the annex lists for deliberations 200/96 and 277/17 and answers
 * lookups on them. Three small builders make each row from its two columns and its action, which
 * is a template to open, a computed report, or nothing. rows200 and rows277 assemble the lists,
 * and annexRows keeps each one in a function-local static, so every reference and pointer it hands
 * out stays valid for the whole run. annexRow, documentTemplateNames and describeAction all read
 * through annexRows, and isAnnexBuilt says which computed reports exist so far.
 */
#include "annexes/annex_catalogue.h"

#include <algorithm>

namespace tcerj::annexes {

namespace {

// A document row carries the template's file name and no computed annex. marksOpened starts false
// here; only the loop in rows200 turns it on.
AnnexRow document(const char* modelo, const char* descricao, const char* file) {
    AnnexRow row{modelo, descricao, RowAction::Document, file, std::nullopt, false};
    return row;
}

// A computed row leaves the document name empty. describeAction and needsSignatureCheck both rely
// on action being Computed.
AnnexRow computed(const char* modelo, const char* descricao, ComputedAnnex annex) {
    return AnnexRow{modelo, descricao, RowAction::Computed, {}, annex, false};
}

// A Nothing row has neither a file nor an annex, so describeAction reports it as only listed.
// Every 277/17 row except MODELO 25, 29 and 30 is built this way.
AnnexRow listed(const char* modelo, const char* descricao) {
    return AnnexRow{modelo, descricao, RowAction::Nothing, {}, std::nullopt, false};
}

// Builds the 29 rows of 200/96: MODELO 1 to 26, then ANEXO IX, Quadro and Quadro A. Of these, 16
// open a document and 13 are computed.
std::vector<AnnexRow> rows200() {
    using C = ComputedAnnex;
    std::vector<AnnexRow> rows = {
        document("MODELO 1", "Relação dos Responsáveis - *doc", "Modelo.01.doc"),
        computed("MODELO 2", "Demonstrativos dos Adiantamentos Concedidos", C::Model2),
        computed("MODELO 3", "Demonstrativos de Subvenções e Auxílios", C::Model3),
        // No "*doc" mark, and yet a document.
        document("MODELO 4", "Demonstrativos das Responsabilidades não Regularizadas",
                 "Modelo.04.doc"),
        computed("MODELO 5", "Relação de Restos a Pagar", C::Model5),
        computed("MODELO 6", "Conciliação Bancária", C::Model6),
        document("MODELO 7", "Termo de Verificação dos Valores Existentes na Tesouraria - *doc",
                 "Modelo.07.doc"),
        document("MODELO 8", "Relatório do Responsável pelo Setor Contábil - *doc",
                 "Modelo.08.doc"),
        document("MODELO 9", "Termo de Transferência de Responsabilidade - *doc", "Modelo.09.doc"),
        document("MODELO 10", "Termo de Entrega de Bens e Valores - *doc", "Modelo.10.doc"),
        computed("MODELO 11", "Bens Patrimoniais (Arrolamento das Existências)", C::Model11),
        computed("MODELO 12", "Bens Patrimoniais (Demonstrativo da Movimentação)", C::Model12),
        document("MODELO 13", "Termo de Conferência Anual - *doc", "Modelo.13.doc"),
        document("MODELO 14", "Pronunciamento do Diregente - *doc", "Modelo.14.doc"),
        document("MODELO 15", "Declaração do Responsável pelo Setor Contábil - *doc",
                 "Modelo.15.doc"),
        document("MODELO 16", "Termo de Transferência de Responsabilidade - *doc", "Modelo.16.doc"),
        computed("MODELO 17", "Bens Patrimoniais (Termo de Baixa Definitiva)", C::Model17),
        computed("MODELO 18", "Ficha Individual de Bens Patrimoniais - FBP", C::Model18),
        document("MODELO 19", "Termo de Entrega de Bens e Valores - *doc", "Modelo.19.doc"),
        computed("MODELO 20", "Bens em Almoxarifado (Arrolamento das Existências)", C::Model20),
        computed("MODELO 21", "Bens em Almoxarifado - Demonstrativo Mensal das Operações",
                 C::Model21),
        document("MODELO 22", "Bens em Almoxarifado - Termo de Verficação - *doc", "Modelo.22.doc"),
        document("MODELO 23", "Bens em Almoxarifado - Pronunciamento do Dirigente - *doc",
                 "Modelo.23.doc"),
        document("MODELO 24",
                 "Bens em Almoxarifado - Declaração do Responsável Pelo Setor Contábil - *doc",
                 "Modelo.24.doc"),
        document("MODELO 25",
                 "Bens em Almoxarifado - Termo de Transferência de Responsabilidade - *doc",
                 "Modelo.25.doc"),
        document("MODELO 26", "Bens em Almoxarifado - Termo de Entrega de Bens e Valores - *doc",
                 "Modelo.26.doc"),
        computed("ANEXO IX", "Relação de Pagamentos Realizados", C::AnexoIX),
        computed("Quadro", "Relação de Pagamentos Realizados da Educação", C::EducationTable),
        computed("Quadro A", "Consolidado", C::ConsolidatedA),
    };
    // The marks of the first 27 rows follow their use; the last two never change.
    for (std::size_t i = 0; i < rows.size() && i <= 26; ++i)
        rows[i].marksOpened = true;
    // The loop bound i <= 26 covers indices 0 to 26, that is MODELO 1 through ANEXO IX. Quadro and
    // Quadro A sit at indices 27 and 28 and keep marksOpened false.
    return rows;
}

// Builds the 51 rows of 277/17. Only MODELO 25, 29 and 30 are computed, no row opens a document,
// and no row sets marksOpened.
std::vector<AnnexRow> rows277() {
    // These descriptions are shared by several rows, so each is written once. The sub-tables of
    // MODELO 3, 33 and 35 print the same text as their model.
    const char* const kDocumentos = "RELAÇÃO DE DOCUMENTOS DA PRESTAÇÃO DE CONTAS ANUAL DE "
                                    "GESTÃO DA ADMINSTRAÇÃO MUNICIPAL";
    const char* const kColaboracao =
        "DEMONSTRATIVO INTEGRAL DAS RECEITAS E DESPESAS - AUXÍLIOS E SUBVENÇÕES CONCEDIDAS "
        "ATRAVÉS DE TERMO DE COLABORAÇÃO/FOMENTO";
    const char* const kConvenio =
        "DEMONSTRATIVO INTEGRAL DAS RECEITAS E DESPESAS - TERMO DE CONVÊNIO";
    return {
        listed("MODELO 1", "CADASTRO DO RESPONSÁVEL"),
        listed("MODELO 2", "QUADRO AUXILIAR DAS DISPONIBILIDADES FINANCEIRAS"),
        listed("MODELO 2 - QUADRO I", "DÉBITOS"),
        listed("MODELO 2 - QUADRO II", "CRÉDITOS"),
        listed("MODELO 3 A", kDocumentos),
        listed("MODELO 3 B", kDocumentos),
        listed("MODELO 3 C", kDocumentos),
        listed("MODELO 3 D", kDocumentos),
        listed("MODELO 3 E", kDocumentos),
        listed("MODELO 4", "DECLARAÇÃO DO RESPONSÁVEL PELO SETOR CONTÁBIL"),
        listed("MODELO 5", "DEMONSTRATIVO DO PAGAMENTO DA REMUNERAÇÃO DOS VEREADORES"),
        listed("MODELO 6", "DEMONSTRATIVO DO PAGAMENTO DE DIÁRIAS E DEMAIS VERBAS INDENIZATÓRIAS"),
        listed("MODELO 7", "DEMONSTRATIVO DAS RESPONSABILIDADES NÃO REGULARIZADAS"),
        listed("MODELO 8", "RELAÇÃO DAS UNIDADES GESTORAS CONTRIBUINTES DO RPPS"),
        listed("MODELO 9",
               "DEMONSTRATIVO DAS CONTRIBUIÇÕES (SERVIDORES E PATRONAL) DEVIDAS E EFETIVAMENTE "
               "REPASSADAS DOS SEGURADOS DO RPPS - POR UNIDADE GESTORA"),
        listed("MODELO 10",
               "DEMONSTRATIVO DAS CONTRIBUIÇÕES (SERVIDORES E PATRONAL) DEVIDAS E EFETIVAMENTE "
               "REPASSADAS DOS SEGURADOS DO RPPS - CONSOLIDADO (PODER EXECUTIVO E "
               "LEGISLATIVO)"),
        listed("MODELO 11",
               "DEMONSTRATIVO DAS CONTRIBUIÇÕES NÃO REPASSADAS (NÃO PAGAS) E NÃO INCLUÍDAS EM "
               "PARCELAMENTO DE DÉBITOS - POR UNIDADE GESTORA"),
        listed("MODELO 12", "DEMONSTRATIVO DO MONTANTE A RECEBER EM DECORRÊNCIA DE "
                            "FORMALIZAÇÃO DE TERMO DE PARCELAMENTO"),
        listed("MODELO 13",
               "DEMONSTRATIVO DAS TRANSFERÊNCIAS RECEBIDAS PARA COBERTURA DE DÉFICIT ATUARIAL"),
        listed("MODELO 14 ",
               "DEMONSTRATIVO DAS TRANSFERÊNCIAS RECEBIDAS PARA COBERTURA DE DÉFICIT FINANCEIRO"),
        listed("MODELO 15", "DEMONSTRATIVO DOS INVESTIMENTOS MANTIDOS PELO RPPS DE ACORDO COM "
                            "AS NORMAS DEFINIDAS PELA PORTARIA CMN Nº 3.992/2010"),
        listed("MODELO 16",
               "DEMONSTRATIVO DA BASE DE CÁLCULO PARA FINS DE TAXA DE ADMINISTRAÇÃO DO RPPS"),
        listed("MODELO 17", "DEMONSTRATIVO DO LIMITE DE DESPESAS ADMINISTRATIVAS DO RPPS"),
        listed("MODELO 18", "DEMONSTRATIVO DOS MONTANTES RECEBIDOS E PAGOS A TÍTULO DE "
                            "COMPENSAÇÃO FINANCEIRA DO RPPS"),
        listed("MODELO 19",
               "DEMONSTRATIVO DA EXECUÇÃO DA DESPESA POR GRUPO DE NATUREZA DA DESPESA E FUNÇÃO "
               "E SUBFUNÇÃO NAS PROPORÇÕES DEFINIDAS PELO CONTRATO DE RATEIO"),
        listed("MODELO 20", "RELAÇÃO DOS AUXÍLIOS, SUBVENÇÕES E CONTRIBUIÇÕES RECEBIDAS"),
        listed("MODELO 21", "CADASTRO DO RESPONSÁVEL"),
        listed("MODELO 22", "TERMO DE TRANSFERÊNCIA DE RESPONSABILIDADE - TESOURARIA"),
        listed("MODELO 23", "TERMO DE TRANSFERÊNCIA DE RESPONSABILIDADE - BENS PATRIMONIAIS"),
        listed("MODELO 24", "TERMO DE TRANSFERÊNCIA DE RESPONSABILIDADE - ALMOXARIFADO"),
        computed("MODELO 25", "CONCILIAÇÃO BANCÁRIA", ComputedAnnex::Model25),
        listed("MODELO 25 - QUADRO I", "DÉBITOS"),
        listed("MODELO 25 - QUADRO II", "CRÉDITOS"),
        listed("MODELO 26", "ARROLAMENTO DOS BENS MÓVEIS"),
        listed("MODELO 27", "ARROLAMENTO DOS BENS IMÓVEIS"),
        listed("MODELO 28", "DEMONSTRATIVO DE IMÓVEIS E INTANGÍVEIS NÃO INVENTARIADOS"),
        computed("MODELO 29", "DEMONSTRATIVO DA MOVIMENTAÇÃO DOS BENS PATRIMONIAIS NO EXERCÍCIO",
                 ComputedAnnex::Model29),
        computed("MODELO 30", "DEMONSTRATIVO DA MOVIMENTAÇÃO DOS BENS EM ALMOXARIFADO NO EXERCÍCIO",
                 ComputedAnnex::Model30),
        listed("MODELO 31", "TERMO DE BAIXA DEFINITIVA DE BENS PATRIMONIAIS"),
        listed("MODELO 32", "CADASTRO DO RESPONSÁVEL - AUXÍLIOS E SUBVENÇÕES CONCEDIDAS "
                            "ATRAVÉS DE TERMO DE COLABORAÇÃO/FOMENTO"),
        listed("MODELO 33", kColaboracao),
        listed("MODELO 33 - QUADRO I", kColaboracao),
        listed("MODELO 33 - QUADRO II", kColaboracao),
        listed("MODELO 33 - QUADRO III", kColaboracao),
        listed("MODELO 33 - QUADRO IV", kColaboracao),
        listed("MODELO 34", "CADASTRO DO RESPONSÁVEL - TERMO DE CONVÊNIO"),
        listed("MODELO 35", kConvenio),
        listed("MODELO 35 - QUADRO I", kConvenio),
        listed("MODELO 35 - QUADRO II", kConvenio),
        listed("MODELO 35 - QUADRO III", kConvenio),
        listed("MODELO 35 - QUADRO IV", kConvenio),
    };
}

} // namespace

// Any value other than D200_96 gives the 277/17 title.
std::string deliberationTitle(Deliberation deliberation) {
    return deliberation == Deliberation::D200_96 ? "Deliberação TCE-RJ Nº 200/96"
                                                 : "Deliberação TCE-RJ Nº 277/17";
}

// Both lists are built on the first call, whichever deliberation is asked for. Function-local
// statics are initialised exactly once, even when threads race, and they live until the program
// ends.
const std::vector<AnnexRow>& annexRows(Deliberation deliberation) {
    static const std::vector<AnnexRow> list200 = rows200();
    static const std::vector<AnnexRow> list277 = rows277();
    return deliberation == Deliberation::D200_96 ? list200 : list277;
}

// Position is a 0-based row index. A negative index, or one at or past the end such as 29 for
// 200/96, returns null, so callers must check before dereferencing.
const AnnexRow* annexRow(Deliberation deliberation, int position) {
    const auto& rows = annexRows(deliberation);
    if (position < 0 || static_cast<std::size_t>(position) >= rows.size())
        return nullptr;
    return &rows[static_cast<std::size_t>(position)];
}

// Only the two bank reconciliations, Model6 of 200/96 and Model25 of 277/17, return true. Every
// other computed row is described as not yet available.
bool isAnnexBuilt(ComputedAnnex annex) {
    return annex == ComputedAnnex::Model6 || annex == ComputedAnnex::Model25;
}

// Walks 200/96 and then 277/17, keeping the first appearance of each document name by a linear
// search over the names kept so far. Only 200/96 has document rows, so the result is its 16 file
// names in list order.
std::vector<std::string> documentTemplateNames() {
    std::vector<std::string> names;
    for (const auto deliberation : {Deliberation::D200_96, Deliberation::D277_17})
        for (const auto& row : annexRows(deliberation))
            if (row.action == RowAction::Document &&
                std::find(names.begin(), names.end(), row.document) == names.end())
                names.push_back(row.document);
    return names;
}

// A Computed row whose annex is unset counts as not built. Nothing, and any value outside the
// three cases, falls out of the switch to "só listado".
std::string describeAction(const AnnexRow& row) {
    switch (row.action) {
    case RowAction::Document:
        return "abre o documento " + row.document;
    case RowAction::Computed:
        return row.annex && isAnnexBuilt(*row.annex) ? "relatório calculado"
                                                     : "relatório calculado (ainda não disponível)";
    case RowAction::Nothing:
        break;
    }
    return "só listado";
}

} // namespace tcerj::annexes

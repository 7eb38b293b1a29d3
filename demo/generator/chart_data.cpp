/*
 * Builds the municipality's chart of accounts once, from two fixed tables of analytic accounts,
 * and serves it sorted by code. For each analytic account, the synthetic parents at the chart's
 * levels are added first unless an earlier account already created them. The analytic account is
 * then stored with its dotted court code and the court account it maps to. Accounts from the
 * second table are marked as added this year and carry the relationship flags. courtOnlyAccounts
 * lists the undetailed deposits account, which addParents never creates.
 */
#include "demo/generator/chart_data.h"

#include <map>

namespace tcerj::demo {

// A 9-digit code is split into five single digits and two pairs, so 123110000 gives
// 1.2.3.1.1.00.00. Any other length is returned unchanged.
std::string dottedCourtCode(const std::string& b) {
    if (b.size() != 9)
        return b;
    return std::string{b[0], '.', b[1], '.', b[2], '.', b[3], '.', b[4], '.'} + b.substr(5, 2) +
           "." + b.substr(7, 2);
}

namespace {

struct Analytic {
    const char* balco;
    const char* title;
    char nature;
};

// Each entry's nature, D or C, is also given to every parent that the entry creates.
const Analytic kAnalytic[] = {
    {account::kCash, "CAIXA", 'D'},
    {account::kBank, "BANCOS CONTA MOVIMENTO - DEMAIS CONTAS", 'D'},
    {account::kInvestment, "APLICAÇÕES FINANCEIRAS DE LIQUIDEZ IMEDIATA", 'D'},
    {account::kTemporary, "APLICAÇÕES TEMPORÁRIAS EM TÍTULOS E VALORES", 'D'},
    {account::kTaxReceivable, "CRÉDITOS TRIBUTÁRIOS A RECEBER", 'D'},
    {account::kStores, "MATERIAL DE CONSUMO EM ALMOXARIFADO", 'D'},
    {account::kMovables, "MÁQUINAS, APARELHOS, EQUIPAMENTOS E FERRAMENTAS", 'D'},
    {account::kComputers, "EQUIPAMENTOS DE PROCESSAMENTO DE DADOS", 'D'},
    {account::kBuildings, "EDIFÍCIOS", 'D'},
    {account::kPayroll, "SALÁRIOS, REMUNERAÇÕES E BENEFÍCIOS", 'C'},
    {account::kSuppliers, "FORNECEDORES E CONTAS A PAGAR NACIONAIS", 'C'},
    {account::kRetentionInss, "CONSIGNAÇÕES - RGPS", 'C'},
    {account::kRetentionIrrf, "CONSIGNAÇÕES - IMPOSTO DE RENDA RETIDO NA FONTE", 'C'},
    {account::kEquity, "SUPERÁVITS OU DÉFICITS DO EXERCÍCIO", 'C'},
    {account::kStaffCost, "VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL", 'D'},
    {account::kConsumption, "CONSUMO DE MATERIAL", 'D'},
    {account::kServices, "SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA", 'D'},
    {account::kTransfersOut, "TRANSFERÊNCIAS INTRAGOVERNAMENTAIS", 'D'},
    {account::kTaxRevenue, "IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA", 'C'},
    {account::kTransfersIn, "TRANSFERÊNCIAS DA UNIÃO", 'C'},
    {account::kRevenueForecast, "PREVISÃO INICIAL DA RECEITA BRUTA", 'D'},
    {account::kAllocationInitial, "DOTAÇÃO ORÇAMENTÁRIA INICIAL", 'D'},
    {account::kAllocationAdded, "CRÉDITO ADICIONAL SUPLEMENTAR", 'D'},
    {account::kRevenueToCollect, "RECEITA A REALIZAR", 'C'},
    {account::kRevenueCollected, "RECEITA REALIZADA", 'C'},
    {account::kCreditAvailable, "CRÉDITO DISPONÍVEL", 'C'},
    {account::kCommittedToLiquidate, "CRÉDITO EMPENHADO A LIQUIDAR", 'C'},
    {account::kLiquidatedToPay, "CRÉDITO EMPENHADO LIQUIDADO A PAGAR", 'C'},
    {account::kPaid, "CRÉDITO EMPENHADO LIQUIDADO PAGO", 'C'},
    {account::kCarriedUnprocessed, "RP NÃO PROCESSADOS A LIQUIDAR", 'C'},
    {account::kCarriedProcessed, "RP PROCESSADOS A PAGAR", 'C'},
};

// Groups the court's chart added this year, with the relationship cases the relationship
// form and `tcerj relacionamento` deal with.
struct NewAnalytic {
    const char* balco;
    const char* title;
    const char* stored;      // CODIGO_TCE as generated; "" leaves it NULL
    const char* court;       // the court account it belongs to
    bool dottedInCourtChart; // false: the court's chart does not have its dotted code
    bool relatedByHand;
};

// The court does not detail 1.1.3.5.1 (one analytic account, listed twice in its table) and
// the municipality has no group of its own at that level; it details 1.1.3.8.1 into two
// accounts, and the municipality's further two belong to one or the other.
constexpr const char* kUndetailedDeposits = "1.1.3.5.1.00.00";

// The two rows marked as related by hand are the ones whose stored code is empty or differs from
// their court account. The two deposits store no code and map to the undetailed level.
const NewAnalytic kNewAnalytic[] = {
    {account::kJudicialDeposits, "DEPÓSITOS JUDICIAIS", "", kUndetailedDeposits, false, false},
    {account::kAppealDeposits, "DEPÓSITOS RECURSAIS", "", kUndetailedDeposits, false, false},
    {account::kStaffAdvances, "ADIANTAMENTOS CONCEDIDOS A PESSOAL", "1.1.3.8.1.01.00",
     "1.1.3.8.1.01.00", true, false},
    {account::kPettyCash, "SUPRIMENTO DE FUNDOS", "1.1.3.8.1.02.00", "1.1.3.8.1.02.00", true,
     false},
    {account::kAllowanceAdvances, "ADIANTAMENTOS DE DIÁRIAS", "1.1.3.8.1.03.00", "1.1.3.8.1.02.00",
     false, true},
    {account::kBonusAdvances, "ADIANTAMENTO DE DÉCIMO TERCEIRO SALÁRIO", "", "1.1.3.8.1.01.00",
     false, true},
};

// Used only for a root code, meaning the class digit followed by eight zeros.
const std::map<char, const char*> kClassTitles = {
    {'1', "ATIVO"},
    {'2', "PASSIVO E PATRIMÔNIO LÍQUIDO"},
    {'3', "VARIAÇÃO PATRIMONIAL DIMINUTIVA"},
    {'4', "VARIAÇÃO PATRIMONIAL AUMENTATIVA"},
    {'5', "CONTROLES DA APROVAÇÃO DO PLANEJAMENTO E ORÇAMENTO"},
    {'6', "CONTROLES DA EXECUÇÃO DO PLANEJAMENTO E ORÇAMENTO"}};

// Parents of a 9-digit code at the chart's levels: 1, 2, 3, 4, 5 and 7 digits.
std::vector<std::string> parentsOf(const std::string& b) {
    std::vector<std::string> out;
    // For example, 111110100 yields 100000000, 110000000, 111000000, 111100000 and 111110000. The
    // 7-digit prefix rebuilds the code itself and is skipped.
    for (int keep : {1, 2, 3, 4, 5, 7}) {
        std::string p = b.substr(0, static_cast<std::size_t>(keep)) +
                        std::string(9 - static_cast<std::size_t>(keep), '0');
        if (p != b)
            out.push_back(p);
    }
    return out;
}

// The account's synthetic parents that are not there yet; the deposits have none at the
// court's undetailed level.
void addParents(std::map<std::string, ChartAccount>& all, const std::string& b,
                const std::string& title, char nature, bool addedThisYear) {
    for (const auto& p : parentsOf(b)) {
        // The first account to reach a parent fixes that parent's title, nature and addedThisYear;
        // later children leave it unchanged.
        if (all.count(p))
            continue;
        if (dottedCourtCode(p) == kUndetailedDeposits)
            continue;
        ChartAccount s;
        s.balco = p;
        const auto cls = kClassTitles.find(p[0]);
        // Any other parent is titled after the child that created it, cut to 40 characters, plus
        // the parent's first 5 digits.
        s.title = p.substr(1) == "00000000" && cls != kClassTitles.end()
                      ? cls->second
                      : title.substr(0, 40) + " (GRUPO " + p.substr(0, 5) + ")";
        s.analytic = false;
        s.nature = nature;
        s.courtCode = dottedCourtCode(p);
        s.courtAccount = s.courtCode;
        s.addedThisYear = addedThisYear;
        all[p] = s;
    }
}

std::vector<ChartAccount> build() {
    std::map<std::string, ChartAccount> all;
    for (const auto& a : kAnalytic) {
        const std::string b = a.balco;
        // kAnalytic runs first, so parents it shares with the new accounts stay marked as not
        // added this year.
        addParents(all, b, a.title, a.nature, false);
        ChartAccount acc;
        acc.balco = b;
        acc.title = a.title;
        acc.analytic = true;
        acc.nature = a.nature;
        acc.courtCode = dottedCourtCode(b);
        acc.courtAccount = acc.courtCode;
        // The computers account keeps its own courtAccount but stores a different, synthetic court
        // code. The IRRF retention and the temporary investment store an empty one.
        if (b == account::kComputers)
            acc.courtCode = dottedCourtCode("123110000"); // a synthetic court code
        if (b == account::kRetentionIrrf || b == account::kTemporary)
            acc.courtCode.clear();
        all[b] = acc;
    }
    for (const auto& a : kNewAnalytic) {
        const std::string b = a.balco;
        addParents(all, b, a.title, 'D', true);
        ChartAccount acc;
        acc.balco = b;
        acc.title = a.title;
        acc.analytic = true;
        acc.nature = 'D';
        acc.courtCode = a.stored;
        acc.courtAccount = a.court;
        acc.dottedInCourtChart = a.dottedInCourtChart;
        acc.addedThisYear = true;
        acc.relatedByHand = a.relatedByHand;
        // Assigning by code replaces any parent entry with the same code by the analytic account.
        all[b] = acc;
    }
    std::vector<ChartAccount> out;
    // Iterating the std::map yields the accounts in code order.
    for (auto& [code, acc] : all)
        out.push_back(acc);
    return out;
}

} // namespace

const std::vector<ChartAccount>& chartAccounts() {
    // Built on the first call and kept for the rest of the program; C++ runs this initialisation
    // only once, even with concurrent callers.
    static const std::vector<ChartAccount> accounts = build();
    return accounts;
}

std::vector<CourtOnlyAccount> courtOnlyAccounts() {
    return {{kUndetailedDeposits, "DEPÓSITOS RESTITUÍVEIS E VALORES VINCULADOS", 2}};
}

} // namespace tcerj::demo

/*
 * Reads the homologated DIS1 and INE9 procurements into PurchasingWaiver rows, filters them in
 * memory through PurchasingSearch::matches, and writes back only the chosen legal basis. list()
 * sorts what the query returns and derives each row's month from DATAE, so the month filter
 * compares two-digit texts. setLegalBasis() checks the basis against purchasingLegalBasisItems()
 * before any update, and reports a vanished row or a database error as UserMessages instead of
 * throwing. The modality and month lists are built once and shared by reference.
 */
#include "procurement/purchasing_waivers.h"

#include "common/text_filters.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/result_set.h"
#include "procurement/waiver_lists.h"

#include <algorithm>
#include <tuple>

namespace tcerj::procurement {
namespace {

// Only rows with COMP '3' and MODLIC DIS1 or INE9 pass the WHERE, so here the CASE yields only
// DISPENSA or INEXIGIBILIDADE and COMP always reads 'Homologada'. The year bound is the value in
// CADCLI's MEXER column.
constexpr const char* kListSql =
    "SELECT A.proclic, A.numlic, A.numpro, A.ano AS ANOLIC, A.DISCR, A.INCISO_TCE, "
    "CASE WHEN a.modlic = 'PP01' THEN 'PREGÃO PRESENCIAL' "
    "WHEN A.MODLIC = 'PE01' THEN 'PREGÃO ELETRÔNICO' "
    "WHEN A.MODLIC = 'CON4' THEN 'MAT / SERV - CONCORRENCIA' "
    "WHEN A.MODLIC = 'DI01' THEN 'DISPENSA' "
    "WHEN A.MODLIC = 'DIS1' THEN 'DISPENSA' "
    "WHEN A.MODLIC = 'CCO2' THEN 'MAT / SERV - CONVITE' "
    "WHEN A.MODLIC = 'TOM3' THEN 'MAT / SERV - TOMADA' "
    "WHEN A.MODLIC = 'DI02' THEN 'OBRA DISPENSA' "
    "WHEN A.MODLIC = 'CCO5' THEN 'OBRA CONVITE' "
    "WHEN A.MODLIC = 'TOM6' THEN 'OBRA TOMADA' "
    "WHEN A.MODLIC = 'CON7' THEN 'OBRA CONCORRENCIA' "
    "WHEN A.MODLIC = 'IN01' THEN 'INEXIGIBILIDADE' "
    "WHEN A.MODLIC = 'INE9' THEN 'INEXIGIBILIDADE' "
    "WHEN A.MODLIC = 'LEIL' THEN 'LEILÃO' "
    "END AS MODALIDADE, A.DATAE, A.EMPRESA, "
    "CASE WHEN A.COMP = 3 THEN 'Homologada' else 'Em Andamento' END AS \"COMP\" "
    "FROM CADLIC A "
    "WHERE COMP = '3' "
    "AND A.MODLIC IN ('DIS1','INE9') "
    "AND EXTRACT(YEAR FROM A.datae) <= (SELECT MEXER FROM CADCLI)";

// Pads to two digits: 3 gives "03" and 11 gives "11", the same form the month filter and
// monthChoices() use.
std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

} // namespace

bool PurchasingSearch::matches(const PurchasingWaiver& row) const {
    // The typed part of the mask: its trailing blanks are not part of the number.
    std::string number = licitacao;
    // Only the end is stripped, so "000123/__" becomes "000123/" and matches any PROCLIC that
    // starts with it.
    while (!number.empty() && (number.back() == ' ' || number.back() == '_'))
        number.pop_back();
    // A mask left with nothing but its separator ("      /" after the strip) does not filter.
    if (!number.empty() && number != "/" && trim(number) != "/" &&
        row.proclic.compare(0, number.size(), number) != 0)
        return false;
    if (!trim(modalidade).empty() && trim(row.modalidade) != trim(modalidade))
        return false;
    // row.mes is already two digits, so the search value must be "01".."12" to match.
    if (!trim(mes).empty() && row.mes != trim(mes))
        return false;
    const std::string process = trim(numeroModalidade);
    if (!process.empty()) {
        // A row without NUMPRO can never match a typed process number.
        if (!row.numpro)
            return false;
        // Compared as the number it is: "007" finds process 7; a text that is no number
        // finds nothing.
        if (digitsOnly(process) != process || process.size() > 18 ||
            std::stoll(process) != *row.numpro)
            return false;
    }
    return true;
}

// \x03, \x16 and \x18 are the control characters of Ctrl+C, Ctrl+V and Ctrl+X.
bool gridKeyAccepted(char32_t typed) {
    return (typed >= U'0' && typed <= U'9') || typed == U'\b' || typed == U'\r' ||
           typed == U'\x03' || typed == U'\x16' || typed == U'\x18';
}

const std::vector<std::string>& purchasingModalities() {
    // The empty first item is the "no filter" choice of the modality box.
    static const std::vector<std::string> items = {"", "DISPENSA", "INEXIGIBILIDADE"};
    return items;
}

const std::vector<MonthChoice>& monthChoices() {
    static const std::vector<MonthChoice> items = [] {
        const char* names[] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                               "Maio",     "Junho",     "Julho",    "Agosto",
                               "Setembro", "Outubro",   "Novembro", "Dezembro"};
        // The leading empty pair is the "no filter" choice, and month m gives text "03 - Março"
        // and value "03" for m = 3.
        std::vector<MonthChoice> out = {{"", ""}};
        for (int m = 1; m <= 12; ++m)
            out.push_back({twoDigits(m) + " - " + names[m - 1], twoDigits(m)});
        return out;
    }();
    return items;
}

PurchasingWaivers::PurchasingWaivers(db::Connection& connection) : connection_(connection) {}

// Rows come in query order; the sort below gives the grid its order.
std::vector<PurchasingWaiver> PurchasingWaivers::list() {
    auto rows = connection_.query(kListSql);
    std::vector<PurchasingWaiver> out;
    while (rows.next()) {
        PurchasingWaiver w;
        w.incisoTce = rows.text("INCISO_TCE").value_or("");
        w.proclic = rows.textTrimmed("PROCLIC").value_or("");
        w.numlic = rows.integer("NUMLIC").value_or(0);
        w.datae = rows.dateTime("DATAE");
        w.numpro = rows.integer("NUMPRO");
        w.anolic = rows.textTrimmed("ANOLIC").value_or("");
        w.modalidade = rows.textTrimmed("MODALIDADE").value_or("");
        w.comp = rows.textTrimmed("COMP").value_or("");
        w.empresa = rows.integer("EMPRESA");
        w.discr = rows.text("DISCR").value_or("");
        if (w.datae)
            w.mes = twoDigits(w.datae->date.month);
        out.push_back(std::move(w));
    }
    // std::optional orders an empty NUMPRO before every number, so rows without one come first
    // within their modality; stable_sort keeps the query's order among equal keys.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return std::tie(a.modalidade, a.numpro, a.anolic) <
               std::tie(b.modalidade, b.numpro, b.anolic);
    });
    return out;
}

BasisOutcome PurchasingWaivers::setLegalBasis(std::int64_t numlic, const std::string& basis) {
    BasisOutcome out;
    const auto& items = purchasingLegalBasisItems();
    // An empty basis skips the list check and is written as NULL below.
    if (!basis.empty() && std::find(items.begin(), items.end(), basis) == items.end()) {
        out.messages.push_back({"Atenção", "O Artigo/Inciso escolhido não é um dos itens da lista.",
                                MessageIcon::Warning});
        return out;
    }
    try {
        // The basis is cut to INCISO_TCE's 70 characters, counted as characters, not bytes.
        const auto changed = connection_.execute(
            "UPDATE CADLIC SET INCISO_TCE = ? WHERE NUMLIC = ?",
            {basis.empty() ? db::Param() : db::Param(cutToWidth(basis, kPurchasingBasisWidth)),
             numlic});
        // Zero rows changed means NUMLIC no longer exists; ok stays false.
        if (changed != 1) {
            out.messages.push_back({"Atenção",
                                    "A licitação " + std::to_string(numlic) +
                                        " não existe mais: foi excluída em outra estação de "
                                        "trabalho.",
                                    MessageIcon::Warning});
            return out;
        }
    } catch (const db::DbError& e) {
        // The driver's own message is preferred, with what() used when it is empty; the wording
        // shown to the user comes from translateError.
        out.dbMessage = e.dbMessage().empty() ? std::string(e.what()) : e.dbMessage();
        out.messages = translateError({ErrorKind::Other, out.dbMessage, false}).messages;
        return out;
    }
    out.ok = true;
    return out;
}

} // namespace tcerj::procurement

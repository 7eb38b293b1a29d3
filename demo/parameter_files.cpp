/*
 * Builds the court's TABDEF parameter tables as DataPackets from the generator's chart and code
 * lists, and saves them with saveDataPacketFile. Each table function stands alone;
 * writeParameterFiles calls five of them in turn, and the installation saves chartExchangeTable
 * separately. The tables carry planned gaps for the checks to find: omitted item codes, a revenue
 * item split into two detailed ones, a heading tree built from the leaves, and previous-year chart
 * rows numbered from 501.
 */
#include "demo/parameter_files.h"

#include "common/text_filters.h"
#include "demo/generator/chart_data.h"
#include "params/datapacket_io.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>

namespace tcerj::demo {

namespace {

// Left out of the item tables so the item checks of the generation report something.
const std::set<std::string> kMissingRevenueItems = {"11212500"};
const std::set<std::string> kMissingExpenseItems = {"33903300", "44905200"};
// A revenue item the court details further: the local budget uses the synthetic code.
const std::string kDetailedRevenueItem = "17240100";

// The court's headings by significant digits; deeper headings take their first item's name.
const std::map<std::string, std::string> kRevenueHeadings = {
    {"1", "RECEITAS CORRENTES"},
    {"9", "DEDUÇÕES DA RECEITA"},
    {"11", "RECEITA TRIBUTÁRIA"},
    {"13", "RECEITA PATRIMONIAL"},
    {"17", "TRANSFERÊNCIAS CORRENTES"},
    {"91", "DEDUÇÕES DAS RECEITAS CORRENTES"},
    {"111", "IMPOSTOS"},
    {"112", "TAXAS"},
    {"132", "RECEITAS DE VALORES MOBILIÁRIOS"},
    {"172", "TRANSFERÊNCIAS INTERGOVERNAMENTAIS"},
    {"911", "DEDUÇÕES DA RECEITA TRIBUTÁRIA"},
    {"917", "DEDUÇÕES DAS TRANSFERÊNCIAS CORRENTES"}};
const std::map<std::string, std::string> kExpenseHeadings = {
    {"3", "DESPESAS CORRENTES"},
    {"4", "DESPESAS DE CAPITAL"},
    {"31", "PESSOAL E ENCARGOS SOCIAIS"},
    {"33", "OUTRAS DESPESAS CORRENTES"},
    {"44", "INVESTIMENTOS"},
    {"3190", "APLICAÇÕES DIRETAS"},
    {"3350", "TRANSFERÊNCIAS A INSTITUIÇÕES PRIVADAS SEM FINS LUCRATIVOS"},
    {"3390", "APLICAÇÕES DIRETAS"},
    {"4490", "APLICAÇÕES DIRETAS"}};
// Digits kept by each heading level of the 8-digit item codes.
const std::initializer_list<std::size_t> kRevenueLevels = {1, 2, 3, 4, 6};
// Expense codes get headings at 1, 2 and 4 digits: 33903300 yields 30000000, 33000000 and
// 33900000.
const std::initializer_list<std::size_t> kExpenseLevels = {1, 2, 4};

// The previous year's rows number from here, so a lookup that ignores ANO shows up.
constexpr std::int64_t kPreviousYearFirstSeq = 501;

std::string eightDigits(const std::string& code) {
    // A code shorter than eight characters comes back whole, since substr stops at the end; a
    // longer one is cut to eight.
    return digitsOnly(code).substr(0, 8);
}

std::string yearText(int year) {
    return std::to_string(year);
}

struct ItemRow {
    std::string name;
    // True writes TIPO 1 (analytic); headings are stored with false and written as TIPO 0.
    bool analytic = true;
};

using ItemRows = std::map<std::string, ItemRow>; // by code, the file's order

// Headings of every item (also of the missing ones, as the court's table has them).
void addHeadings(ItemRows& rows, const std::map<std::string, std::string>& leaves,
                 std::initializer_list<std::size_t> levels,
                 const std::map<std::string, std::string>& headings) {
    // Each leaf contributes one parent per level: the prefix padded with zeros to eight digits.
    // For 11125000 and levels 1, 2, 3, 4, 6 that is 10000000, 11000000, 11100000, 11120000 and
    // 11125000; the last equals the leaf and is skipped. A prefix without a heading name takes the
    // leaf's name. emplace keeps the first row for a code, so a code already present as a leaf
    // stays analytic, and the lowest leaf code names a shared deeper heading.
    for (const auto& [code, name] : leaves) {
        for (const std::size_t keep : levels) {
            const std::string prefix = code.substr(0, keep);
            const std::string parent = prefix + std::string(8 - keep, '0');
            if (parent == code)
                continue;
            const auto heading = headings.find(prefix);
            rows.emplace(parent,
                         ItemRow{heading != headings.end() ? heading->second : name, false});
        }
    }
}

DataPacket itemPacket(int year, const ItemRows& rows) {
    DataPacket p({stringField("ANO", 4), stringField("CODIGO", 30), stringField("DESCRICAO", 255),
                  stringField("TIPO", 1)});
    // Rows come out in code order, since ItemRows is a std::map.
    for (const auto& [code, row] : rows) {
        const std::size_t r = p.appendRow();
        p.setValue(r, "ANO", tcerj::Value{yearText(year)});
        p.setValue(r, "CODIGO", tcerj::Value{code});
        p.setValue(r, "DESCRICAO", tcerj::Value{row.name});
        p.setValue(r, "TIPO", tcerj::Value{std::string(row.analytic ? "1" : "0")});
    }
    return p;
}

DataPacket chartPacket() {
    // FONCODIGO1, FONCODIGO2 and DESCRCONTA are set only by appendChartRow, for two accounts;
    // every other row leaves them unset.
    return DataPacket({stringField("ANO", 4), stringField("CODIGO", 30),
                       stringField("DESCRICAO", 255), integerField("SEQ"), integerField("ATRIB"),
                       stringField("FONCODIGO1", 5), stringField("FONCODIGO2", 5),
                       stringField("DESCRCONTA", 255), stringField("TIPO", 1),
                       booleanField("IMPOSTOS")});
}

// Kind of information of the code's class: 1 patrimonial, 2 budgetary, 3 control.
std::int64_t attributeOf(const std::string& balco) {
    const char c = balco.empty() ? '1' : balco[0];
    // First digits 1 to 4 give 1, 5 and 6 give 2, anything higher gives 3; an empty code counts as
    // class 1.
    return c <= '4' ? 1 : c <= '6' ? 2 : 3;
}

std::size_t appendCourtRow(DataPacket& p, int year, std::int64_t seq, const std::string& code,
                           const std::string& title, bool analytic) {
    const std::size_t r = p.appendRow();
    p.setValue(r, "ANO", tcerj::Value{yearText(year)});
    p.setValue(r, "CODIGO", tcerj::Value{code});
    p.setValue(r, "DESCRICAO", tcerj::Value{title});
    p.setValue(r, "SEQ", tcerj::Value{seq});
    // ATRIB comes from the digits of the dotted code, so only its first digit decides it.
    p.setValue(r, "ATRIB", tcerj::Value{attributeOf(digitsOnly(code))});
    p.setValue(r, "TIPO", tcerj::Value{std::string(analytic ? "1" : "0")});
    p.setValue(r, "IMPOSTOS", tcerj::Value{false});
    return r;
}

void appendChartRow(DataPacket& p, int year, std::int64_t seq, const ChartAccount& account,
                    bool analytic) {
    const std::size_t r =
        appendCourtRow(p, year, seq, dottedCourtCode(account.balco), account.title, analytic);
    bool taxes = false;
    // The current-account details the court asks for on a few codes, in the two shapes its
    // spreadsheet gives: a 4-digit source split in two, or a tax code's first two digits.
    if (account.balco == account::kBank) {
        p.setValue(r, "FONCODIGO1", tcerj::Value{std::string("10")});
        p.setValue(r, "FONCODIGO2", tcerj::Value{std::string("01")});
        p.setValue(r, "DESCRCONTA",
                   tcerj::Value{std::string("FONTE DE RECURSOS / DOMICÍLIO BANCÁRIO")});
    } else if (account.balco == account::kTaxReceivable) {
        p.setValue(r, "FONCODIGO2", tcerj::Value{std::string("11")});
        p.setValue(r, "DESCRCONTA", tcerj::Value{std::string("CÓDIGO DO TRIBUTO")});
        taxes = true;
    }
    p.setValue(r, "IMPOSTOS", tcerj::Value{taxes});
}

} // namespace

std::vector<std::string> parameterFileNames() {
    // The same five files, in the same order, that writeParameterFiles saves.
    return {tabdef_file::kChart, tabdef_file::kRevenueItems, tabdef_file::kExpenseItems,
            tabdef_file::kSources, tabdef_file::kStandardChart};
}

DataPacket courtChartTable(int year) {
    const auto& accounts = chartAccounts();
    // Codes the local analytic accounts are related to. One of them is synthetic this year;
    // in the previous year's rows the court still had it analytic.
    std::set<std::string> relatedByAnalytic;
    // Collects the court codes some local analytic account maps to. A previous-year row whose code
    // is among them is written analytic even when its local account is synthetic.
    for (const auto& a : accounts)
        if (a.analytic && !a.courtCode.empty())
            relatedByAnalytic.insert(a.courtCode);

    DataPacket p = chartPacket();
    std::int64_t seq = kPreviousYearFirstSeq;
    // The previous year holds only class 1 accounts not added this year, dated year - 1.
    for (const auto& a : accounts)
        if (a.balco[0] == '1' && !a.addedThisYear)
            appendChartRow(p, year - 1, seq++, a,
                           a.analytic || relatedByAnalytic.count(dottedCourtCode(a.balco)) > 0);
    // The groups added this year come after the older accounts, so these keep their numbers.
    seq = 1;
    // Two passes: older dotted accounts first, then those added this year. With 3 older and 2
    // added, the older take SEQ 1 to 3 and the added 4 and 5, the numbers the older ones would
    // have without the additions.
    for (const bool added : {false, true})
        for (const auto& a : accounts)
            if (a.addedThisYear == added && a.dottedInCourtChart)
                appendChartRow(p, year, seq++, a, a.analytic);
    // Accounts only the court has come next, with SEQ still counting; one with rows 2 is written
    // twice under the same code with successive SEQ values.
    for (const auto& court : courtOnlyAccounts())
        for (int copy = 0; copy < court.rows; ++copy)
            appendCourtRow(p, year, seq++, court.code, court.title, true);
    return p;
}

DataPacket revenueItemTable(int year) {
    std::map<std::string, std::string> leaves; // code -> name, first item wins
    // Court codes and local 9 codes feed one map, so when two items share an eight-digit code the
    // first item's name is kept.
    for (const auto& item : revenueItemCodes()) {
        if (!item.court.empty())
            leaves.emplace(eightDigits(item.court), item.name);
        // the court lists the deductions under their own 9 codes
        if (!item.local.empty() && item.local[0] == '9')
            leaves.emplace(eightDigits(item.local), item.name);
    }
    ItemRows rows;
    for (const auto& [code, name] : leaves) {
        // Omitted items get no row of their own but stay in leaves, so addHeadings still gives
        // them their headings.
        if (kMissingRevenueItems.count(code))
            continue;
        // 17240100 becomes a heading (TIPO 0) with two analytic children, 17240101 PRINCIPAL and
        // 17240102 COMPLEMENTAÇÃO, both built from the first seven digits.
        if (code == kDetailedRevenueItem) {
            rows.emplace(code, ItemRow{name, false});
            rows.emplace(code.substr(0, 7) + "1", ItemRow{name + " - PRINCIPAL", true});
            rows.emplace(code.substr(0, 7) + "2", ItemRow{name + " - COMPLEMENTAÇÃO", true});
            continue;
        }
        rows.emplace(code, ItemRow{name, true});
    }
    addHeadings(rows, leaves, kRevenueLevels, kRevenueHeadings);
    return itemPacket(year, rows);
}

DataPacket expenseItemTable(int year) {
    std::map<std::string, std::string> leaves;
    for (const auto& item : expenseItemCodes())
        if (!item.court.empty())
            leaves.emplace(eightDigits(item.court), item.name);
    ItemRows rows;
    for (const auto& [code, name] : leaves)
        if (!kMissingExpenseItems.count(code))
            rows.emplace(code, ItemRow{name, true});
    addHeadings(rows, leaves, kExpenseLevels, kExpenseHeadings);
    return itemPacket(year, rows);
}

DataPacket sourceTable(int year) {
    std::map<std::string, std::string> sources;
    // Keyed by the court's source code: a code shared by several local sources appears once, with
    // the first name, and rows come out in code order.
    for (const auto& s : sourceCodes())
        if (!s.court.empty())
            sources.emplace(s.court, s.name);
    DataPacket p({stringField("ANO", 4), stringField("CODIGO", 30), stringField("DESCRICAO", 255)});
    for (const auto& [code, name] : sources) {
        const std::size_t r = p.appendRow();
        p.setValue(r, "ANO", tcerj::Value{yearText(year)});
        p.setValue(r, "CODIGO", tcerj::Value{code});
        p.setValue(r, "DESCRICAO", tcerj::Value{name});
    }
    return p;
}

DataPacket standardChartTable() {
    // No ANO column: one row per chart account, pairing BALCO with its court account, the same for
    // every year.
    DataPacket p({stringField("BALCO", 20), stringField("SIGFIS", 30)});
    for (const auto& a : chartAccounts()) {
        const std::size_t r = p.appendRow();
        p.setValue(r, "BALCO", tcerj::Value{a.balco});
        p.setValue(r, "SIGFIS", tcerj::Value{a.courtAccount});
    }
    return p;
}

DataPacket chartExchangeTable() {
    DataPacket p({stringField("BALCO", 20), stringField("SIGFIS", 30), stringField("SEQTCE", 10)});
    for (const auto& a : chartAccounts()) {
        // Only relatedByHand accounts are exported; every other account is left out of the file.
        if (!a.relatedByHand)
            continue;
        const std::size_t r = p.appendRow();
        p.setValue(r, "BALCO", tcerj::Value{a.balco});
        p.setValue(r, "SIGFIS", tcerj::Value{a.courtAccount});
    }
    return p;
}

void writeParameterFiles(const std::filesystem::path& tabdef, const GeneratorOptions& options) {
    const int year = options.year;
    saveDataPacketFile(courtChartTable(year), tabdef / tabdef_file::kChart);
    saveDataPacketFile(revenueItemTable(year), tabdef / tabdef_file::kRevenueItems);
    saveDataPacketFile(expenseItemTable(year), tabdef / tabdef_file::kExpenseItems);
    saveDataPacketFile(sourceTable(year), tabdef / tabdef_file::kSources);
    saveDataPacketFile(standardChartTable(), tabdef / tabdef_file::kStandardChart);
}

} // namespace tcerj::demo

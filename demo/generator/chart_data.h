// The chart of accounts of the trial municipality, in the shape of the public-sector chart
// (PCASP): 9-digit local codes, court codes dotted as 9.9.9.9.9.99.99. The court's parameter
// files must list the same codes for the relations to resolve.
#pragma once

#include <string>
#include <vector>

namespace tcerj::demo {

struct ChartAccount {
    std::string balco; // 9 digits
    std::string title;
    bool analytic = false;
    char nature = 'D';
    std::string courtCode; // CODIGO_TCE as stored; empty = left unrelated
    // The court account it belongs to (the standard model's code); usually its dotted code.
    std::string courtAccount;
    // The court's chart lists the account's dotted code.
    bool dottedInCourtChart = true;
    // A group the court's chart added this year: after the older accounts, with no row of
    // the previous year (so the older accounts keep their sequence numbers).
    bool addedThisYear = false;
    // The automatic relationship cannot tell its court account: the demo's exchange file
    // relates it.
    bool relatedByHand = false;
};

// Local code -> its dotted court form (111110600 -> 1.1.1.1.1.06.00).
std::string dottedCourtCode(const std::string& balco);

// Every account, synthetic parents first, in code order.
const std::vector<ChartAccount>& chartAccounts();

// Rows of the court's chart no local account has as its own dotted code: the level the
// court does not detail where the municipality does. The court's table repeats them.
struct CourtOnlyAccount {
    std::string code;
    std::string title;
    int rows = 1;
};
std::vector<CourtOnlyAccount> courtOnlyAccounts();

// Accounts used by the other areas.
namespace account {
inline constexpr const char* kCash = "111110100";
inline constexpr const char* kBank = "111110600"; // 11111 but not 1111101
inline constexpr const char* kInvestment = "111115000";
inline constexpr const char* kTemporary = "114110100";
inline constexpr const char* kTaxReceivable = "112110100";
inline constexpr const char* kStores = "115610100";
inline constexpr const char* kMovables = "123110100";
inline constexpr const char* kComputers = "123110200"; // related to a synthetic code
inline constexpr const char* kBuildings = "123210100";
inline constexpr const char* kPayroll = "211110100";
inline constexpr const char* kSuppliers = "213110100";
inline constexpr const char* kRetentionInss = "218810100";
inline constexpr const char* kRetentionIrrf = "218810200"; // left unrelated
inline constexpr const char* kEquity = "237110100";
inline constexpr const char* kStaffCost = "311110100";
inline constexpr const char* kConsumption = "331110100";
inline constexpr const char* kServices = "332110100";
inline constexpr const char* kTransfersOut = "351110100";
inline constexpr const char* kTaxRevenue = "411210100";
inline constexpr const char* kTransfersIn = "421110100";
inline constexpr const char* kRevenueForecast = "521110100";
inline constexpr const char* kAllocationInitial = "522110100";
inline constexpr const char* kAllocationAdded = "522120100";
inline constexpr const char* kRevenueToCollect = "621100000";
inline constexpr const char* kRevenueCollected = "621200000";
inline constexpr const char* kCreditAvailable = "622110000";
inline constexpr const char* kCommittedToLiquidate = "622130100";
inline constexpr const char* kLiquidatedToPay = "622130300";
inline constexpr const char* kPaid = "622130400";
inline constexpr const char* kCarriedUnprocessed = "631100000";
inline constexpr const char* kCarriedProcessed = "632100000";
// The relationship cases of the chart's new groups: no code and a court level that is not
// detailed (the automatic relationship finds it), no code or a code the court's chart does
// not have under a detailed court group (only the user can tell which).
inline constexpr const char* kJudicialDeposits = "113510100";  // no code, automatic
inline constexpr const char* kAppealDeposits = "113510200";    // no code, automatic
inline constexpr const char* kStaffAdvances = "113810100";     // related
inline constexpr const char* kPettyCash = "113810200";         // related
inline constexpr const char* kAllowanceAdvances = "113810300"; // code missing from the chart
inline constexpr const char* kBonusAdvances = "113810400";     // no code, by hand
} // namespace account

// A local budget code with the court code it is related to, as the generator stores them.
// The court's parameter files are built from these lists.
struct CourtRelatedCode {
    std::string local; // CATEC, CODRE or FONCODIGO
    std::string name;
    std::string court; // COD_TCE or FONCODIGOTCE as stored; empty = not related
};

std::vector<CourtRelatedCode> expenseItemCodes(); // TABCATEC (court code = CATEC)
std::vector<CourtRelatedCode> revenueItemCodes(); // RECTAB with RECDIS.COD_TCE
std::vector<CourtRelatedCode> sourceCodes();      // FONCODIGO with FONCODIGOTCE

} // namespace tcerj::demo

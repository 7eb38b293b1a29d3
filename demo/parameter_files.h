// The court's parameter files of the year in TABDEF (chart, revenue and expense items,
// sources, standard chart), consistent with the generated data: the codes come from
// demo/generator/chart_data.h and the item tables of the budget and revenue areas.
//
// A few codes are left out on purpose so the generation's checks have something to report:
// the court chart keeps the synthetic code an analytic account points to only as a type "0"
// row (it is analytic in the previous year's rows), the revenue items miss 11212500 and have
// 17240100 as a synthetic code, the expense items miss 33903300 and 44905200.
#pragma once

#include "demo/generator/options.h"
#include "params/datapacket.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tcerj::demo {

namespace tabdef_file {
inline constexpr const char* kChart = "PLANO_CONTAS_RJ_2013.XML";
inline constexpr const char* kRevenueItems = "ESP_RECEITA_RJ_2013.XML";
inline constexpr const char* kExpenseItems = "ESP_DESPESA_RJ_2013.XML";
inline constexpr const char* kSources = "FONTE_RECURSO_RJ_2013.XML";
inline constexpr const char* kStandardChart = "PLANO_PADRAO_RJ.XML";
} // namespace tabdef_file

// The file names above, in the order they are written.
std::vector<std::string> parameterFileNames();

// The court's chart: the year's codes, one per local account (type "1" analytic, "0"
// synthetic), after some rows of the previous year.
DataPacket courtChartTable(int year);
DataPacket revenueItemTable(int year);
DataPacket expenseItemTable(int year);
DataPacket sourceTable(int year);
// Every local account with its own court code, as the definitions updater offers it.
DataPacket standardChartTable();
// The chart relationship's exchange file with the accounts the automatic relationship
// cannot relate (BALCO, SIGFIS, SEQTCE): what a colleague who settled them by hand sends.
DataPacket chartExchangeTable();

// Writes the five files into the folder (which must exist). Same options, same bytes.
void writeParameterFiles(const std::filesystem::path& tabdef, const GeneratorOptions& options);

} // namespace tcerj::demo

/*
 * Wraps a CourtCodeTable built from the court's chart packet, keeping only analytic rows with
 * optional fields, together with the fiscal year, so that each resolve passes that year to
 * resolveAccount.
 */
#include "registers/tce_account.h"

#include "app/session.h"
#include "params/datapacket_io.h"

namespace tcerj::registers {

CourtChart::CourtChart(DataPacket packet, std::string fiscalYear)
    : table_(std::move(packet), CourtCodeTable::Rows::AnalyticOnly,
             CourtCodeTable::Fields::Optional),
      year_(std::move(fiscalYear)) {}

CourtChart CourtChart::load(const std::filesystem::path& dataFolder, std::string fiscalYear) {
    return CourtChart(loadDataPacketFile(dataFolder / ArqPlanoXML), std::move(fiscalYear));
}

CourtChart CourtChart::empty(std::string fiscalYear) {
    // A packet with only the TIPO column, so ANO and CODIGO are missing and no lookup finds a row.
    return CourtChart(DataPacket({stringField("TIPO", 1)}), std::move(fiscalYear));
}

CourtAccount CourtChart::resolve(std::string_view ledger, std::string_view courtCode,
                                 std::string_view description, std::string_view bankAccount,
                                 std::string_view source) const {
    return table_.resolveAccount(year_, ledger, courtCode, description, bankAccount, source);
}

} // namespace tcerj::registers

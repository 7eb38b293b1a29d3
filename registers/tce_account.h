// The court's chart as the reconciliation resolves a bank account's ledger account: the
// analytic accounts of PLANO_CONTAS_RJ.XML, looked up by year and code, or first by year, code
// and resource source, as the monthly files look them up.
#pragma once

#include "params/court_code_table.h"
#include "params/datapacket.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tcerj::registers {

class CourtChart {
public:
    // Only the analytic rows (TIPO "1") of the packet are kept; every year stays. A packet
    // without ANO or CODIGO finds nothing, and one without SEQ gives rows no sequence.
    CourtChart(DataPacket packet, std::string fiscalYear);
    // PLANO_CONTAS_RJ.XML of the year's data folder; a missing or damaged file throws.
    static CourtChart load(const std::filesystem::path& dataFolder, std::string fiscalYear);
    // No chart at all: every account with a court code gets its ledger digits only.
    static CourtChart empty(std::string fiscalYear);

    // ledger: the bank account's local ledger account; courtCode: its court code; description
    // and bankAccount: as the bank account register holds them; source: its resource source.
    // The rows carry ledgerDigits (CONTA_CONTABIL) and bankAccount (CONTA_CORRENTE).
    CourtAccount resolve(std::string_view ledger, std::string_view courtCode,
                         std::string_view description, std::string_view bankAccount,
                         std::string_view source) const;

private:
    CourtCodeTable table_;
    std::string year_;
};

} // namespace tcerj::registers

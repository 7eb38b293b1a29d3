// The court's chart as the reconciliation resolves a bank account's ledger account: the
// analytic accounts of PLANO_CONTAS_RJ.XML, looked up by year and code, or first by year, code
// and resource source.
#pragma once

#include "params/datapacket.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tcerj::registers {

// What the rows of a bank account carry from the chart.
struct TceAccount {
    std::string contaContabil; // digits of the local ledger account; empty without a court code
    std::string contaCorrente; // bank account, letters and digits only; empty when the court
                               // code is not an analytic account of the year
    std::string descricao;     // the bank account's description, with the current account
    std::string sequence;      // SEQ of the chart row (computed, not stored)
};

class CourtChart {
public:
    // Only the analytic rows (TIPO "1") of the packet are kept; every year stays.
    CourtChart(DataPacket packet, std::string fiscalYear);
    // PLANO_CONTAS_RJ.XML of the year's data folder; a missing or damaged file throws.
    static CourtChart load(const std::filesystem::path& dataFolder, std::string fiscalYear);
    // No chart at all: every account with a court code gets its ledger digits only.
    static CourtChart empty(std::string fiscalYear);

    // ledger: the bank account's local ledger account; courtCode: its court code; description
    // and bankAccount: as the bank account register holds them; source: its resource source.
    TceAccount resolve(std::string_view ledger, std::string_view courtCode,
                       std::string_view description, std::string_view bankAccount,
                       std::string_view source) const;

private:
    std::unique_ptr<DataPacket> packet_;
    std::string year_;
    std::unique_ptr<KeyIndex> byCode_;
    std::unique_ptr<KeyIndex> byCodeAndSource_;
};

} // namespace tcerj::registers

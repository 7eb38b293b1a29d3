#include "registers/tce_account.h"

#include "app/session.h"
#include "common/text_filters.h"
#include "params/datapacket_io.h"

namespace tcerj::registers {

CourtChart::CourtChart(DataPacket packet, std::string fiscalYear) : year_(std::move(fiscalYear)) {
    const auto tipo = packet.findField("TIPO");
    packet_ = std::make_unique<DataPacket>(
        packet.filtered([&](const RowRef& r) { return tipo && trim(r.text("TIPO")) == "1"; }));
    if (packet_->findField("ANO") && packet_->findField("CODIGO")) {
        byCode_ = std::make_unique<KeyIndex>(*packet_, "ANO;CODIGO");
        if (packet_->findField("FONCODIGO2"))
            byCodeAndSource_ = std::make_unique<KeyIndex>(*packet_, "ANO;CODIGO;FONCODIGO2");
    }
}

CourtChart CourtChart::load(const std::filesystem::path& dataFolder, std::string fiscalYear) {
    return CourtChart(loadDataPacketFile(dataFolder / ArqPlanoXML), std::move(fiscalYear));
}

CourtChart CourtChart::empty(std::string fiscalYear) {
    return CourtChart(DataPacket({stringField("TIPO", 1)}), std::move(fiscalYear));
}

TceAccount CourtChart::resolve(std::string_view ledger, std::string_view courtCode,
                               std::string_view description, std::string_view bankAccount,
                               std::string_view source) const {
    TceAccount account;
    if (digitsOnly(courtCode).empty())
        return account;
    account.contaContabil = digitsOnly(ledger);
    if (!byCode_)
        return account;
    std::optional<std::size_t> row;
    if (!isBlank(source) && byCodeAndSource_)
        row = byCodeAndSource_->find(
            {Cell(year_), Cell(std::string(courtCode)), Cell(std::string(source))});
    if (!row)
        row = byCode_->find({Cell(year_), Cell(std::string(courtCode))});
    if (!row)
        return account;
    account.contaCorrente = alnumOnly(bankAccount);
    account.descricao = std::string(description);
    if (packet_->findField("SEQ"))
        account.sequence = packet_->text(*row, "SEQ");
    return account;
}

} // namespace tcerj::registers

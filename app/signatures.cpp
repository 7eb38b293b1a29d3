#include "app/signatures.h"

#include "common/field_fill.h"
#include "params/datapacket_io.h"

#include <system_error>

namespace tcerj {

DataPacket emptySignatureTable() {
    std::vector<FieldDef> fields{stringField("COD_EMPRESA", 10)};
    for (const char* side : {"ESQUERDA", "CENTRO", "DIREITA"})
        fields.push_back(booleanField(std::string("FAZ_") + side));
    for (const char* side : {"ESQUERDA", "CENTRO", "DIREITA"}) {
        fields.push_back(stringField(std::string("NOME_") + side, 100));
        fields.push_back(stringField(std::string("CARGO_") + side, 100));
        fields.push_back(stringField(std::string("CPF_") + side, 14));
    }
    for (const char* side : {"ESQUERDA", "CENTRO", "DIREITA"})
        fields.push_back(integerField(std::string("TIPO_") + side));
    return DataPacket(std::move(fields));
}

DataPacket loadOrCreateSignatures(const std::filesystem::path& dataFolder) {
    const auto file = dataFolder / kSignatureFile;
    std::error_code ec;
    if (std::filesystem::exists(file, ec))
        return loadDataPacketFile(file);
    DataPacket empty = emptySignatureTable();
    saveDataPacketFile(empty, file);
    return empty;
}

std::string signatureEntityKey(std::string_view entityCode) {
    std::string digits = zeroFill(entityCode, 4);
    const auto first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

bool hasSignature(const std::filesystem::path& dataFolder, std::string_view entityCode,
                  UserDialogs& dialogs) {
    const DataPacket signatures = loadOrCreateSignatures(dataFolder);
    const std::string key = signatureEntityKey(entityCode);
    if (signatures.locate("COD_EMPRESA", {Cell(key)}))
        return true;
    const UserMessage question{
        "Definir Assinaturas?",
        "Relatório sem Assinatura definida para a Entidade: \"" + std::string(entityCode) +
            "\" \r" + "Deseja definir as assinaturas agora?\r\r" +
            "Obs.: Caso escolha \"NÃO\" o relatório será apresentado sem as assinaturas.",
        MessageIcon::Information};
    return !dialogs.ask(question, false);
}

} // namespace tcerj

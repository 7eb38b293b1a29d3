/*
 * Keeps report signatures as one DataPacket row per entity in a file of the data folder, and
 * creates the file empty on first use. Entity codes pass through signatureEntityKey before any
 * lookup or store, so every row is keyed in the same form. recordAt and storeRecord translate
 * between a row and a SignatureRecord, walking the three sides in the order of kSides.
 * readSignature and hasSignature only read the table, while saveSignature rereads and rewrites the
 * whole file under a FileLock.
 */
#include "app/signatures.h"

#include "common/field_fill.h"
#include "common/file_lock.h"
#include "params/datapacket_io.h"

#include <cstdlib>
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
    // Only a missing file is created; an existing one is returned as loaded, so saved rows are
    // never replaced by the empty table here.
    if (std::filesystem::exists(file, ec))
        return loadDataPacketFile(file);
    DataPacket empty = emptySignatureTable();
    saveDataPacketFile(empty, file);
    return empty;
}

std::string signatureEntityKey(std::string_view entityCode) {
    // Leading zeros are stripped after filling: if zeroFill gives "0120", the key is "120". A code
    // that is all zeros gives "0" rather than an empty key.
    std::string digits = zeroFill(entityCode, 4);
    const auto first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

namespace {

// Index i is side i of SignatureSide (Left, Centre, Right) and block i of SignatureRecord::blocks.
constexpr const char* kSides[] = {"ESQUERDA", "CENTRO", "DIREITA"};

SignatureRecord recordAt(const DataPacket& table, std::size_t row) {
    SignatureRecord record;
    record.entity = table.text(row, "COD_EMPRESA");
    for (int side = 0; side < 3; ++side) {
        const std::string suffix = kSides[side];
        SignatureBlock& block = record.blocks[static_cast<std::size_t>(side)];
        const Cell& show = table.value(row, "FAZ_" + suffix);
        // A FAZ_ cell that is null or not a boolean reads as hidden, overriding the block's
        // default of shown.
        block.show = show && std::holds_alternative<bool>(*show) && std::get<bool>(*show);
        block.nome = table.text(row, "NOME_" + suffix);
        block.cargo = table.text(row, "CARGO_" + suffix);
        block.cpf = table.text(row, "CPF_" + suffix);
        const std::string tipo = table.text(row, "TIPO_" + suffix);
        // An empty TIPO_ text gives 0, the empty role. atoi also gives 0 for text that doesn't
        // start with a number.
        block.tipo = tipo.empty() ? 0 : std::atoi(tipo.c_str());
    }
    return record;
}

void storeRecord(DataPacket& table, std::size_t row, const SignatureRecord& record) {
    table.setValue(row, "COD_EMPRESA", Cell(record.entity));
    for (int side = 0; side < 3; ++side) {
        const std::string suffix = kSides[side];
        const SignatureBlock& block = record.blocks[static_cast<std::size_t>(side)];
        table.setValue(row, "FAZ_" + suffix, Cell(block.show));
        table.setValue(row, "NOME_" + suffix, Cell(block.nome));
        table.setValue(row, "CARGO_" + suffix, Cell(block.cargo));
        table.setValue(row, "CPF_" + suffix, Cell(block.cpf));
        // The role is written back as a 64-bit integer cell, matching the integer field made by
        // emptySignatureTable.
        table.setValue(row, "TIPO_" + suffix, Cell(std::int64_t{block.tipo}));
    }
}

} // namespace

std::optional<SignatureRecord> readSignature(const std::filesystem::path& dataFolder,
                                             std::string_view entityCode) {
    const DataPacket table = loadOrCreateSignatures(dataFolder);
    // The lookup uses the normalised key, so "0007" finds the row saved for "7".
    const auto row = table.locate("COD_EMPRESA", {Cell(signatureEntityKey(entityCode))});
    if (!row)
        return std::nullopt;
    return recordAt(table, *row);
}

void saveSignature(const std::filesystem::path& dataFolder, const SignatureRecord& record) {
    const auto file = dataFolder / kSignatureFile;
    // The lock spans both the reread and the write, so a save made elsewhere can't land between
    // them and be overwritten.
    const FileLock lock(file);
    // What another workstation saved since this one read the file stays.
    DataPacket table = loadOrCreateSignatures(dataFolder);
    SignatureRecord stored = record;
    // The stored key is normalised whatever form the caller passed, which keeps one row per
    // entity.
    stored.entity = signatureEntityKey(record.entity);
    const auto found = table.locate("COD_EMPRESA", {Cell(stored.entity)});
    // A new entity gets an appended row; an existing one is overwritten in place, and other rows
    // are left as they are.
    const std::size_t row = found ? *found : table.appendRow();
    storeRecord(table, row, stored);
    saveDataPacketFile(table, file);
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
    // A yes returns false, meaning the caller should open the signature dialog. A no returns true,
    // and the report prints without signatures.
    return !dialogs.ask(question, false);
}

} // namespace tcerj

// Report signatures, one record per entity, kept in ASSINATURA_RELATORIO.XML of the year
// data folder.
#pragma once

#include "common/user_dialogs.h"
#include "params/datapacket.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tcerj {

inline constexpr const char* kSignatureFile = "ASSINATURA_RELATORIO.XML";

// The empty table with the signature fields.
DataPacket emptySignatureTable();

// The signature table of the folder; an absent file is created empty at once.
DataPacket loadOrCreateSignatures(const std::filesystem::path& dataFolder);

// "0007" and "7" both give "7": the code through ZeroFill to 4 digits, read as a number.
std::string signatureEntityKey(std::string_view entityCode);

// One signature block of a report: left, centre or right.
struct SignatureBlock {
    bool show = true; // FAZ_*
    std::string nome;
    std::string cargo;
    std::string cpf;
    int tipo = 0; // TIPO_*: the role last chosen, a position in signatureRoles()
};

enum SignatureSide { Left = 0, Centre = 1, Right = 2 };

// An entity's record: its key as signatureEntityKey gives it, and the three blocks.
struct SignatureRecord {
    std::string entity;
    std::array<SignatureBlock, 3> blocks;
};

// The entity's record, or nothing (a missing file is created empty, as the check does).
std::optional<SignatureRecord> readSignature(const std::filesystem::path& dataFolder,
                                             std::string_view entityCode);

// Stores the entity's record and nothing else: under a lock beside the file, the file is read
// again, only this entity's record is replaced (or added), and the whole is written through a
// temporary file put in place. Two workstations saving different entities keep both.
void saveSignature(const std::filesystem::path& dataFolder, const SignatureRecord& record);

// True when the report may be printed as it is; false when the user chose to define the
// signatures now (the caller then opens the signature dialog).
bool hasSignature(const std::filesystem::path& dataFolder, std::string_view entityCode,
                  UserDialogs& dialogs);

} // namespace tcerj

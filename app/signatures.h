// Report signatures, one record per entity, kept in ASSINATURA_RELATORIO.XML of the year
// data folder.
#pragma once

#include "common/user_dialogs.h"
#include "params/datapacket.h"

#include <filesystem>
#include <string_view>

namespace tcerj {

inline constexpr const char* kSignatureFile = "ASSINATURA_RELATORIO.XML";

// The empty table with the signature fields.
DataPacket emptySignatureTable();

// The signature table of the folder; an absent file is created empty at once.
DataPacket loadOrCreateSignatures(const std::filesystem::path& dataFolder);

// "0007" and "7" both give "7": the code through ZeroFill to 4 digits, read as a number.
std::string signatureEntityKey(std::string_view entityCode);

// True when the report may be printed as it is; false when the user chose to define the
// signatures now (the caller then opens the signature dialog).
bool hasSignature(const std::filesystem::path& dataFolder, std::string_view entityCode,
                  UserDialogs& dialogs);

} // namespace tcerj

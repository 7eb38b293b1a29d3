// What the "Definições de Assinaturas para os Relatórios" dialog does, without its widgets: the
// entity's three signature blocks as shown (the saved record, or three shown empty blocks for
// an entity without one), a role chosen for a block filling it from whoever holds that role
// (or bringing back what was saved when nobody does), and "Confirmar" storing the record. Only
// "Confirmar" writes.
#pragma once

#include "app/signatures.h"
#include "common/user_dialogs.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tcerj::db {
class Connection;
}

namespace tcerj::gui {

class SignatureDefinitionController {
public:
    SignatureDefinitionController(db::Connection& connection, std::filesystem::path dataFolder,
                                  std::string_view entityCode, UserDialogs& dialogs);

    // The entity as the signature file keys it ("0007" is "7").
    const std::string& entityKey() const { return key_; }
    // " Empresa: 3 - NOME", or the consolidated caption.
    std::string caption();

    // All three blocks with their roles from the saved record.
    void load();
    const SignatureBlock& block(SignatureSide side) const;
    void setShow(SignatureSide side, bool show);
    void setName(SignatureSide side, const std::string& text);
    void setPosition(SignatureSide side, const std::string& text);
    void setCpf(SignatureSide side, const std::string& text);
    // A role (a position in signatureRoles()) chosen for the block: its holder's name,
    // position and CPF; the block as saved for the empty role or a role nobody holds.
    void chooseRole(SignatureSide side, int role);

    // "Confirmar": the entity's record stored with the blocks as shown; "Salvo com Sucesso!"
    // (false, with the reason, when the file could not be written).
    bool confirm();

private:
    void loadSide(SignatureSide side, const std::optional<SignatureRecord>& saved);

    db::Connection& connection_;
    std::filesystem::path folder_;
    std::string key_;
    UserDialogs& dialogs_;
    std::array<SignatureBlock, 3> blocks_;
};

} // namespace tcerj::gui

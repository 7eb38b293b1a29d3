/*
 * Keeps one entity's three signature blocks while the dialog edits them, reading and writing them
 * through readSignature and saveSignature under key_ in folder_. load() fills every block from the
 * saved record, or with empty blocks when there is none. The setters each change one field of one
 * block. chooseRole() either copies the role holder's name, position and CPF from the database, or
 * puts back that side's saved block while keeping the chosen role. Nothing reaches the file until
 * confirm(), which reports either success or the error through the dialogs.
 */
#include "gui/registers/signature_definition_controller.h"

#include "app/signature_roles.h"

#include <exception>

namespace tcerj::gui {
namespace {

// The side's enum value is the index into blocks_ and into a saved record's blocks.
std::size_t at(SignatureSide side) {
    return static_cast<std::size_t>(side);
}

} // namespace

SignatureDefinitionController::SignatureDefinitionController(db::Connection& connection,
                                                             std::filesystem::path dataFolder,
                                                             std::string_view entityCode,
                                                             UserDialogs& dialogs)
    : connection_(connection), folder_(std::move(dataFolder)), key_(signatureEntityKey(entityCode)),
      dialogs_(dialogs) {}

std::string SignatureDefinitionController::caption() {
    return signatureEntityCaption(connection_, key_);
}

// Replaces one block with its saved version but keeps the role just chosen; without that, choosing
// a role nobody holds would undo the choice. Example: role 2 chosen for Right with no holder gives
// the saved Right block with tipo 2.
void SignatureDefinitionController::loadSide(SignatureSide side,
                                             const std::optional<SignatureRecord>& saved) {
    SignatureBlock& block = blocks_[at(side)];
    // Taken before the block is overwritten, so it can be put back afterwards.
    const int role = block.tipo;
    // No record yet: a shown empty block, as a confirmation right away would store it.
    block = saved ? saved->blocks[at(side)] : SignatureBlock{};
    block.tipo = role;
}

void SignatureDefinitionController::load() {
    // The file is read again on each load; with no record, every side gets an empty block.
    const auto saved = readSignature(folder_, key_);
    // No record yet: three shown empty blocks with no role.
    for (const SignatureSide side : {Left, Centre, Right})
        blocks_[at(side)] = saved ? saved->blocks[at(side)] : SignatureBlock{};
}

const SignatureBlock& SignatureDefinitionController::block(SignatureSide side) const {
    return blocks_[at(side)];
}

void SignatureDefinitionController::setShow(SignatureSide side, bool show) {
    blocks_[at(side)].show = show;
}
void SignatureDefinitionController::setName(SignatureSide side, const std::string& text) {
    blocks_[at(side)].nome = text;
}
void SignatureDefinitionController::setPosition(SignatureSide side, const std::string& text) {
    blocks_[at(side)].cargo = text;
}
void SignatureDefinitionController::setCpf(SignatureSide side, const std::string& text) {
    blocks_[at(side)].cpf = text;
}

void SignatureDefinitionController::chooseRole(SignatureSide side, int role) {
    SignatureBlock& block = blocks_[at(side)];
    block.tipo = role;
    // A holder's data replaces whatever was typed into that block.
    if (const auto holder = roleHolder(connection_, key_, role)) {
        block.nome = holder->nome;
        block.cargo = holder->cargo;
        block.cpf = holder->cpf;
        return;
    }
    // The file is read again: what was saved since the dialog opened is what comes back.
    loadSide(side, readSignature(folder_, key_));
}

bool SignatureDefinitionController::confirm() {
    try {
        // The record is built from key_ and the blocks as they are now, whether or not any block
        // changed.
        saveSignature(folder_, {key_, blocks_});
    } catch (const std::exception& e) {
        // On failure the blocks keep their edits, so confirming again tries the write again.
        dialogs_.show({"Erro", std::string("As assinaturas não foram gravadas.\r") + e.what(),
                       MessageIcon::Error});
        return false;
    }
    dialogs_.show({"Atenção", "Salvo com Sucesso!", MessageIcon::Information});
    return true;
}

} // namespace tcerj::gui

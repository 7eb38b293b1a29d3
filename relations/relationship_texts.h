// The messages of the source, budget-unit and entity forms, for the window and the command
// line to show exactly as the users know them.
#pragma once

#include "relations/code_relationship.h"

#include <cstddef>
#include <string>

namespace tcerj::relations {

// Shown only after a save was committed.
inline constexpr const char* kSaveSucceededText = "Alteração Salva Com Sucesso!";
inline constexpr const char* kNoUnitsFoundText =
    "Nenhuma Unidade Orçamentária foi Encontrada Nessa Base de Dados!";
inline constexpr const char* kNoUnitProblemsText =
    "Nenhuma Inconsistência Referente as Unidades Orçamentárias Encontrada!";
// The source pick list when the court's source table is not in the definitions folder.
inline constexpr const char* kSourceTableMissingTitle = "ATENÇÃO";
inline constexpr const char* kSourceTableMissingText =
    "Arquivo XML não encontrado, faça o Download do Módulo:\r\rArquivos Auxiliares "
    "(Tabdef)\r\rInstale a Atualização ";

// What a form says after its save: its success text once committed (with no change as
// well), otherwise the save's summary, which names no success.
std::string saveOutcomeText(const RelationshipSave& save,
                            const char* successText = kSaveSucceededText);
// A save that failed as a whole (connection lost, commit refused).
std::string saveProblemText(const std::string& error);
// The pick list's status line: "12 Registro Encontrados".
std::string pickListCountText(std::size_t rows);

} // namespace tcerj::relations

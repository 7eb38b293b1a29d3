// The reconciliation register's own messages, as the users know them. "\r" is the line break
// of the message boxes.
#pragma once

namespace tcerj::registers::texts {

inline constexpr const char* kReconciliationGenerated = "Dados da Conciliação Gerados com Sucesso!";
inline constexpr const char* kRegularisationGenerated =
    "Dados da Regularização Gerados com Sucesso!";
// Both generations fail with this text (the regularisation's included).
inline constexpr const char* kGenerationFailed =
    "Erro ao Gravar os Dados da Conciliação. Contate o Suporte!";
inline constexpr const char* kNothingToSave = "Nenhum registro a ser salvo!";
inline constexpr const char* kSaved = "Salvo com sucesso!";
inline constexpr const char* kSaveFailed =
    "Erro ao Gravar o Registro!\r\rObs.: Verifique a trava do Diário. Pode ser ela o bloqueio da "
    "gravação!";
inline constexpr const char* kDeleted =
    "Sequencial dos Registros de Eliminados com Sucesso!\rGere novamente a Conciliação e "
    "Regularização para criar um novo sequencial.";
inline constexpr const char* kMonthLocked = "Mês já fechado ou enviado ao TCE!!!";
inline constexpr const char* kLockedTitle = "Procedimento Bloqueado";
inline constexpr const char* kErrorTitle = "Erro";

// The questions the window asks before acting (the service itself asks nothing).
inline constexpr const char* kGenerateQuestion = "Deseja realmente gerar os registros.";
inline constexpr const char* kGenerateQuestionTitle = "AVISO!";
inline constexpr const char* kDeleteQuestion =
    "Deseja realmente excluir a sequencia do mês e entidade selecionados?";
inline constexpr const char* kDeleteQuestionTitle = "Excluir Sequência?";
inline constexpr const char* kDeleteAllQuestion =
    "Deseja realmente excluir os registros de todas as entidades.";
inline constexpr const char* kDeleteAllQuestionTitle = "AVISO!";

// The hint of the "Não Exportar Contas sem Relacionamento" boxes.
inline constexpr const char* kRelatedOnlyHint =
    "Se checado, exporta somente as contas correlacionadas neste sistema.\rAs contas sem "
    "relacionamento, serão ignoradas.";

} // namespace tcerj::registers::texts

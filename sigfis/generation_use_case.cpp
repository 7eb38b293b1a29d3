/*
 * Turns the typed generation settings into a run request, and builds the texts that end a run or
 * describe a file. prepareGeneration first runs checkGeneration over the typed values and the
 * session. Only when that passes does it fill the request and the settings to remember, both from
 * the typed values plus what the check found. The other functions build fixed messages; the caller
 * supplies the line break where one is needed.
 */
#include "sigfis/generation_use_case.h"

#include "common/text_filters.h"
#include "common/utf8_path.h"

namespace tcerj::sigfis {

GenerationStart prepareGeneration(const GenerationSettings& typed, GenerationChoices choices,
                                  Session& session) {
    GenerationStart start;
    start.check = checkGeneration(typed, session);
    // On a failed check the returned start keeps a default request and default settingsToSave, so
    // callers must test passed() before using them.
    if (!start.passed())
        return start;
    const GenerationCheck& check = start.check;
    // The destination code is trimmed once and used for both the request and the saved settings,
    // so " 12 " is sent and remembered as "12".
    const std::string destination = trim(typed.codDestino);

    GenerationRequest& request = start.request;
    request.entity = check.entity;
    request.entityName = check.entityName;
    request.managingUnit = typed.unidade;
    // An empty destination leaves destinationUnit as the request default instead of setting it to
    // empty text.
    if (!destination.empty())
        request.destinationUnit = destination;
    request.responsible = {typed.nome, typed.cpf, typed.data};
    request.outputRoot = pathFromUtf8(typed.caminho);
    // month() maps the combo index to 1 through 13, or to 0 when no month is chosen: index 2 gives
    // 3.
    request.month = typed.month();
    request.options.relatedAccountsOnly = typed.relaciona;
    request.options.omitProcurementNumber = choices.omitProcurementNumber;
    request.options.filledFilesOnly = typed.cheio;
    request.options.monthAccountsOnly = typed.contaContMes;
    request.options.checkCnpj = false; // no control asks for it
    request.options.validateOnly = choices.validateOnly;
    // choices is taken by value, so its file set can be moved into the request instead of copied.
    request.files = std::move(choices.files);

    start.settingsToSave = typed;
    // The remembered entity code and name are the ones the check resolved, not the text typed.
    start.settingsToSave.codEnt = std::to_string(check.entity);
    start.settingsToSave.nomeEnt = check.entityName;
    start.settingsToSave.codDestino = destination;
    start.settingsToSave.nomeDestino = check.destinationName;
    return start;
}

std::string successText(const std::string& root, std::string_view lineBreak) {
    // The break is written twice, leaving a blank line before the folder line.
    return "Operação Concluida com Sucesso!" + std::string(lineBreak) + std::string(lineBreak) +
           "Arquivos Gerados em: " + root;
}

std::string lockStoppedText(int month, std::string_view lineBreak) {
    return "Nenhum arquivo gerado: o Diário não está finalizado até o fim do mês " +
           monthItem(month) + "." + std::string(lineBreak) +
           "Finalize o período no Sistema \"DIARIO/RAZÃO\".";
}

std::string monthsUpToLockText(int lastMonth) {
    return "Meses gerados até o mês finalizado: " + monthItem(lastMonth) + ".";
}

std::string errorsOnTerminalText(const std::string& errorLogFile) {
    return "Arquivos Gerados Com Erro! Confira os erros acima (log do último mês em " +
           errorLogFile + ").";
}

std::string validatedWithErrorsText(const std::string& errorLogFile) {
    return "Validação Concluída com Erros! Nenhum arquivo foi gravado. Confira os erros (log do "
           "último mês em " +
           errorLogFile + ").";
}

std::string fileStateText(FileState state) {
    switch (state) {
    case FileState::Filling:
        return "Sendo Preenchido";
    case FileState::Written:
        return "Gerado com Sucesso";
    case FileState::WithErrors:
        return "Dados incorretos no arquivo";
    case FileState::Empty:
        return "Nenhuma Informação Encontrada";
    }
    // Every FileState enumerator returns above; this empty text is reached only for a value
    // outside them.
    return {};
}

std::string fileStateText(const FileEntry& entry) {
    // Only a file with errors appends its error text after a colon; every other state shows its
    // label alone.
    if (entry.state == FileState::WithErrors)
        return fileStateText(entry.state) + ": " + entry.errors;
    return fileStateText(entry.state);
}

} // namespace tcerj::sigfis

/*
 * Turns an error description into Portuguese message boxes and, for a lost connection, a reconnect
 * action. translateError dispatches on the kind: database errors go to databaseError, which tries
 * a fixed sequence of English message patterns and returns the first that fits. Other errors go to
 * otherError, which looks for Firebird's unknown table and column texts. Conversion and
 * memory-access errors get fixed wording. A pattern whose parts cannot be extracted falls through
 * to the later ones. Apart from a memory-access error outside the debugger, which gives an empty
 * report, every path returns exactly one box.
 */
#include "common/error_translation.h"

#include "common/ascii.h"
#include "common/error_translation_text.h"
#include "common/text_filters.h"

#include <initializer_list>

namespace tcerj {
namespace {

using errtext::contains;

constexpr std::string_view kAttention = "Atenção";
constexpr std::string_view kStructureTitle = "ERRO DE ESTRUTURA";
constexpr std::string_view kUpdateFiles = "Atualize a estrutura dos arquivos!!!";
constexpr std::string_view kHowToUpdate =
    "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!";
constexpr std::string_view kConnectionLost = "FALHA DE CONEXÃO. TENTE NOVAMENTE!!";

// The last resort after updating the database: new table definitions from the updater or
// from the maker's site. One wording per structure message.
constexpr std::string_view kAdviceFieldMissing =
    "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\" pelo "
    "Atualizador Automático do sistema ou baixe-a na área de Downloads do site do fabricante "
    "e repita a atualização!!";
constexpr std::string_view kAdviceFieldType =
    "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\" pelo "
    "Atualizador Automático do sistema ou baixe-a na área de Downloads do site do fabricante "
    "e repita a correção!!";
constexpr std::string_view kAdviceTableMissing =
    "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\" pelo "
    "Atualizador Automático do sistema ou obtenha-a na área de Downloads do site do "
    "fabricante e atualize novamente a Base de Dados!!";
constexpr std::string_view kAdviceColumnMissing =
    "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\" pelo "
    "Atualizador Automático do sistema ou obtenha-a na área de Downloads do site do "
    "fabricante e atualize novamente a Base de Dados, pois o campo pode ter sido criado "
    "em uma versão mais recente!!";

std::string concat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (auto p : parts)
        out += p;
    return out;
}

// Boxes titled "Atenção", with the information icon unless the caller gives another.
UserMessage attention(std::string text, MessageIcon icon = MessageIcon::Information) {
    return {std::string(kAttention), std::move(text), icon};
}

UserMessage structure(std::string text) {
    return {std::string(kStructureTitle), std::move(text), MessageIcon::Information};
}

// A report holding the single message and the default action.
ErrorReport one(UserMessage message) {
    ErrorReport report;
    report.messages.push_back(std::move(message));
    return report;
}

// "Table1: Field 'NOME' not found": the field between the quotes after "Field", the
// dataset before it less its last two characters (": ").
struct FieldAndDataset {
    std::string_view field;
    std::string_view dataset;
};

// Example: in "Table1: Field 'NOME' not found", "Field" is at offset 8, the field is NOME, and
// "Table1: " less two characters gives "Table1". If either part is missing, the caller moves on to
// later patterns.
std::optional<FieldAndDataset> fieldAndDataset(std::string_view message) {
    const auto at = message.find("Field");
    if (at == std::string_view::npos)
        return std::nullopt;
    const auto field = errtext::quotedAfter(message, at + 5);
    const auto dataset = errtext::dropLastChars(message.substr(0, at), 2);
    if (!field || !dataset)
        return std::nullopt;
    return FieldAndDataset{*field, *dataset};
}

// "Field 'NOME' must have a value": from the 7th character up to the phrase.
std::optional<std::string_view> requiredFieldName(std::string_view message) {
    // Example: in "Field 'NOME' must have a value", the start is 6 and the phrase is at 12, so the
    // name is "'NOME'" with its quotes.
    const auto phrase = message.find(" must have a value");
    const auto start = errtext::skipChars(message, 0, 6);
    if (phrase == std::string_view::npos || !start || *start > phrase)
        return std::nullopt;
    return message.substr(*start, phrase - *start);
}

// The rest of the message from `count` characters after `anchor`.
std::optional<std::string_view> restAfter(std::string_view message, std::string_view anchor,
                                          std::size_t count) {
    // Callers pass the anchor's length plus one for the following space: 7 for "Field:" and 6 for
    // "File:".
    const auto at = message.find(anchor);
    if (at == std::string_view::npos)
        return std::nullopt;
    const auto start = errtext::skipChars(message, at, count);
    if (!start)
        return std::nullopt;
    return message.substr(*start);
}

constexpr std::string_view kRangePhrase = "is not a valid value for field";
constexpr std::string_view kRangeIs = "range is ";
constexpr std::string_view kRangeTo = " to ";

// Reads the shape that rangeErrorMessage writes. "150 is not a valid value for field 'PercPerda'.
// The allowed range is 0 to 100" gives value 150, field "Percentual da Perda", minimum 0 and
// maximum 100, with '%' added after the value and the maximum.
std::optional<std::string> rangeMessage(std::string_view message) {
    const auto phrase = message.find(kRangePhrase);
    if (phrase == std::string_view::npos)
        return std::nullopt;
    const auto afterPhrase = phrase + kRangePhrase.size();
    const auto field = errtext::quotedAfter(message, afterPhrase);
    // "range is " is searched only after the phrase, so the same words inside the value part
    // cannot be taken for it.
    const auto range = message.find(kRangeIs, afterPhrase);
    if (!field || range == std::string_view::npos)
        return std::nullopt;
    const auto minStart = range + kRangeIs.size();
    const auto to = message.find(kRangeTo, minStart);
    if (to == std::string_view::npos)
        return std::nullopt;

    const auto value = trimmed(message.substr(0, phrase), errtext::kMessageBlanks);
    auto fieldName = trimmed(*field, errtext::kMessageBlanks);
    if (fieldName == "PercConsumo")
        fieldName = "Percentual de Consumo";
    else if (fieldName == "PercPerda")
        fieldName = "Percentual da Perda";
    const auto minimum = trimmed(message.substr(minStart, to - minStart), errtext::kMessageBlanks);
    const auto maximum = trimmed(message.substr(to + kRangeTo.size()), errtext::kMessageBlanks);
    return concat({"O Valor Informado de: <", value, "%> é Inválido!!  O Valor do Campo  <",
                   fieldName, ">  deve estar entre  <", minimum, ">  e  <", maximum, "%>"});
}

// Order matters. The exact "Key violation" check comes before the one for any text containing it,
// so only the bare text gets the short warning, and longer texts get the box that quotes the
// message.
ErrorReport databaseError(const std::string& message) {
    const auto upper = upperAscii(message);

    // "Field" must match case exactly, but "not found" in any case.
    if (contains(message, "Field") && contains(upper, "NOT FOUND")) {
        if (const auto f = fieldAndDataset(message))
            return one(structure(concat({"O Campo \"", f->field, "\" não foi encontrado na tabela ",
                                         f->dataset, "!! ", "\r", kUpdateFiles, "\r", kHowToUpdate,
                                         "\r\r", kAdviceFieldMissing})));
    }
    if (contains(message, "Field") && contains(upper, "IS NOT OF THE EXPECTED TYPE")) {
        if (const auto f = fieldAndDataset(message))
            return one(structure(concat(
                {"O Tipo do Campo \"", f->field, "\" foi modificado !!  ", "\r", kUpdateFiles, "\r",
                 "Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de "
                 "Dados\" - \"Correção da Estrutura\"!!!",
                 "\r\r", kAdviceFieldType})));
    }
    // Equality checks like this one match only the whole message, with no extra text.
    if (message == "Key violation")
        return one(attention("Não foi possível inserir este Registro. Violação de Chave!!",
                             MessageIcon::Warning));
    if (message == "Master has detail records. Cannot delete or modify.")
        return one(attention("Não é possivel deletar este registro.\rEstá sendo utilizado em "
                             "outro(s) cadastro(s).\r\rVerifique e tente novamente..."));
    if (contains(message, "a valid date"))
        return one(attention("Data inválida, favor redigitá-la."));
    if (contains(message, "must have a value")) {
        // If the name cannot be cut out, the message falls through and ends in the generic box,
        // shown as it is.
        if (const auto field = requiredFieldName(message))
            return one(attention(concat({"O Campo ", *field, " deve ser preenchido!!"})));
    }
    if (contains(message, "Record locked by another user"))
        return one(attention("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro "
                             "usuário.\r\rVerifique, ou tente mais tarde."));
    if (message == "Record/Key deleted")
        return one(attention("Este registro foi excluído por outro usuário!!"));
    if (contains(message, "Field value required")) {
        if (const auto field = restAfter(message, "Field:", 7))
            return one(attention(concat({"O Campo ", *field, " deve ser preenchido!!"})));
    }
    if (message == "Cannot perform this operation on a closed dataset")
        return one(attention("Um Arquivo utilizado por esta janela não está Aberto!!"));
    if (contains(message, "There is no default printer currently selected"))
        return one(attention("ATENÇÃO! Não existe impressora instala ou definida como padrão."));
    if (contains(message, "Table does not exist")) {
        if (const auto file = restAfter(message, "File:", 6))
            return one(attention(concat({"O Arquivo não existe. -> ", *file})));
    }
    if (contains(message, "Dataset not in edit or insert mode"))
        return one(attention("O Arquivo não está em modo edição ou inserção!!"));
    if (contains(message, "Cannot focus a disable"))
        return one(attention("Não é possível focar uma janela invisível ou inexistente!!"));
    if (contains(message, "empty dataset"))
        return one(attention("Operação inválida em uma tabela vazia!!"));
    if (contains(message, "Circular datalinks are not"))
        return one(attention("Ocorreu um Circular Datalink!!"));
    if (contains(message, "is not a valid floating point"))
        return one(attention("Número inválido favor redigitá-lo!"));
    if (contains(message, "Key violation"))
        return one(attention(
            concat({"Violação de chave primária! Código já existe! Verifique! \r", message})));
    if (contains(message, "Invalid input value."))
        return one(attention("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] "
                             "para retornar o conteúdo anterior"));
    if (contains(message, kRangePhrase)) {
        if (auto text = rangeMessage(message))
            return one(attention(std::move(*text)));
    }
    // Same wording as the lost-connection case in otherError, but here the reconnect action gets
    // no second argument.
    if (contains(upper, "UNABLE TO COMPLETE")) {
        auto report = one(attention(concat({kConnectionLost, message})));
        report.action = ErrorAction::reconnect(1, std::nullopt);
        return report;
    }
    // Any unrecognised database message is shown as it is, under the "Atenção" title.
    return one(attention(message));
}

ErrorReport otherError(const std::string& message) {
    const auto upper = upperAscii(message);

    // Firebird puts the unknown name on the line after "Table unknown" / "Column unknown".
    if (const auto at = upper.find("TABLE UNKNOWN"); at != std::string::npos) {
        const auto table = errtext::nameAfterKeyword(message, at + 13);
        if (!table.empty())
            return one(structure(
                concat({"A Tabela \"", table, "\" não foi encontrada no banco de dados !! ", "\r",
                        kUpdateFiles, "\r", kHowToUpdate, "\r\r", kAdviceTableMissing})));
    }
    if (const auto at = upper.find("COLUMN UNKNOWN"); at != std::string::npos) {
        // 14 is the length of "COLUMN UNKNOWN".
        const auto column = errtext::nameAfterKeyword(message, at + 14);
        if (!column.empty())
            return one(structure(
                concat({"O Campo \"", column, "\" não foi encontrado na tabela !! ", "\r",
                        kUpdateFiles, "\r", kHowToUpdate, "\r\r", kAdviceColumnMissing})));
    }
    if (contains(upper, "UNABLE TO COMPLETE")) {
        auto report = one(attention(concat({kConnectionLost, message})));
        report.action = ErrorAction::reconnect(1, 33);
        return report;
    }
    return one(attention(concat({"O seguinte erro ocorreu...\rErro:", message})));
}

} // namespace

ErrorReport translateError(const ErrorDescription& error) {
    switch (error.kind) {
    case ErrorKind::Database:
        return databaseError(error.message);
    case ErrorKind::Conversion:
        return one(attention(concat(
            {"Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa "
             "permitida! O seguinte Erro Ocorreu:",
             error.message})));
    case ErrorKind::MemoryAccess:
        // Outside the debugger a memory-access error gives an empty report: no boxes and the
        // default action.
        if (!error.underDebugger)
            return {};
        return one(attention(concat(
            {"Erro de violação de compartilhamento de Memória.\rErro interno da aplicação.Anote "
             "o módulo que você está operando\r e contate seu representante...\r\r",
             error.message})));
    case ErrorKind::Other:
        // Other kinds break out of the switch and reach otherError, like any value outside the
        // listed kinds.
        break;
    }
    return otherError(error.message);
}

std::string rangeErrorMessage(std::string_view value, std::string_view field,
                              std::string_view minimum, std::string_view maximum) {
    // Builds "<value> is not a valid value for field '<field>'. The allowed range is <minimum> to
    // <maximum>", the exact shape rangeMessage takes apart. Changing either one means changing the
    // other.
    return concat({value, " ", kRangePhrase, " '", field, "'. The allowed ", kRangeIs, minimum,
                   kRangeTo, maximum});
}

} // namespace tcerj

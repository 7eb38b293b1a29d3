/*
 * Matches a failed save's database message against known constraint, deadlock, trigger and lock
 * markers, and builds the warning or error boxes that explain it. databaseErrorReport upper-cases
 * the message once and checks the cases in a fixed order; several can match, and each match
 * appends its own box. The side connection is consulted only for the discount-detail key and the
 * blocked-database texts. Any failure there, whether nullopt or an exception, just leaves that
 * case unexplained. A deadlock stops the checks at once with an end-program action, and a message
 * that no case explains gets a generic box holding the raw text.
 */
#include "common/database_error_report.h"

#include "common/ascii.h"
#include "common/error_translation_text.h"
#include "common/text_filters.h"

#include <initializer_list>

namespace tcerj {
namespace {

using errtext::contains;

// Appends the pieces in the order given, so the fixed wording and the database text end up in one
// string for the box.
std::string concat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (auto p : parts)
        out += p;
    return out;
}

// Error boxes carry the "Erro" title and the error icon; warningBox below differs only in the
// "Atenção" title and the warning icon.
UserMessage errorBox(std::string text) {
    return {"Erro", std::move(text), MessageIcon::Error};
}

UserMessage warningBox(std::string text) {
    return {"Atenção", std::move(text), MessageIcon::Warning};
}

// True only for a present value that is exactly "N" after trimming. An empty text (the side
// query's missing row), a lowercase "n" or nullopt all count as switched on.
bool isNo(const std::optional<std::string>& value) {
    return value && trimmed(*value, errtext::kMessageBlanks) == "N";
}

// The unique-key violation on payment-discount details only needs explaining when the
// revenue detail or the discount detail is switched off in the configuration.
bool discountDetailSwitchedOff(SideQueries& side) {
    // Any exception from the side connection is swallowed and reported as "not switched off", so a
    // failed lookup leaves this case to the generic box.
    try {
        const auto revenueDetail = side.configValue("CONTAS", "RECEITA_DETALHE");
        const auto discountDetail = side.configValue("CONTAS", "CTA_PAG_DESCO");
        // Both readings must succeed; if either one is nullopt, the other is not looked at even if
        // it is "N".
        if (!revenueDetail || !discountDetail)
            return false;
        return isNo(revenueDetail) || isNo(discountDetail);
    } catch (...) {
        return false;
    }
}

// nullopt covers both a failed connection and an exception, and the caller then treats the
// blocked-database text as unexplained.
std::optional<DatabaseLock> readLock(SideQueries& side) {
    try {
        return side.databaseLock();
    } catch (...) {
        return std::nullopt;
    }
}

// From `marker` up to and including the next double quote; the rest of the message when
// the quote is missing.
std::string_view markedText(std::string_view message, std::string_view upper,
                            std::string_view marker) {
    // The offset is found in `upper` but used on `message`. Upper-casing changes only a-z bytes,
    // so both strings have the same length and offsets. Every caller checks the marker first, so
    // `at` is never npos here.
    const auto at = upper.find(marker);
    if (const auto piece = errtext::throughNextDoubleQuote(message, at))
        return *piece;
    return message.substr(at);
}

} // namespace

DatabaseErrorReportResult databaseErrorReport(std::string_view message, SideQueries& side) {
    DatabaseErrorReportResult result;
    const auto upper = upperAscii(message);
    // Set by each case that adds a box, apart from the deadlock, which returns early. The generic
    // "Ocorreram Problemas" box is added only when it stays false.
    bool explained = false;

    // The side query runs last in this condition. Because of short-circuiting, the configuration
    // is read only when all four markers are present.
    if (contains(upper, "UNQ1_DESCON_DETALHE") && contains(upper, "_RECEIT_DESCON_DETALHE") &&
        contains(upper, "_DESCSUB") && contains(upper, "_SUBORD") &&
        discountDetailSwitchedOff(side)) {
        result.messages.push_back(warningBox(concat(
            {"Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\r"
             "O detalhamento da receita ou dos descontos de pagamento está desligado na "
             "configuração do sistema (\"RECEITA_DETALHE\" ou \"CTA_PAG_DESCO\" igual a \"N\"), "
             "e o mesmo desconto já foi lançado para esta receita.\r"
             "Verifique a configuração ou entre em contato com o suporte técnico.\r\r"
             "Descrição do problema: \r",
             message})));
        explained = true;
    }
    // Returns at once with the end-program action. A discount box added above stays in the result,
    // but the later cases and the generic fallback are never reached.
    if (contains(upper, "DEADLOCK")) {
        result.messages.push_back(warningBox(concat(
            {"Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir "
             "o problema entre em contato com seu representante ou suporte técnico, informando o "
             "problema abaixo.\r\rDescrição do problema: \r",
             message})));
        result.shown = true;
        result.action = ErrorAction::endProgram();
        return result;
    }
    // The box quotes the part of the original message that starts at the marker, through the next
    // double quote.
    if (contains(upper, "VALOR_MENOR_ANULADO")) {
        result.messages.push_back(errorBox(concat(
            {"Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo "
             "devido já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:",
             "\r", markedText(message, upper, "VALOR_MENOR_ANULADO")})));
        explained = true;
    }
    // Any "FK_" in the text matches. A message that also holds "PK_" gets this box and the
    // primary-key box below, in that order.
    if (contains(upper, "FK_")) {
        result.messages.push_back(errorBox(
            concat({"Atenção!!! \r\rExistem Registros que dependem do Registro que você está "
                    "tentando alterar ou excluir...\rA Operação será cancelada.\r\r Erro de "
                    "chave estrangeira:",
                    "\r", markedText(message, upper, "FK_")})));
        explained = true;
    }
    // Unlike the cases above, this box appends the upper-cased copy of the message instead of the
    // original text.
    if (contains(upper, "UNIQUE INDEX") || contains(upper, "PK_")) {
        result.messages.push_back(errorBox(
            concat({"Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA "
                    "Operação será cancelada.\r",
                    upper})));
        explained = true;
    }
    // This box quotes nothing from the message.
    if (contains(upper, "MUST HAVE A VALUE")) {
        result.messages.push_back(errorBox(
            "Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor"));
        explained = true;
    }
    // Like the primary-key box, this one appends the upper-cased message.
    if (contains(upper, "COLUMN UNKNOWN")) {
        result.messages.push_back(errorBox(concat(
            {"Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar "
             "Atualização do TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio "
             "Anterior\r\rErro Campo Não Encontrado:",
             upper})));
        explained = true;
    }
    // Only a-z are upper-cased, so the accented letters of these texts stay lower case.
    if (contains(upper, "OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!") ||
        contains(upper, "FALHA CATASTRóFICA")) {
        // When the lock cannot be read, `explained` stays false and only the generic box follows.
        if (const auto lock = readLock(side)) {
            // Only "S", after trimming, counts as locked. That gives the box naming the user and
            // their lock message; any other value shows the original database message on its own.
            if (trimmed(lock->locked, errtext::kMessageBlanks) == "S")
                result.messages.push_back(errorBox(
                    concat({"Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para "
                            "manutenção!\r\rA Operação será cancelada.\r\rUsuário responsável pelo "
                            "bloqueio: ",
                            lock->lockedBy, "\r", "Mensagem do usuário: ", lock->lockMessage, "\r",
                            "\r", "Erro:", message})));
            else
                result.messages.push_back(errorBox(std::string(message)));
            explained = true;
        }
    }
    if (!explained)
        result.messages.push_back(errorBox(concat({"Ocorreram Problemas...\r", message})));
    // Every path that reaches this line has added at least one box, either a recognised case or
    // the generic fallback, so `shown` ends up true here.
    result.shown = !result.messages.empty();
    return result;
}

} // namespace tcerj

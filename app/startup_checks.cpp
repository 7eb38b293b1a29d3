/*
 * Runs the checks needed when the main window opens and gathers them in a StartupReport of names,
 * details and message boxes, without showing anything itself. runStartupChecks first moves the
 * budget court codes, then checks the definitions script number. A failure there stops the run;
 * otherwise the two sibling programs' file versions are compared with their minimums. endProgram
 * is set when any gathered check failed.
 */
#include "app/startup_checks.h"

#include "common/pe_version.h"
#include "db/result_set.h"
#include "db/transaction.h"

#include <charconv>
#include <system_error>

namespace tcerj {
namespace {

UserMessage notice(std::string text) {
    return {"Atenção", std::move(text), MessageIcon::Information};
}

// The first time a database is used here, the court codes of the budget lines sit in
// BALCO_TCE; they move to COD_TCE once, in one transaction per table.
StartupCheck moveBudgetCourtCodes(db::Connection& connection) {
    StartupCheck check{"Códigos TCE do orçamento", true, {}, {}};
    std::vector<std::string> moved;
    for (const char* table : {"DESDIS", "RECDIS"}) {
        const std::string t(table);
        auto count = connection.query("SELECT COUNT(*) AS TOT FROM " + t +
                                      " WHERE COALESCE(COD_TCE, '') <> ''");
        const long long total = count.next() ? count.integer(0).value_or(0) : 0;
        // The count's result set is closed before a transaction starts on the same connection.
        count.close();
        // A table where any row already has a COD_TCE is left alone, which keeps the move from
        // running twice. While every COD_TCE is empty, the move repeats at each start.
        if (total != 0)
            continue;
        auto tx = connection.begin();
        // Both updates go in one transaction, copying before clearing, since clearing first would
        // lose the codes.
        tx.execute("UPDATE " + t + " SET COD_TCE = BALCO_TCE");
        tx.execute("UPDATE " + t + " SET BALCO_TCE = NULL");
        tx.commit();
        moved.push_back(t);
    }
    // Example: if only RECDIS moved, the detail ends "em RECDIS"; if both moved, it ends "em
    // DESDIS e RECDIS".
    check.detail = moved.empty() ? "nada a mover"
                                 : "códigos movidos de BALCO_TCE para COD_TCE em " +
                                       (moved.size() == 2 ? moved[0] + " e " + moved[1] : moved[0]);
    return check;
}

StartupCheck checkDefinitionsVersion(db::Connection& connection) {
    StartupCheck check{"Versão da TABDEF", true, {}, {}};
    auto versao = connection.query("SELECT NROSCRIPT FROM VERSAO");
    // A missing VERSAO row reads as script 0, which fails the check. Likewise 8006 is below the
    // minimum of 8007 and fails.
    const long long script = versao.next() ? versao.integer(0).value_or(0) : 0;
    versao.close();
    check.detail = "NROSCRIPT " + std::to_string(script);
    if (script < kMinimumDefinitionsScript) {
        check.passed = false;
        check.messages.push_back(
            notice("A Tabela de Definições (TABDEF) está desatualizada!!!\rEntre no Módulo "
                   "Principal > Menu Atualização e efetue a atualização do mesmo!!!"));
    }
    return check;
}

// The whole text must form one number. Empty text, trailing characters as in "12a", or a value out
// of long long's range give nothing.
std::optional<long long> toNumber(const std::string& digits) {
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace

StartupCheck checkSiblingProgram(const std::filesystem::path& programFolder,
                                 std::string_view fileName, long long minimum,
                                 const std::string& fiscalYear) {
    const bool ledger = fileName == kLedgerProgram;
    StartupCheck check{ledger ? "Diário PCASP" : "DEFUPDATE8", true, {}, {}};
    const auto file = programFolder / std::string(fileName);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        check.passed = false;
        check.messages.push_back(
            notice(ledger ? "O Arquivo Diario PCASP não foi encontrado.\r\rAtualize seu sistema."
                          : "Arquivo \"DEFUPDATE8\" (ZEPH - Auxiliares(TabDef)) não foi "
                            "encontrado.\r\rAtualize seu sistema."));
    }
    const std::string digits = fileVersionDigits(file);
    check.detail = std::string(fileName) + " versão " + digits;
    const auto version = toNumber(digits);
    // With no readable number, the check returns with passed as it stands, which is false only
    // when the file was missing.
    if (!version)
        return check; // an unreadable version ends this check silently
    // Example: digits "800182" against the minimum 800183 fail, and the DEFUPDATE8 message names
    // the fiscal year.
    if (*version < minimum) {
        check.passed = false;
        check.messages.push_back(notice(
            ledger ? "Necessário atualizar o Módulo \"Diário\" antes de continuar.\r\rVersão "
                     "Atual: \"" +
                         digits + "\""
                   : "Atualize e Execute o arquivo \"DEFUPDATE8\" (ZEPH - Auxiliares(TabDef)) "
                     "do atual exercício (" +
                         fiscalYear + ")\r\rVersão Atual: \"" + digits + "\""));
    }
    return check;
}

StartupReport runStartupChecks(Session& session, const std::filesystem::path& programFolder) {
    StartupReport report;
    report.checks.push_back(moveBudgetCourtCodes(session.connection()));
    report.checks.push_back(checkDefinitionsVersion(session.connection()));
    // A stale definitions table ends the run before the program files are looked at; the
    // court-code move above has already been committed by then.
    if (!report.checks.back().passed) {
        report.endProgram = true; // the remaining checks are skipped
        return report;
    }
    report.checks.push_back(checkSiblingProgram(programFolder, kDefUpdateProgram,
                                                kMinimumDefUpdateVersion, session.fiscalYear()));
    report.checks.push_back(checkSiblingProgram(programFolder, kLedgerProgram,
                                                kMinimumLedgerVersion, session.fiscalYear()));
    // endProgram becomes true when any check failed. Every check's messages stay in order for the
    // interface to show.
    for (const auto& check : report.checks)
        report.endProgram = report.endProgram || !check.passed;
    return report;
}

} // namespace tcerj

#include "gui/shell/main_window_texts.h"

#include "common/program_version.h"
#include "common/text_filters.h"
#include "db/result_set.h"
#include "sigfis/generation_checks.h"

namespace tcerj::gui {

MainWindowTexts mainWindowTexts(Session& session, const SuiteEntitySettings& suite) {
    MainWindowTexts t;
    const std::string& year = session.fiscalYear();
    t.title = "Tribunal de Contas do Estado do Rio de Janeiro - Versão: " + programVersion() +
              " - SIGFIS VERSÃO " + year;
    t.year = "- " + year + " ";
    t.fiscalYear = "EXERC:" + year;
    t.version = "VRS: " + programVersion();
    {
        auto rows = session.connection().query("SELECT CLNT1 FROM CADCLI");
        t.client = rows.next() ? rows.textTrimmed(0).value_or("") : "";
    }
    t.entity = "...";
    if (!suite.severalEntities()) {
        // An EMPRESA that is missing or not a whole number names no entity.
        t.entity.clear();
        if (const auto code = sigfis::parseEntityCode(suite.empresa)) {
            auto rows = session.connection().query(
                "select EMPRESA, NOME from TABEMPRESA WHERE EMPRESA = ?", {*code});
            if (rows.next())
                t.entity =
                    rows.textTrimmed(0).value_or("") + ". " + rows.textTrimmed(1).value_or("");
        }
        // Without a known entity (a fresh installation has no suite settings yet) the
        // header names the municipality rather than showing the year alone.
        if (t.entity.empty())
            t.entity = t.client;
    }
    return t;
}

} // namespace tcerj::gui

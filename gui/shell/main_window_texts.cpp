#include "gui/shell/main_window_texts.h"

#include "app/db_result_set.h"
#include "common/program_version.h"
#include "common/text_filters.h"
#include "sigfis/generation_checks.h"

namespace tcerj::gui {

MainWindowTexts mainWindowTexts(Tdm& tdm, const SuiteEntitySettings& suite) {
    MainWindowTexts t;
    const std::string& year = tdm.DMExercicio();
    t.title = "Tribunal de Contas do Estado do Rio de Janeiro - Versão: " + ProgramVersion() +
              " - SIGFIS VERSÃO " + year;
    t.year = "- " + year + " ";
    t.exercicio = "EXERC:" + year;
    t.versao = "VRS: " + ProgramVersion();
    {
        auto rows = tdm.Conexao().query("SELECT CLNT1 FROM CADCLI");
        t.cliente = rows.next() ? rows.textTrimmed(0).value_or("") : "";
    }
    t.entity = "...";
    if (!suite.severalEntities()) {
        // An EMPRESA that is missing or not a whole number names no entity.
        t.entity.clear();
        if (const auto code = sigfis::parseEntityCode(suite.empresa)) {
            auto rows = tdm.Conexao().query(
                "select EMPRESA, NOME from TABEMPRESA WHERE EMPRESA = ?", {*code});
            if (rows.next())
                t.entity =
                    rows.textTrimmed(0).value_or("") + ". " + rows.textTrimmed(1).value_or("");
        }
    }
    return t;
}

} // namespace tcerj::gui

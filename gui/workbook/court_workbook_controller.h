// What the window "Importador XLS para XML" does, without its widgets: the folders it shows,
// the workbook it proposes, and a run of the import turned into the message the window shows.
#pragma once

#include "app/court_workbook_import.h"
#include "common/error_translation.h"

#include <string>

namespace tcerj {
class Session;
}

namespace tcerj::gui {

inline constexpr const char* kCourtWorkbookTitle = "Importador XLS para XML";
inline constexpr const char* kCourtWorkbookFilter = "Arquivos do Execel (*.xls)";
inline constexpr const char* kCourtWorkbookInstructions =
    "Para ajustar a importação com novos dados do exercicio será necessário acessar o site do "
    "tce e copiar as informações de \"Fonte de Recurso\", \"Especificação da Receita e "
    "Despesa\" e \"Plano de Contas\" e inserir no xls \"Plano_de_contas_PCASP_RJ.xls\" que se "
    "encontra no caminho acima descrito. Haverá 4 abas para inserir estas informações "
    "separadamente. Feito isso, salve e importe o XLS para o sistema incluir as novas "
    "informações.\n\nObs.: Para o Plano de Contas haverá uma coluna chamada \"TIPO\" que "
    "deverá ser preenchido com 0 \"zero\"(Sintética) ou 1 \"um\" (Analitica) pois esta coluna "
    "não existe no site do tce e precisa ser inserida manualmente pelo usuário.";

class CourtWorkbookController {
public:
    explicit CourtWorkbookController(CourtWorkbookFolders folders);
    // The folders of the session, read from ZEPH.INI now.
    static CourtWorkbookController forSession(const Session& session);

    // "Selecione o Arquivo XLS" starts with the definitions folder and the workbook's name.
    std::string initialWorkbookPath() const;
    // "Salvar Arquivo em: "
    std::string outputFolder() const;

    struct Outcome {
        bool written = false;
        UserMessage message;
    };
    // Imports the workbook; every failure (missing file, another format, a malformed sheet, a
    // write that failed) becomes the message, and then no file was changed.
    Outcome run(const std::string& workbookPath, CourtWorkbookProgress& progress) const;

private:
    CourtWorkbookFolders folders_;
};

} // namespace tcerj::gui

// Icons drawn in code: the state images of the generated-file list and the status icon of
// the error grid.
#pragma once

#include <QIcon>
#include <string>

namespace tcerj::gui {

// 0 "Sendo Preenchido", 1 "Gerado com Sucesso", 2 "Dados incorretos no arquivo",
// 3 "Nenhuma Informação Encontrada", 4 "Não Gerado".
QIcon fileStateIcon(int state);
QString fileStateText(int state);
inline constexpr int kFileStateCount = 5;

// "E" a red cross, "A" a yellow exclamation.
QIcon errorStatusIcon(const std::string& status);

} // namespace tcerj::gui

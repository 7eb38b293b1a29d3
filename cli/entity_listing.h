// The entities as `tcerj entidades` prints them: one line per destination unit (one with the
// destination empty for an entity that has none), as an aligned table or as CSV.
#pragma once

#include <string>
#include <vector>

namespace tcerj::cli {

struct EntityLine {
    std::string entity;          // TABEMPRESA.EMPRESA: --entidade
    std::string name;            // TABEMPRESA.NOME
    std::string courtCode;       // TABEMPRESA.CODAUDESP: --unidade; empty when not related
    std::string destination;     // DESTINO.COD: --destino
    std::string destinationName; // DESTINO.DESTI
};

// Columns padded by characters, the codes aligned right, no trailing spaces; texts from the
// database on one line with no control characters. "Nenhuma entidade cadastrada." alone for
// none.
std::string entityTable(const std::vector<EntityLine>& lines);
// RFC 4180 as `tcerj tabela --csv`: a header, CR LF line ends, a field holding a comma, a
// quote or a line break quoted with its quotes doubled. Line breaks kept (as LF), control
// characters as spaces.
std::string entityCsv(const std::vector<EntityLine>& lines);

} // namespace tcerj::cli

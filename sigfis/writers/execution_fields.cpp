#include "sigfis/writers/execution_fields.h"

namespace tcerj::sigfis {

std::string extraFilter(const TdmGeral& frame) {
    return frame.filtros.ChCNPJ ? " AND (NOT C.INSMF IS NULL OR C.INSMF <> '') " : "";
}

} // namespace tcerj::sigfis

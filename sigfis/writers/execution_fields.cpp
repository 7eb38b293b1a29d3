#include "sigfis/writers/execution_fields.h"

#include "common/field_fill.h"

namespace tcerj::sigfis {

std::string extraFilter(const TdmGeral& frame) {
    return frame.filtros.ChCNPJ ? " AND (NOT C.INSMF IS NULL OR C.INSMF <> '') " : "";
}

std::string yearMonth(TdmGeral& frame) {
    return frame.FieldText("ANO") + ZeroFill(frame.FieldText("MES"), 2);
}

} // namespace tcerj::sigfis

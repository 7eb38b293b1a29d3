/*
 * Builds the optional SQL condition on the supplier document C.INSMF; it is empty unless
 * checksCnpj() holds.
 */
#include "sigfis/writers/execution_fields.h"

namespace tcerj::sigfis {

std::string extraFilter(const WriterContext& frame) {
    return frame.checksCnpj() ? " AND (NOT C.INSMF IS NULL OR C.INSMF <> '') " : "";
}

} // namespace tcerj::sigfis

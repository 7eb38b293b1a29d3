#include "sigfis/generation_request.h"

#include "common/text_filters.h"

namespace tcerj::sigfis {

// Upper-cases the name so that "empenho.txt" matches the stored "EMPENHO.TXT".
bool GenerationRequest::selects(std::string_view fileName) const {
    return files.contains(upperAscii(fileName));
}

} // namespace tcerj::sigfis

// The kinds of signature a responsible person gives the annex reports (TIPO_RELAT), the kinds
// of responsibility each offers (TIPO_RESP) and the annexes each responsibility signs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tcerj::registers {

// "ELABORADO", "CONFERIDO", "VISTO", in the list's order.
const std::vector<std::string>& signatureKinds();

// The responsibilities a kind of signature offers; none for a kind outside the list.
const std::vector<std::string>& responsibilitiesOf(std::string_view signatureKind);

// "Aplica-se aos Anexos 2,5,6 e IX" for "CONTADOR"; empty for a responsibility of no annex.
std::string annexText(std::string_view responsibility);

} // namespace tcerj::registers

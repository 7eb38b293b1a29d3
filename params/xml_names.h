// Field names become attribute names of the XML form's ROW elements, so they must be XML
// names. A field whose name is not one (spaces, leading digit, ...) keeps it as its
// display name and gets a safe attribute name, as the layer does with fieldname/attrname.
#pragma once

#include <string>
#include <string_view>

namespace tcerj {

bool isXmlName(std::string_view name);
// The name with every character an XML name cannot hold replaced by '_' ("Species No" ->
// "Species_No"), and '_' put in front of a leading digit, '-' or '.'.
std::string xmlSafeName(std::string_view name);

} // namespace tcerj

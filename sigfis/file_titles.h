// The title of each SIGFIS file, shown while it is written and in the file lists.
#pragma once

#include <string>
#include <string_view>

namespace tcerj::sigfis {

// Empty for a name outside the catalogue; names are compared in upper case.
std::string fileTitle(std::string_view fileName);

} // namespace tcerj::sigfis

// The running program's own version, shown in the window title, the status bar and some
// dialog captions.
#pragma once

#include <string>
#include <string_view>

namespace tcerj {

// "major.minor.release.build", from the project version the build was made with.
std::string programVersion();

// text + " (" + programVersion() + ")", or just programVersion() when the text is empty or
// only spaces.
std::string programVersionLabel(std::string_view text);

} // namespace tcerj

/*
 * Byte-wise helpers built on toLowerAscii and trimmedIf from the header; none of them decodes
 * UTF-8.
 */
#include "common/ascii.h"

#include <algorithm>

namespace tcerj {

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), toLowerAscii);
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first, so std::equal never reads past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return toLowerAscii(x) == toLowerAscii(y);
           });
}

std::string_view trimmed(std::string_view text, std::string_view blanks) {
    return trimmedIf(text, [blanks](char c) { return blanks.find(c) != std::string_view::npos; });
}

std::string_view trimmedRight(std::string_view text, std::string_view blanks) {
    const auto last = text.find_last_not_of(blanks);
    // An empty text, or one made only of blanks, gives an empty view.
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

} // namespace tcerj

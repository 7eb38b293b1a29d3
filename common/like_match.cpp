/*
 * Walks text and pattern together and steps back to the last '%' when a character fails to match.
 */
#include "common/like_match.h"

#include "common/ascii.h"

namespace tcerj {

bool likeMatches(std::string_view text, std::string_view pattern) {
    // Greedy walk with one backtracking point: the last '%' seen and where the text stood.
    std::size_t t = 0, p = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '%') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == '_' || toUpperAscii(pattern[p]) == toUpperAscii(text[t]))) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // Any '%' left at the end of the pattern matches the empty rest of the text.
    while (p < pattern.size() && pattern[p] == '%')
        ++p;
    return p == pattern.size();
}

} // namespace tcerj

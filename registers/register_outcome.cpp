/*
 * Builds the outcome's full text: message line breaks "\r" become "\n", then each failure follows
 * on its own line.
 */
#include "registers/register_outcome.h"

#include <algorithm>

namespace tcerj::registers {

std::string RegisterOutcome::fullText() const {
    std::string text = message.text;
    std::replace(text.begin(), text.end(), '\r', '\n');
    for (const auto& f : failures)
        text += "\n" + f;
    return text;
}

} // namespace tcerj::registers

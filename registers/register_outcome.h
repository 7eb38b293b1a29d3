// What a register's operation did, for the window that asked and for the command line.
#pragma once

#include "common/error_translation.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tcerj::registers {

// `message` is what the window shows (its title, text and icon are the register's own);
// `failures` names each row or entity that made it fail.
struct RegisterOutcome {
    bool ok = false;
    UserMessage message;
    std::vector<std::string> failures;
    std::size_t rows = 0; // rows written or deleted

    // The message text with "\r" as line breaks, then each failure on a line of its own.
    std::string fullText() const;
};

} // namespace tcerj::registers

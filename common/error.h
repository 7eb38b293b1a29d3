// An error meant for the user: its text is already the Portuguese message to show.
#pragma once

#include <stdexcept>
#include <string>

namespace tcerj {

class UserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tcerj

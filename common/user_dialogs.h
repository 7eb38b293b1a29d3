// What a core operation needs from the person at the program: a notice to read or a
// yes/no question. The desktop shows message boxes; the command line prints and answers
// from its options. Nothing below the user interfaces shows anything by itself.
#pragma once

#include "common/error_translation.h"

namespace tcerj {

class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    virtual void show(const UserMessage& message) = 0;
    // True for "Sim". defaultAnswer is what the dialog's default button answers.
    virtual bool ask(const UserMessage& question, bool defaultAnswer) = 0;
};

} // namespace tcerj

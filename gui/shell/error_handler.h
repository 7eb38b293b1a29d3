// The application-wide handler: every error that escapes a command or an event handler ends
// here, is turned into the user's Portuguese message and, when the translation says so,
// reconnects the database or ends the program. Otherwise the program goes on.
#pragma once

#include "common/error_translation.h"
#include "common/user_dialogs.h"

#include <exception>
#include <functional>

namespace tcerj::gui {

class ErrorHandler {
public:
    struct Actions {
        std::function<void()> reconnect;  // close and reopen the session's connection
        std::function<void()> endProgram; // quit the event loop
    };

    ErrorHandler(UserDialogs& dialogs, Actions actions);

    // Never throws. A failing reconnection is reported in its turn, once.
    void handle(std::exception_ptr error) noexcept;

    // How the error reaches the translation: the database's own texts are "other"
    // errors, the layer's conversions are conversion errors.
    static ErrorDescription describe(std::exception_ptr error);

    // The handler of the running program, when one is installed.
    static ErrorHandler* installed();
    static void install(ErrorHandler* handler);

private:
    void handleOnce(std::exception_ptr error, bool mayReconnect) noexcept;
    UserDialogs& dialogs_;
    Actions actions_;
};

// Runs an action and hands whatever escapes it to the installed handler (or swallows it
// when none is installed). For code that runs outside Qt's event delivery.
void guarded(const std::function<void()>& action) noexcept;

} // namespace tcerj::gui

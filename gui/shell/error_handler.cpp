/*
 * Turns any escaped exception into the user's messages and a follow-up action. handleOnce rethrows
 * the error to tell a UserError from the rest, describe sorts the rest for translateError, the
 * dialogs show each resulting message in turn, and then the report's action may reconnect or end
 * the program. One handler pointer is kept for the whole program through install and installed;
 * guarded and DesktopApplication::notify both reach the handler through it.
 */
#include "gui/shell/error_handler.h"

#include "common/error.h"
#include "db/error.h"

namespace tcerj::gui {
namespace {

ErrorHandler* g_installed = nullptr;

} // namespace

ErrorHandler::ErrorHandler(UserDialogs& dialogs, Actions actions)
    : dialogs_(dialogs), actions_(std::move(actions)) {}

ErrorHandler* ErrorHandler::installed() {
    return g_installed;
}

void ErrorHandler::install(ErrorHandler* handler) {
    g_installed = handler;
}

ErrorDescription ErrorHandler::describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const db::DbConversionError& e) {
        return {ErrorKind::Conversion, e.what(), false};
    } catch (const db::DbError& e) {
        // The database's own message is preferred; what() is used only when that message is empty.
        return {ErrorKind::Other, e.dbMessage().empty() ? e.what() : e.dbMessage(), false};
    } catch (const std::invalid_argument& e) {
        // invalid_argument and out_of_range are what std::stoi and its kin throw on bad or too
        // large text, so both count as conversion errors.
        return {ErrorKind::Conversion, e.what(), false};
    } catch (const std::out_of_range& e) {
        return {ErrorKind::Conversion, e.what(), false};
    } catch (const std::exception& e) {
        return {ErrorKind::Other, e.what(), false};
    } catch (...) {
        return {ErrorKind::Other, "Erro desconhecido.", false};
    }
}

void ErrorHandler::handle(std::exception_ptr error) noexcept {
    handleOnce(error, true);
}

void ErrorHandler::handleOnce(std::exception_ptr error, bool mayReconnect) noexcept {
    try {
        ErrorReport report;
        // Rethrowing inside its own try lets the catch clauses pick the error's type; the outer
        // try keeps handleOnce from throwing even if showing a box fails.
        try {
            std::rethrow_exception(error);
        } catch (const UserError& e) {
            // Already the user's message: shown as it is.
            report.messages.push_back({"Atenção", e.what(), MessageIcon::Information});
        } catch (...) {
            // The same error is passed on as current_exception so describe can rethrow and sort it
            // again.
            report = translateError(describe(std::current_exception()));
        }
        for (const auto& message : report.messages)
            dialogs_.show(message);
        switch (report.action.kind) {
        case ErrorActionKind::Reconnect:
            // mayReconnect is true only on the first call. A reconnection that throws is handled
            // with it false, so its message is shown but no second reconnection is tried, and the
            // recursion is never more than one level deep.
            if (mayReconnect && actions_.reconnect) {
                try {
                    actions_.reconnect();
                } catch (...) {
                    handleOnce(std::current_exception(), false);
                }
            }
            break;
        case ErrorActionKind::EndProgram:
            if (actions_.endProgram)
                actions_.endProgram();
            break;
        case ErrorActionKind::None:
            break;
        }
    } catch (...) {
        // A box that cannot be shown leaves nothing more to do.
    }
}

void guarded(const std::function<void()>& action) noexcept {
    try {
        action();
    } catch (...) {
        // With no handler installed the error is dropped without a message.
        if (ErrorHandler* handler = ErrorHandler::installed())
            handler->handle(std::current_exception());
    }
}

} // namespace tcerj::gui

// Turns an error that escaped an operation into the Portuguese message the user sees, and
// says what the session must do next (reconnect, end the program). No window here: the
// desktop shows the messages and the session applies the action.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj {

enum class MessageIcon { Information, Warning, Error };

// One message box. In `text`, "\r" is the line break the boxes expect.
struct UserMessage {
    std::string title;
    std::string text;
    MessageIcon icon = MessageIcon::Information;

    friend bool operator==(const UserMessage&, const UserMessage&) = default;
};

enum class ErrorActionKind { None, Reconnect, EndProgram };

// What follows the messages. For Reconnect the main connection is given `tagBeforeClose`,
// closed, given `tagBeforeReopen` when there is one, and opened again. A failure of that
// reopening is a new error and goes through translateError in its turn.
struct ErrorAction {
    ErrorActionKind kind = ErrorActionKind::None;
    int tagBeforeClose = 0;
    std::optional<int> tagBeforeReopen;

    static ErrorAction none() { return {}; }
    static ErrorAction endProgram() { return {ErrorActionKind::EndProgram, 0, std::nullopt}; }
    static ErrorAction reconnect(int beforeClose, std::optional<int> beforeReopen) {
        return {ErrorActionKind::Reconnect, beforeClose, beforeReopen};
    }

    friend bool operator==(const ErrorAction&, const ErrorAction&) = default;
};

// How the error reached the handler.
// - Database: errors of our data layer's datasets and fields (required field, range, ...).
// - Conversion: text that did not convert to a number or a date.
// - MemoryAccess: an invalid memory access inside the program.
// - Other: everything else, including the Firebird client's own errors (status texts such
//   as "Table unknown", "Column unknown", "Unable to complete network request"), which
//   is where their structure and connection cases are recognised.
enum class ErrorKind { Database, Conversion, MemoryAccess, Other };

struct ErrorDescription {
    ErrorKind kind = ErrorKind::Other;
    std::string message;
    bool underDebugger = false; // only read for MemoryAccess
};

// Messages in the order they are shown, then the action.
struct ErrorReport {
    std::vector<UserMessage> messages;
    ErrorAction action;
};

// The application-wide handler's translation. Never throws on any message text; a name
// that cannot be picked out of a message makes that case give way to the following ones,
// so odd texts end up shown as they are.
ErrorReport translateError(const ErrorDescription& error);

// Our data layer's range message, the one translateError takes apart:
//   <value> is not a valid value for field '<field>'. The allowed range is <min> to <max>
std::string rangeErrorMessage(std::string_view value, std::string_view field,
                              std::string_view minimum, std::string_view maximum);

} // namespace tcerj

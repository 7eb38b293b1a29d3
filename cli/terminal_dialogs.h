// Message boxes on a terminal: notices go to standard error, questions take the answer of
// the dialog's default button (the command line never waits for typing).
#pragma once

#include "common/user_dialogs.h"

#include <ostream>
#include <string>

namespace tcerj::cli {

// Every text the terminal shows that comes from the database, the log or a message goes
// through here: control characters (C0, DEL and the C1 range U+0080..U+009F) become spaces,
// so an escape sequence stored in a record never drives the terminal. "\r" in a message is
// the line break of the boxes; on a terminal it becomes a new line indented under the title.
std::string terminalText(const std::string& text, const std::string& indent);
// The same for a text shown on one line (a title, a key, a cell): a line break leaves one
// space.
std::string terminalLine(const std::string& text);

class TerminalDialogs : public UserDialogs {
public:
    explicit TerminalDialogs(std::ostream& out) : out_(out) {}
    void show(const UserMessage& message) override;
    bool ask(const UserMessage& question, bool defaultAnswer) override;

private:
    std::ostream& out_;
};

} // namespace tcerj::cli

#include "cli/terminal_dialogs.h"

namespace tcerj::cli {

std::string terminalText(const std::string& text, const std::string& indent) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += '\n';
            out += indent;
        } else {
            out += c;
        }
    }
    return out;
}

void TerminalDialogs::show(const UserMessage& message) {
    out_ << message.title << ": " << terminalText(message.text, "    ") << '\n';
}

bool TerminalDialogs::ask(const UserMessage& question, bool defaultAnswer) {
    out_ << question.title << ": " << terminalText(question.text, "    ") << '\n'
         << "    -> " << (defaultAnswer ? "Sim" : "Não") << " (resposta padrão)\n";
    return defaultAnswer;
}

} // namespace tcerj::cli

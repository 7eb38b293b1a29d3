/*
 * Makes text that will reach the terminal unable to send it control sequences, and prints message
 * boxes with it. Both public filters first turn C1 controls, in their two-byte UTF-8 form, into
 * spaces, then pass the result to controlCharsAsSpaces. terminalText then turns each remaining
 * line break into a newline plus the indent, while terminalLine passes the text to
 * lineBreaksAsSpaces. TerminalDialogs writes to the stream it was given, and ask prints the
 * default answer and returns it without reading any input.
 */
#include "cli/terminal_dialogs.h"

#include "common/text_filters.h"

namespace tcerj::cli {
namespace {

// UTF-8 of U+0080..U+009F: C2 80..C2 9F. A terminal may take them as controls (U+009B is
// the one-character CSI), so they go as the other controls do.
std::string c1ControlsAsSpaces(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // next is 0 past the end of the text, so a lone 0xC2 as the last byte is copied as it is
        // and nothing past the end is read.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // Example: C2 9B becomes one space, and ++i skips the 9B. C2 A0 is outside 80..9F, so it
        // is copied.
        if (static_cast<unsigned char>(text[i]) == 0xC2 && next >= 0x80 && next <= 0x9F) {
            out += ' ';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string withoutControls(const std::string& text) {
    // C1 pairs are replaced as whole two-byte sequences before controlCharsAsSpaces sees the text.
    return controlCharsAsSpaces(c1ControlsAsSpaces(text));
}

} // namespace

std::string terminalText(const std::string& text, const std::string& indent) {
    const std::string shown = withoutControls(text);
    std::string out;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char c = shown[i];
        if (c == '\r' || c == '\n') {
            // A CR LF pair counts as one break: "a\r\nb" with indent "    " gives "a\n    b", not
            // two newlines.
            if (c == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n')
                ++i;
            out += '\n';
            out += indent;
        } else {
            out += c;
        }
    }
    return out;
}

std::string terminalLine(const std::string& text) {
    return lineBreaksAsSpaces(withoutControls(text));
}

void TerminalDialogs::show(const UserMessage& message) {
    out_ << terminalLine(message.title) << ": " << terminalText(message.text, "    ") << '\n';
}

bool TerminalDialogs::ask(const UserMessage& question, bool defaultAnswer) {
    out_ << terminalLine(question.title) << ": " << terminalText(question.text, "    ") << '\n'
         << "    -> " << (defaultAnswer ? "Sim" : "Não") << " (resposta padrão)\n";
    // Nothing is read, so the answer printed (Sim or Não) is always the one returned.
    return defaultAnswer;
}

} // namespace tcerj::cli

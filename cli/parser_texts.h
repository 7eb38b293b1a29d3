// The command-line parser speaks Portuguese: the help of every command (labels, the help
// flag, the groups) and the messages of a malformed command line, each with where to look
// for the right form.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace tcerj::cli {

// The help layout with Portuguese labels; options are aligned by characters, not bytes, so
// an accented label keeps its description in the column.
class PortugueseFormatter : public CLI::Formatter {
public:
    PortugueseFormatter();
    std::string make_option(const CLI::Option* option, bool positional) const override;
};

// Applies the Portuguese texts to a command and every command under it; call once every
// command and option is declared. A command that set a formatter of its own derived from
// PortugueseFormatter keeps it.
void usePortuguese(CLI::App& app);

// A parse failure of `command` told in Portuguese.
std::string parseErrorText(const CLI::Error& error, const CLI::App& command);

// "tcerj demo criar": the command as typed, for the pointer to its help.
std::string commandPath(const CLI::App& command);

} // namespace tcerj::cli

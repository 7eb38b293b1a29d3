/*
 * Makes the command-line parser's help and error messages Portuguese. usePortuguese walks the
 * command tree once, giving every command the same PortugueseFormatter, the failure message and
 * renamed default groups. On a parse failure the parser calls failureMessage, which pairs
 * parseErrorText with a pointer to the command's help built by commandPath. parseErrorText picks a
 * translator by the error's type, and each translator cuts names and values out of the parser's
 * English message. When no pattern matches, the English message is kept inside a Portuguese
 * sentence.
 */
#include "cli/parser_texts.h"

#include "common/utf8.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tcerj::cli {
namespace {

// These replace the parser's default group names "Options" and "Subcommands".
constexpr const char* kOptionsGroup = "Opções";
constexpr const char* kCommandsGroup = "Comandos";

// substr clamps, so a prefix longer than the text simply compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// What follows the last ": " of a message of the parser (the arguments it names).
std::string afterColon(const std::string& message) {
    const auto colon = message.rfind(": ");
    return colon == std::string::npos ? std::string() : message.substr(colon + 2);
}

// What precedes the first ": " (the option a message is about).
std::string beforeColon(const std::string& message) {
    // With no ": ", find gives npos and the whole message is returned.
    return message.substr(0, message.find(": "));
}

std::string commandNames(const CLI::App& command) {
    std::string names;
    // The accept-all filter lists every declared subcommand, not just the ones the parse selected,
    // in declaration order.
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App*) { return true; }))
        names += (names.empty() ? "" : ", ") + sub->get_name();
    return names;
}

// What the parser left over, as typed: in the command or (passed through) in one above it.
std::vector<std::string> leftOver(const CLI::App& command) {
    // Because of fallthrough, leftovers may sit in a parent. The walk stops at the first command
    // that has any.
    std::vector<std::string> extras;
    for (const CLI::App* c = &command; c != nullptr && extras.empty(); c = c->get_parent())
        extras = c->remaining();
    return extras;
}

std::string missingCommand(const CLI::App& command) {
    // An unknown name is left over.
    const auto extras = leftOver(command);
    if (!extras.empty())
        return "Comando desconhecido: \"" + extras.front() +
               "\". Comandos: " + commandNames(command) + ".";
    return "Informe o comando: " + commandNames(command) + ".";
}

std::string requiredText(const std::string& message, const CLI::App& command) {
    // These are the parser's texts for a subcommand demanded by require_subcommand and not given.
    if (message == "A subcommand is required" || startsWith(message, "Requires at least"))
        return missingCommand(command);
    const std::string suffix = " is required";
    // The size test keeps the name non-empty. "--x is required" becomes "A opção --x é
    // obrigatória."; "pasta is required" becomes "Falta o argumento <pasta>."
    if (message.size() > suffix.size() &&
        message.compare(message.size() - suffix.size(), suffix.size(), suffix) == 0) {
        const std::string name = message.substr(0, message.size() - suffix.size());
        return startsWith(name, "-") ? "A opção " + name + " é obrigatória."
                                     : "Falta o argumento <" + name + ">.";
    }
    return {};
}

std::string extrasText(const std::string& message, const CLI::App& command) {
    // The parser's message names them last first.
    std::string arguments;
    for (const auto& extra : leftOver(command))
        arguments += (arguments.empty() ? "" : " ") + extra;
    if (arguments.empty())
        arguments = afterColon(message);
    // Any space means several. Only the first one's leading "-" decides between options and
    // arguments.
    const bool several = arguments.find(' ') != std::string::npos;
    if (startsWith(arguments, "-"))
        return (several ? "Opções desconhecidas: " : "Opção desconhecida: ") + arguments + ".";
    return (several ? "Argumentos não esperados: " : "Argumento não esperado: ") + arguments + ".";
}

std::string mismatchText(const std::string& message) {
    // "--x: 1 required TEXT missing" becomes "Falta o valor de --x."
    if (message.find(" required ") != std::string::npos &&
        message.find(" missing") != std::string::npos)
        return "Falta o valor de " + beforeColon(message) + ".";
    // "Expected exactly 2 arguments to --x, got 1"
    const std::string to = " arguments to ";
    const auto at = message.find(to);
    const auto got = message.rfind(", got ");
    // `got > at` keeps the slice forward: the example above gives "Número de valores errado em
    // --x."
    if (startsWith(message, "Expected ") && at != std::string::npos && got != std::string::npos &&
        got > at) {
        const auto name = at + to.size();
        return "Número de valores errado em " + message.substr(name, got - name) + ".";
    }
    return {};
}

std::string conversionText(const std::string& message) {
    const std::string prefix = "Could not convert: ";
    if (startsWith(message, prefix)) {
        const std::string rest = message.substr(prefix.size());
        const auto equals = rest.find(" = ");
        if (equals != std::string::npos)
            return "Valor inválido em " + rest.substr(0, equals) + ": \"" +
                   rest.substr(equals + 3) + "\".";
    }
    if (message.find("flag") != std::string::npos ||
        message.find("true/false") != std::string::npos)
        return "A opção " + beforeColon(message) + " não leva valor.";
    // "The value V is not an allowed value for --x"
    const std::string value = "The value ";
    const std::string allowed = " is not an allowed value for ";
    const auto at = message.find(allowed);
    if (startsWith(message, value) && at != std::string::npos)
        return "Valor inválido em " + message.substr(at + allowed.size()) + ": \"" +
               message.substr(value.size(), at - value.size()) + "\".";
    return {};
}

std::string failureMessage(const CLI::App* command, const CLI::Error& error) {
    // The parser prints this on exit with the error, for example ending "(veja tcerj gerar
    // --help)".
    return "Erro: " + parseErrorText(error, *command) + "\n(veja " + commandPath(*command) +
           " --help)\n";
}

void applyTo(CLI::App& command, const std::shared_ptr<PortugueseFormatter>& formatter) {
    if (!std::dynamic_pointer_cast<PortugueseFormatter>(command.get_formatter()))
        command.formatter(formatter);
    command.failure_message(failureMessage);
    if (CLI::Option* help = command.get_help_ptr())
        help->description("Mostra esta ajuda e sai");
    // Only options left in the default group are moved; named groups keep their names.
    for (CLI::Option* option : command.get_options([](CLI::Option*) { return true; }))
        if (option->get_group() == "Options")
            option->group(kOptionsGroup);
    for (CLI::App* sub : command.get_subcommands([](CLI::App*) { return true; })) {
        if (sub->get_group() == "Subcommands")
            sub->group(kCommandsGroup);
        // Recursion reaches commands at any depth, all sharing the one formatter.
        applyTo(*sub, formatter);
    }
}

} // namespace

PortugueseFormatter::PortugueseFormatter() {
    label("Usage", "Uso");
    label("OPTIONS", "OPÇÕES");
    label("SUBCOMMAND", "COMANDO");
    label("SUBCOMMANDS", "COMANDOS");
    label("Positionals", "Argumentos");
    label("REQUIRED", "OBRIGATÓRIO");
    label("TEXT", "TEXTO");
    // INT, UINT and FLOAT all show as NÚMERO.
    label("INT", "NÚMERO");
    label("UINT", "NÚMERO");
    label("FLOAT", "NÚMERO");
    label("Env", "Variável");
    label("Needs", "Requer");
    label("Excludes", "Exclui");
}

std::string PortugueseFormatter::make_option(const CLI::Option* option, bool positional) const {
    const std::string name = "  " + make_option_name(option, positional) + make_option_opts(option);
    const std::string description = make_option_desc(option);
    // Padding uses characters so multibyte names still align. With a column of 30, a name of 12
    // characters but 13 bytes gets 18 spaces. A name reaching the column puts its description on
    // the next line, and every newline inside the description restarts at the column.
    const std::size_t length = utf8::length(name);
    const std::string column(column_width_, ' ');
    std::string out = name;
    if (!description.empty()) {
        out += length >= column_width_ ? "\n" + column : std::string(column_width_ - length, ' ');
        for (const char c : description) {
            out += c;
            if (c == '\n')
                out += column;
        }
    }
    return out + "\n";
}

void usePortuguese(CLI::App& app) {
    applyTo(app, std::make_shared<PortugueseFormatter>());
}

std::string parseErrorText(const CLI::Error& error, const CLI::App& command) {
    const std::string message = error.what();
    std::string text;
    // Each translator returns empty when its pattern does not match, which falls through to the
    // generic text.
    if (dynamic_cast<const CLI::RequiredError*>(&error))
        text = requiredText(message, command);
    else if (dynamic_cast<const CLI::ExtrasError*>(&error))
        text = extrasText(message, command);
    else if (dynamic_cast<const CLI::ArgumentMismatch*>(&error))
        text = mismatchText(message);
    else if (dynamic_cast<const CLI::ConversionError*>(&error))
        text = conversionText(message);
    else if (dynamic_cast<const CLI::ValidationError*>(&error))
        text = "Valor inválido em " + beforeColon(message) + ".";
    // A message of the parser with no Portuguese form is shown as it came.
    return text.empty() ? "Linha de comando inválida (" + message + ")." : text;
}

std::string commandPath(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::App* c = &command; c != nullptr; c = c->get_parent())
        names.push_back(c->get_parent() == nullptr ? "tcerj" : c->get_name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        path += (path.empty() ? "" : " ") + *it;
    return path;
}

} // namespace tcerj::cli

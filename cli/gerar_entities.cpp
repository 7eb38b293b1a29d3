/*
 * Settles, before any generation, which entities a several-entity `gerar` run covers and the
 * managing and destination unit each one uses, and sums the run up afterwards. The two parsers
 * turn option texts into entity codes and per-entity values, appending each problem to the
 * caller's failures list and going on. planEntities reads TABEMPRESA and DESTINO through the
 * session's connection and gathers its own failures in the plan, so every problem is reported at
 * once. printEntitySummary and worstExitCode then read the EntitySummary rows the run produced.
 */
#include "cli/gerar_entities.h"

#include "cli/exit_codes.h"
#include "cli/terminal_dialogs.h"
#include "common/text_filters.h"
#include "common/utf8.h"
#include "db/result_set.h"
#include "sigfis/generation_checks.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tcerj::cli {
namespace {

// Splits at commas, trims each item and drops empty ones: " 1, ,2," gives {"1", "2"}; with no
// comma left, the whole rest is the last item.
std::vector<std::string> splitList(std::string_view rest) {
    std::vector<std::string> items;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        std::string item = trim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (!item.empty())
            items.push_back(std::move(item));
    }
    return items;
}

// Puts the code in double quotes for messages: 5 gives "5".
std::string quoted(long long entity) {
    return "\"" + std::to_string(entity) + "\"";
}

// One TABEMPRESA row; courtCode is empty when CODAUDESP is null.
struct EntityRow {
    long long entity = 0;
    std::string name;
    std::string courtCode;
};

// Every registered entity in code order; a null EMPRESA reads as 0 and a null NOME as an empty
// name.
std::vector<EntityRow> readEntities(Session& session) {
    std::vector<EntityRow> rows;
    auto result = session.connection().query(
        R"sql(SELECT EMPRESA, NOME, CODAUDESP FROM TABEMPRESA ORDER BY EMPRESA)sql");
    while (result.next()) {
        const auto code = result.integer(2);
        rows.push_back({result.integer(0).value_or(0), result.textTrimmed(1).value_or(""),
                        code ? std::to_string(*code) : std::string()});
    }
    return rows;
}

// The entity's destination codes, trimmed and in code order; planEntities uses their count to take
// the only one or report none or several.
std::vector<std::string> destinationsOf(Session& session, long long entity) {
    std::vector<std::string> codes;
    auto result = session.connection().query(
        R"sql(SELECT COD FROM DESTINO WHERE EMPRESA = ? ORDER BY COD)sql", {entity});
    while (result.next())
        codes.push_back(result.textTrimmed(0).value_or(""));
    return codes;
}

// The exit codes from the mildest to the worst.
int severity(int exitCode) {
    // kExitInvalid and any unlisted code rank 3, above a stop; worstExitCode compares these ranks,
    // never the codes themselves.
    switch (exitCode) {
    case kExitSuccess:
        return 0;
    case kExitFindings:
        return 1;
    case kExitStopped:
        return 2;
    default:
        return 3;
    }
}

} // namespace

// Keeps each code once, at its first place: "2,1,2" gives {2, 1}. A blank text adds one failure;
// each item parseEntityCode rejects adds its own while the others are still read.
std::vector<long long> parseEntityList(const std::string& text,
                                       std::vector<std::string>& failures) {
    std::vector<long long> entities;
    const auto items = splitList(text);
    if (items.empty())
        failures.push_back("Informe as entidades em --entidades, separadas por vírgula (ex.: "
                           "--entidades 1,2,5).");
    for (const auto& item : items) {
        const auto code = sigfis::parseEntityCode(item);
        if (!code) {
            failures.push_back("A Entidade Contábil deve ser um número inteiro: \"" + item +
                               "\"! (opção --entidades)");
            continue;
        }
        if (std::find(entities.begin(), entities.end(), *code) == entities.end())
            entities.push_back(*code);
    }
    return entities;
}

// An item with no '=' or whose entity parseEntityCode rejects is a failure. The value is trimmed
// and may be empty, and a repeated entity keeps its last value: "2=10,2=11" maps 2 to "11".
std::map<long long, std::string> parseEntityValues(const std::string& text, const char* option,
                                                   std::vector<std::string>& failures) {
    std::map<long long, std::string> values;
    for (const auto& item : splitList(text)) {
        const auto equals = item.find('=');
        const auto code = equals == std::string::npos
                              ? std::nullopt
                              : sigfis::parseEntityCode(trim(item.substr(0, equals)));
        if (!code) {
            failures.push_back(std::string("Com várias entidades, ") + option +
                               " recebe pares entidade=código separados por vírgula (ex.: " +
                               option + " 2=1512,5=1515): \"" + item + "\".");
            continue;
        }
        values[*code] = trim(item.substr(equals + 1));
    }
    return values;
}

// Reads the entities once and builds one target per wanted entity, in the wanted order. No failure
// stops the loop; an unknown entity gets no target, but a known one with missing values still gets
// one.
EntityPlan planEntities(Session& session, const std::optional<std::vector<long long>>& chosen,
                        const std::map<long long, std::string>& units,
                        const std::map<long long, std::string>& destinations) {
    EntityPlan plan;
    const std::vector<EntityRow> registered = readEntities(session);
    std::vector<long long> wanted;
    if (chosen)
        wanted = *chosen;
    else
        for (const auto& row : registered)
            wanted.push_back(row.entity);
    if (wanted.empty())
        plan.failures.push_back("Nenhuma entidade cadastrada.");

    for (const long long entity : wanted) {
        const auto row = std::find_if(registered.begin(), registered.end(),
                                      [&](const EntityRow& r) { return r.entity == entity; });
        if (row == registered.end()) {
            plan.failures.push_back("Entidade Contábil " + quoted(entity) + " não cadastrada!");
            continue;
        }
        // managingUnit starts as the court code, so a given --unidade replaces it and only an
        // empty code with no value given is a failure.
        EntityTarget target{entity, row->name, row->courtCode, {}};
        // For entity 2 this is "2=<código>", the pair the messages tell the user to type.
        const std::string pair = std::to_string(entity) + "=<código>";
        if (const auto unit = units.find(entity); unit != units.end())
            target.managingUnit = unit->second;
        else if (target.managingUnit.empty())
            plan.failures.push_back("A Entidade Contábil " + quoted(entity) +
                                    " não tem o código SIGFIS da unidade gestora (CODAUDESP em "
                                    "TABEMPRESA): informe-o com --unidade " +
                                    pair + ".");
        // A given destination wins; entity 1 is never looked up, so without a value its
        // destination stays empty and no failure is raised.
        if (const auto given = destinations.find(entity); given != destinations.end()) {
            target.destination = given->second;
        } else if (entity != 1) {
            const auto codes = destinationsOf(session, entity);
            if (codes.size() == 1) {
                target.destination = codes.front();
            } else if (codes.empty()) {
                plan.failures.push_back("A Entidade Contábil " + quoted(entity) +
                                        " não tem Unidade de Destino cadastrada: cadastre uma e "
                                        "informe-a com --destino " +
                                        pair + ".");
            } else {
                std::string list;
                for (const auto& code : codes)
                    list += (list.empty() ? "" : ", ") + code;
                plan.failures.push_back("A Entidade Contábil " + quoted(entity) +
                                        " tem mais de uma Unidade de Destino (" + list +
                                        "): escolha uma com --destino " + pair + ".");
            }
        }
        plan.targets.push_back(std::move(target));
    }
    // A value for an entity the run does not include is a mistake in the command.
    for (const auto* values : {&units, &destinations})
        for (const auto& [entity, value] : *values)
            if (std::find(wanted.begin(), wanted.end(), entity) == wanted.end())
                plan.failures.push_back(std::string(values == &units ? "--unidade" : "--destino") +
                                        ": a Entidade Contábil " + quoted(entity) +
                                        " não está entre as entidades desta geração.");
    return plan;
}

std::string entityFolderName(long long entity, const std::string& name) {
    std::string folder = std::to_string(entity) + " - " + trim(name);
    for (char& c : folder)
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos ||
            static_cast<unsigned char>(c) < 0x20)
            c = '-';
    // A folder name ending in a dot or a space is not kept as typed on every system.
    while (!folder.empty() && (folder.back() == '.' || folder.back() == ' '))
        folder.pop_back();
    return folder;
}

// All lines, the header included, are built first so each column's width is the widest of them,
// counted in UTF-8 characters by utf8::length, not in bytes.
void printEntitySummary(std::ostream& out, const std::vector<EntitySummary>& rows) {
    constexpr std::size_t kColumns = 5;
    const std::array<std::string, kColumns> heads = {"Entidade", "Nome", "Unidade", "Destino",
                                                     "Resultado"};
    std::vector<std::array<std::string, kColumns>> lines = {heads};
    for (const auto& row : rows)
        lines.push_back({std::to_string(row.target.entity), terminalLine(row.target.name),
                         row.target.managingUnit, row.target.destination,
                         terminalLine(row.result)});
    std::array<std::size_t, kColumns> widths{};
    for (const auto& line : lines)
        for (std::size_t i = 0; i < kColumns; ++i)
            widths[i] = std::max(widths[i], utf8::length(line[i]));
    std::array<std::string, kColumns> rule;
    for (std::size_t i = 0; i < kColumns; ++i)
        rule[i] = std::string(widths[i], '-');
    // The dashed rule goes in below the header once the widths are known.
    lines.insert(lines.begin() + 1, rule);
    out << "Resumo por entidade:\n";
    for (const auto& line : lines) {
        std::string text;
        for (std::size_t i = 0; i < kColumns; ++i) {
            if (i > 0)
                text += "  ";
            const std::size_t length = utf8::length(line[i]);
            const std::string fill(widths[i] > length ? widths[i] - length : 0, ' ');
            // The entity column is padded on the left so codes align right, the rest on the right:
            // with width 8 from "Entidade", entity 2 gets seven spaces before it.
            text += i == 0 ? fill + line[i] : line[i] + fill;
        }
        // Drops the spaces the right padding leaves after the last columns.
        text.erase(text.find_last_not_of(' ') + 1);
        out << text << '\n';
    }
}

// An empty list gives kExitSuccess; on equal rank the earlier row's code is kept.
int worstExitCode(const std::vector<EntitySummary>& rows) {
    int worst = kExitSuccess;
    for (const auto& row : rows)
        if (severity(row.exitCode) > severity(worst))
            worst = row.exitCode;
    return worst;
}

} // namespace tcerj::cli

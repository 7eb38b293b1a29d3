// The options of `tcerj gerar`: read by the parser, then each one checked on its own, every
// failure collected so that one run reports them all; what needs the database is left to the
// generation checks. Options not given come from the
// settings file.
#pragma once

#include "sigfis/generation_checks.h"
#include "sigfis/generation_settings.h"

#include <CLI/CLI.hpp>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tcerj::cli {

// As typed; not given is empty.
struct GerarOptions {
    std::optional<std::string> programFolder;
    std::optional<std::string> month;
    std::optional<std::string> entity;
    std::optional<std::string> entities; // several in one run: "1,2,5"
    bool allEntities = false;
    std::optional<std::string> managingUnit;
    std::optional<std::string> outputFolder;
    std::optional<std::string> destination;
    std::optional<std::string> responsible;
    std::optional<std::string> cpf;
    std::optional<std::string> termStart;
    std::optional<std::string> files;
    std::optional<std::string> relatedOnly;
    bool withoutBidNumber = false;
    bool validateOnly = false;
    std::optional<std::string> filledOnly;
    std::optional<std::string> monthAccountsOnly;
    std::optional<std::string> workers;
};

// An option that cannot be right, with the form field it stands for (None for the options the
// form has no field for), so that the form's own check of that field is not reported again.
struct OptionFailure {
    std::string text;
    sigfis::FormField field = sigfis::FormField::None;
};

// The options that can be judged without the database: each one checked, or not given.
struct CheckedOptions {
    int month = 0;          // 0: not given
    int relatedOnly = -1;   // -1: not given, else 0 or 1
    int filledOnly = -1;    // likewise
    int monthAccounts = -1; // likewise
    std::optional<std::string> termStart;
    std::set<std::string> files; // upper case
    int workers = 1;
    // Several entities in one run: the codes typed (none for every registered entity), and
    // the units and destinations given per entity ("2=1512").
    bool severalEntities = false;
    std::optional<std::vector<long long>> entities;
    std::map<long long, std::string> units;
    std::map<long long, std::string> destinations;
    std::vector<OptionFailure> failures; // in the order of the options' help

    bool passed() const { return failures.empty(); }
};

// Declares the options on the command, its help text included.
void addGerarOptions(CLI::App& command, GerarOptions& options);

// Every option checked; each one that cannot be right is a failure naming it.
CheckedOptions checkOptions(const GerarOptions& options);

// What the form would show: the settings file, then what was typed over it.
void applyOptions(sigfis::GenerationSettings& settings, const GerarOptions& options,
                  const CheckedOptions& checked);

// The option that sets a form field, for the message of a failed check; null for none.
const char* optionOf(sigfis::FormField field);

} // namespace tcerj::cli

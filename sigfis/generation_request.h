// What a generation is asked to do, typed: the entity, the person responsible, where the
// files go, the month and the options, and the files marked. The desktop form and
// `tcerj gerar` both build one after the checks pass; the run reads nothing else.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tcerj::sigfis {

// The thirteenth month item: every month from January up to the last locked one.
inline constexpr int kAllMonths = 13;

struct ResponsiblePerson {
    std::string name;
    std::string cpf;
    std::string termStart; // start of the term, as typed (dd/mm/yyyy or empty)
};

struct GenerationOptions {
    bool relatedAccountsOnly = false;   // leave out accounts without a court relationship
    bool omitProcurementNumber = false; // commitments without their procurement number
    bool filledFilesOnly = false;       // list only the files that received rows
    bool monthAccountsOnly = false;     // ContaCont.txt only for the month's accounts
    bool checkCnpj = false;             // check the CNPJ of the creditors
    // Every query and check of the month runs and the error log is written, but no month
    // folder and no file: a check before the month is closed.
    bool validateOnly = false;
};

struct GenerationRequest {
    long long entity = 0;
    std::string entityName; // TABEMPRESA.NOME
    std::string managingUnit;
    std::optional<std::string> destinationUnit;
    ResponsiblePerson responsible;
    std::filesystem::path outputRoot; // the month folders are made inside it
    int month = 0;                    // 1 to 12, or kAllMonths
    GenerationOptions options;
    // The marked files, in upper case ("EMPENHO.TXT").
    std::set<std::string> files;

    // Whether the file (any case) is marked.
    bool selects(std::string_view fileName) const;
};

} // namespace tcerj::sigfis

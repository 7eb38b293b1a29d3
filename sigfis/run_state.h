// What the user chose for a generation, and the state of one month's files.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace tcerj::sigfis {

struct GenerationInput {
    std::string entity;    // entity code, a whole number
    std::string monthItem; // the month item as shown: "03 - Março", "13 - Até o mês finalizado"
    std::filesystem::path outputRoot; // destination root; must exist
    std::string responsibleName;      // responsible person
    std::string responsibleCpf;
    std::string managingUnit;    // the managing unit's court code
    std::string destinationUnit; // destination unit code, may be empty
    std::string entityName;      // entity name
    std::string termStart;       // start of the responsible person's term, as typed
    bool relatedAccountsOnly = false;
    bool omitProcurementNumber = false;
    bool filledFilesOnly = false;
    bool monthAccountsOnly = false;
    bool checkCnpj = false; // nothing offers it yet
    // The marked items of the file list, in upper case.
    std::set<std::string> selectedFiles;
};

// State image of a file list entry.
enum class FileState { Filling = 0, Written = 1, WithErrors = 2, Empty = 3 };

struct FileEntry {
    std::string file;
    std::string title;
    std::string records; // "Registros"
    std::string date;    // dd/mm/yyyy
    std::string size;    // "1,5 Kb"
    std::string errors;  // "N REGISTROS COM ERROS!" or empty
    FileState state = FileState::Filling;
};

struct Progress {
    int overall = 0;
    int overallMaximum = 130;
    int part = 0;
    int partMaximum = 0; // kUnknownRows while a large query streams
    static constexpr int kUnknownRows = -1;
};

} // namespace tcerj::sigfis

// What the user chose for a generation, and the state of one month's files.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace tcerj::sigfis {

struct FiltrosTela {
    std::string Empresa; // entity code, a whole number
    std::string CboMes;  // the month item as shown: "03 - Março", "13 - Até o mês finalizado"
    std::filesystem::path EdCaminho; // destination root; must exist
    std::string EdNome;              // responsible person
    std::string EdCPF;
    std::string EdUnidade;  // the managing unit's court code
    std::string EdDestino;  // destination unit code, may be empty
    std::string LblNome;    // entity name
    std::string EvDtInicio; // start of the responsible person's term, as typed
    bool ChRelaciona = false;
    bool ChLicitacao = false;
    bool ChCheio = false;
    bool CheckFazFiltroDataDiario = false;
    bool ChCNPJ = false; // no control sets it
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

// The state of one month's files and the progress of a run.
#pragma once

#include <filesystem>
#include <string>

namespace tcerj::sigfis {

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
    int overallMaximum = 0; // two steps per catalogue entry (stepsPerFile)
    int part = 0;
    int partMaximum = 0; // kUnknownRows while a large query streams
    static constexpr int kUnknownRows = -1;
    // A file advances the month's bar by this much, selected or not.
    static constexpr int kStepsPerFile = 2;
};

} // namespace tcerj::sigfis

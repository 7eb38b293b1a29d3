// `tcerj gerar` on the terminal while the run goes: the month's waiting text, the month's
// files done out of its files, the file being written with its rows and that file's own
// errors on the progress line; warnings as lines of their own.
#pragma once

#include "cli/terminal_progress.h"
#include "sigfis/generation_events.h"

#include <map>
#include <string>

namespace tcerj::cli {

class GenerationProgress : public sigfis::GenerationEvents {
public:
    explicit GenerationProgress(ProgressLine& line) : line_(line) {}

    void monthStarted(int month, const std::string& waitingText) override;
    void monthFinished(int month) override;
    void statusChanged(const std::string& title) override;
    void fileAdded(std::size_t index, const sigfis::FileEntry& entry) override;
    void progressChanged(const sigfis::Progress& progress) override;
    void errorLogged(const sigfis::ErrorRow& row, int runErrorCount) override;
    void warning(const UserMessage& message) override;

    // The progress line as it stands.
    std::string text() const;

private:
    void draw(bool force);

    ProgressLine& line_;
    std::string waiting_;
    std::string title_;
    sigfis::Progress progress_;
    std::string file_; // the file being written; empty between files
    std::map<std::string, int> errorsByFile_;
};

} // namespace tcerj::cli

// `tcerj gerar` on the terminal while the run goes: the month's waiting text, the overall
// count, the file being written with its rows and the errors so far on the progress line;
// warnings as lines of their own.
#pragma once

#include "cli/terminal_progress.h"
#include "sigfis/generation_events.h"

#include <string>

namespace tcerj::cli {

class GenerationProgress : public sigfis::GenerationEvents {
public:
    explicit GenerationProgress(ProgressLine& line) : line_(line) {}

    void monthStarted(int month, const std::string& waitingText) override;
    void monthFinished(int month) override;
    void statusChanged(const std::string& title) override;
    void progressChanged(const sigfis::Progress& progress) override;
    void errorLogged(const sigfis::ErrorRow& row, int runErrorCount) override;
    void warning(const UserMessage& message) override;

private:
    void draw(bool force);

    ProgressLine& line_;
    std::string waiting_;
    std::string title_;
    sigfis::Progress progress_;
    int errors_ = 0;
};

} // namespace tcerj::cli

#include "cli/gerar_progress.h"

#include "cli/terminal_dialogs.h"
#include "sigfis/frame.h"

namespace tcerj::cli {

using namespace tcerj::sigfis;

void GenerationProgress::monthStarted(int /*month*/, const std::string& waitingText) {
    waiting_ = waitingText;
    title_.clear();
    errors_ = 0;
    draw(true);
}

void GenerationProgress::monthFinished(int /*month*/) {
    line_.clear();
}

void GenerationProgress::statusChanged(const std::string& title) {
    if (title == title_)
        return;
    title_ = title;
    draw(true);
}

void GenerationProgress::progressChanged(const Progress& progress) {
    progress_ = progress;
    draw(false);
}

void GenerationProgress::errorLogged(const ErrorRow& /*row*/, int runErrorCount) {
    errors_ = runErrorCount;
}

void GenerationProgress::warning(const UserMessage& message) {
    line_.printAbove(message.title + ": " + terminalText(message.text, "    "));
    draw(true);
}

void GenerationProgress::draw(bool force) {
    if (!line_.due(force))
        return;
    std::string line = waiting_ + " [" + std::to_string(progress_.overall) + "/" +
                       std::to_string(progress_.overallMaximum) + "]";
    if (!title_.empty()) {
        line += " " + title_;
        if (progress_.partMaximum > 0)
            line += " (" + std::to_string(progress_.part) + "/" +
                    std::to_string(progress_.partMaximum) + ")";
        else if (progress_.partMaximum == Progress::kUnknownRows)
            line += " (" + std::to_string(progress_.part) + ")";
    }
    if (errors_ > 0)
        line += " - " + WriterContext::errorCountLabel(errors_);
    line_.draw(line, true);
}

} // namespace tcerj::cli

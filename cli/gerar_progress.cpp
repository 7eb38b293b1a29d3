#include "cli/gerar_progress.h"

#include "cli/terminal_dialogs.h"
#include "sigfis/frame.h"

namespace tcerj::cli {

using namespace tcerj::sigfis;

void GenerationProgress::monthStarted(int /*month*/, const std::string& waitingText) {
    waiting_ = terminalLine(waitingText);
    title_.clear();
    file_.clear();
    errorsByFile_.clear();
    draw(true);
}

void GenerationProgress::monthFinished(int /*month*/) {
    line_.clear();
}

void GenerationProgress::statusChanged(const std::string& title) {
    const std::string shown = terminalLine(title);
    if (shown == title_)
        return;
    // A new title is the next file of the catalogue; it is written only once it is added.
    title_ = shown;
    file_.clear();
    draw(true);
}

void GenerationProgress::fileAdded(std::size_t /*index*/, const FileEntry& entry) {
    file_ = entry.file;
    draw(true);
}

void GenerationProgress::progressChanged(const Progress& progress) {
    progress_ = progress;
    draw(false);
}

void GenerationProgress::errorLogged(const ErrorRow& row, int /*runErrorCount*/) {
    ++errorsByFile_[row.tipo];
    draw(false);
}

void GenerationProgress::warning(const UserMessage& message) {
    line_.printAbove(terminalLine(message.title) + ": " + terminalText(message.text, "    "));
    draw(true);
}

std::string GenerationProgress::text() const {
    // The month's bar moves by a fixed number of steps per file: the count shown is files.
    // Before the month knows its files there is nothing to count.
    std::string line = waiting_;
    if (progress_.overallMaximum > 0)
        line += " [" + std::to_string(progress_.overall / Progress::kStepsPerFile) + "/" +
                std::to_string(progress_.overallMaximum / Progress::kStepsPerFile) + "]";
    if (!title_.empty()) {
        line += " " + title_;
        if (progress_.partMaximum > 0)
            line += " (" + std::to_string(progress_.part) + "/" +
                    std::to_string(progress_.partMaximum) + ")";
        else if (progress_.partMaximum == Progress::kUnknownRows)
            line += " (" + std::to_string(progress_.part) + ")";
    }
    if (!file_.empty()) {
        const auto found = errorsByFile_.find(file_);
        if (found != errorsByFile_.end())
            line += " - " + WriterContext::errorCountLabel(found->second);
    }
    return line;
}

void GenerationProgress::draw(bool force) {
    if (line_.due(force))
        line_.draw(text(), true);
}

} // namespace tcerj::cli

// The terminal while a long command runs: one progress line on standard error, redrawn in
// place, and Ctrl+C turned into a request to stop.
#pragma once

#include <chrono>
#include <csignal>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tcerj::cli {

// One line of standard error, redrawn in place; drawn only on a terminal, so redirected
// output never holds progress. Lines longer than the terminal are cut to fit.
class ProgressLine {
public:
    // Draws on standard error when it is a terminal.
    ProgressLine();
    explicit ProgressLine(bool interactive) : interactive_(interactive) {}
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool interactive() const { return interactive_; }
    // Whether a draw would show: unforced redraws come at most ten times a second. Lets a
    // caller skip composing a line that would not be drawn.
    bool due(bool force) const;
    void draw(const std::string& line, bool force);
    void clear();
    // A line of its own above the progress line (which the next draw brings back).
    void printAbove(const std::string& text);

private:
    bool interactive_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};

// The first n characters of a UTF-8 text.
std::string cutToWidth(std::string_view text, std::size_t width);
// Columns of the terminal on standard error; 80 when unknown.
std::size_t terminalWidth();
// Columns of the terminal on standard output; none when the output is piped or redirected,
// so what a script reads is never shortened.
std::optional<std::size_t> standardOutputWidth();

// While alive, Ctrl+C calls `cancel` and prints a notice instead of ending the program; a
// second Ctrl+C calls `cancel` again and prints the second notice (the work stops at once
// and cleans up after itself), and a third ends the program. `cancel` runs in a signal
// handler: atomic stores only. A program started with Ctrl+C ignored (in the background,
// under nohup) is left so. One guard at a time.
class InterruptGuard {
public:
    using Cancel = void (*)(void* target);
    InterruptGuard(Cancel cancel, void* target, const char* notice, const char* secondNotice);
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    bool installed_ = false;
    struct sigaction previous_ {};
};

} // namespace tcerj::cli

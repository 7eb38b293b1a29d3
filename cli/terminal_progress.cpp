/*
 * Keeps a single progress line on standard error and routes SIGINT to a cancel callback.
 * ProgressLine redraws by moving to column 0 and erasing the line. It draws only when interactive_
 * is set, with unforced draws at most once per 100 ms, and drawn_ records whether clear() has
 * anything to erase. The width helpers ask the terminal through TIOCGWINSZ. InterruptGuard fills
 * one static slot and publishes it through an atomic pointer that the handler reads; its
 * destructor restores the previous action and then unpublishes the slot.
 */
#include "cli/terminal_progress.h"

#include "common/utf8.h"

#include <atomic>
#include <cstring>
#include <iostream>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tcerj::cli {
namespace {

struct InterruptTarget {
    InterruptGuard::Cancel cancel = nullptr;
    void* target = nullptr;
    const char* notice = nullptr;
    const char* secondNotice = nullptr;
};

// SIGINTs received since the guard installed the handler; the constructor resets it to zero.
std::atomic<int> g_interrupts{0};

std::atomic<const InterruptTarget*> g_interruptTarget{nullptr};
// The pointer must be lock-free, so that loading it inside the signal handler is
// async-signal-safe.
static_assert(std::atomic<const InterruptTarget*>::is_always_lock_free);

extern "C" void onInterrupt(int) {
    const InterruptTarget* target = g_interruptTarget.load();
    // Once the destructor has cleared the pointer, a signal that still reaches this handler does
    // nothing.
    if (target == nullptr)
        return;
    // The first signal makes the count 1 and the second 2; from the second on, SIGINT is given
    // back its default action.
    const bool second = ++g_interrupts >= 2;
    if (second) {
        // The next one finds the default action and ends the program.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(SIGINT, &fallback, nullptr);
    }
    target->cancel(target->target);
    const char* notice = second ? target->secondNotice : target->notice;
    // write is used rather than a stream because it is async-signal-safe; its result is dropped,
    // since a handler can do nothing about a failure.
    const auto written = write(STDERR_FILENO, notice, std::strlen(notice));
    (void)written;
}

} // namespace

// --- the progress line -------------------------------------------------------------------

ProgressLine::ProgressLine() : interactive_(isatty(STDERR_FILENO) == 1) {}

ProgressLine::~ProgressLine() {
    clear();
}

bool ProgressLine::due(bool force) const {
    // Example: with lastDraw_ 60 ms ago an unforced draw is skipped, and at 100 ms it shows. A
    // non-interactive line never draws, even when forced.
    return interactive_ && (force || std::chrono::steady_clock::now() - lastDraw_ >=
                                         std::chrono::milliseconds(100));
}

void ProgressLine::draw(const std::string& line, bool force) {
    if (!due(force))
        return;
    lastDraw_ = std::chrono::steady_clock::now();
    // \r returns to column 0 and ESC[K erases to the end of the line; one column is left free, so
    // the line never fills the whole width.
    std::cerr << "\r\033[K" << cutToWidth(line, terminalWidth() - 1) << std::flush;
    drawn_ = true;
}

void ProgressLine::clear() {
    if (interactive_ && drawn_) {
        std::cerr << "\r\033[K" << std::flush;
        drawn_ = false;
    }
}

void ProgressLine::printAbove(const std::string& text) {
    clear();
    std::cerr << text << std::endl;
}

std::string cutToWidth(std::string_view text, std::size_t width) {
    // The width counts code points, not display columns, so a wide or combining character counts
    // as one.
    const std::u32string cps = utf8::decode(text);
    if (cps.size() <= width)
        return std::string(text);
    return utf8::encode(std::u32string_view(cps).substr(0, width));
}

namespace {

std::optional<std::size_t> columnsOf(int descriptor) {
    winsize size{};
    // A failed ioctl (not a terminal) or a width of 10 or less counts as unknown.
    if (ioctl(descriptor, TIOCGWINSZ, &size) == 0 && size.ws_col > 10)
        return size.ws_col;
    return std::nullopt;
}

} // namespace

std::size_t terminalWidth() {
    return columnsOf(STDERR_FILENO).value_or(80);
}

std::optional<std::size_t> standardOutputWidth() {
    if (isatty(STDOUT_FILENO) != 1)
        return std::nullopt;
    // A terminal whose width is unknown still gets 80, while a pipe gets none.
    return columnsOf(STDOUT_FILENO).value_or(80);
}

// --- Ctrl+C --------------------------------------------------------------------------------

InterruptGuard::InterruptGuard(Cancel cancel, void* target, const char* notice,
                               const char* secondNotice) {
    struct sigaction current {};
    sigaction(SIGINT, nullptr, &current);
    // With SIGINT ignored, installed_ stays false, so the destructor restores nothing.
    if (current.sa_handler == SIG_IGN)
        return;
    // The handler reads the target through one atomic pointer; it lives as long as the guard.
    static InterruptTarget slot;
    slot = {cancel, target, notice, secondNotice};
    g_interrupts = 0;
    installed_ = true;
    // The pointer is published after the slot is filled and the count reset, and before the
    // handler is installed, so a signal never finds half a target.
    g_interruptTarget = &slot;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls interrupted by Ctrl+C resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previous_);
}

InterruptGuard::~InterruptGuard() {
    if (!installed_)
        return;
    sigaction(SIGINT, &previous_, nullptr);
    // The old action is restored first, so the pointer is cleared only after this handler can no
    // longer be chosen for new signals.
    g_interruptTarget = nullptr;
}

} // namespace tcerj::cli

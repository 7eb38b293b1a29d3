/*
 * Prints the end-of-run report of `tcerj gerar`. printMonth writes one month: its folder line,
 * then either "Nenhum arquivo gerado." or the table from printFileTable, then the errors from
 * printErrors. printFileTable turns each FileEntry into text cells and sizes the columns by
 * characters, not bytes. Given a terminal width, it shrinks the title column first and the last
 * (state) column second. printConclusion picks one closing message from how the run ended and
 * whether it only validated, and exitCodeOf maps the same outcome to the process exit code.
 */
#include "cli/gerar_report.h"

#include "cli/exit_codes.h"
#include "cli/terminal_dialogs.h"
#include "cli/terminal_progress.h"
#include "common/file_routines.h"
#include "common/utf8.h"
#include "sigfis/generation_use_case.h"

#include <algorithm>
#include <map>

namespace tcerj::cli {
namespace {

using namespace tcerj::sigfis;

// Counts characters, so accented text lines up. A text already at or past `width` gets no fill:
// "Ação" at width 7 gets 3 spaces, in front when `right`.
std::string pad(const std::string& text, std::size_t width, bool right) {
    const std::size_t length = utf8::length(text);
    const std::string fill(width > length ? width - length : 0, ' ');
    return right ? fill + text : text + fill;
}

// The text cut to `width` characters, its last one "…", when longer.
std::string shortened(const std::string& text, std::size_t width) {
    // The width-0 test keeps `width - 1` from wrapping around, and `width - 1` leaves room for the
    // ellipsis.
    if (utf8::length(text) <= width || width == 0)
        return text;
    return cutToWidth(text, width - 1) + "…";
}

} // namespace

void printFileTable(std::ostream& out, const std::vector<FileEntry>& files,
                    std::optional<std::size_t> width) {
    const std::vector<std::string> heads = {"Arquivo", "Tipo de Arquivo", "Registros", "Tamanho",
                                            "Status"};
    // The record count and the size are right-aligned.
    const std::vector<bool> right = {false, false, true, true, false};
    // kTitle indexes "Tipo de Arquivo", the only column cut to fit; kGap is the spaces between
    // columns.
    constexpr std::size_t kTitle = 1;
    constexpr std::size_t kGap = 2;
    std::vector<std::vector<std::string>> rows;
    for (const auto& f : files)
        rows.push_back(
            {terminalLine(f.file), terminalLine(f.title), f.records, f.size, fileStateText(f)});
    // Widths start at the headings, so no column is narrower than its heading, then grow to the
    // longest cell.
    std::vector<std::size_t> widths;
    for (const auto& h : heads)
        widths.push_back(utf8::length(h));
    for (const auto& r : rows)
        for (std::size_t i = 0; i < r.size(); ++i)
            widths[i] = std::max(widths[i], utf8::length(r[i]));
    if (width) {
        // The longest line: every column at its width (the last one is not padded).
        std::size_t longest = 0;
        // Example: widths 12, 20, 9, 7 and 15 sum to 63, plus five gaps of 2 minus the one not
        // written gives 71.
        for (std::size_t w : widths)
            longest += w + kGap;
        longest -= kGap;
        if (longest > *width) {
            const std::size_t excess = longest - *width;
            const std::size_t floor = utf8::length(heads[kTitle]);
            // With 71 against a width of 60, the excess is 11, so the title would drop from 20 to
            // 9. The floor of 15 (the heading) stops it there, leaving the line still 5 over. The
            // conditional avoids unsigned wrap when the excess exceeds the column.
            widths[kTitle] = std::max(floor, widths[kTitle] > excess ? widths[kTitle] - excess : 0);
            for (auto& r : rows)
                r[kTitle] = shortened(r[kTitle], widths[kTitle]);
        }
        std::size_t before = 0; // what precedes the last column
        for (std::size_t i = 0; i + 1 < widths.size(); ++i)
            before += widths[i] + kGap;
        // Continuing: 12+15+9+7 plus four gaps is 51, leaving 9. The state still gets 12, so the
        // line may exceed the width rather than make states unreadable.
        const std::size_t room =
            std::max(*width > before ? *width - before : 0, kMinimumStateWidth);
        widths.back() = std::min(widths.back(), room);
        for (auto& r : rows)
            r.back() = shortened(r.back(), room);
    }
    // Headings, dashes and rows all go through this, so the three line up.
    const auto line = [&](const std::vector<std::string>& cells) {
        std::string text;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i)
                text += std::string(kGap, ' ');
            // The last column is not padded: no trailing spaces.
            text += i + 1 == cells.size() ? cells[i] : pad(cells[i], widths[i], right[i]);
        }
        out << text << '\n';
    };
    line(heads);
    std::vector<std::string> rules;
    for (auto w : widths)
        rules.push_back(std::string(w, '-'));
    line(rules);
    for (const auto& r : rows)
        line(r);
}

void printErrors(std::ostream& out, const std::vector<ErrorRow>& errors) {
    // Grouped by file in the order the files first logged, each row with its solution.
    std::vector<std::string> order;
    // The map sorts file names alphabetically, so `order` keeps first appearance. The pointers
    // refer into `errors`, which is not changed while printing.
    std::map<std::string, std::vector<const ErrorRow*>> byFile;
    for (const auto& e : errors) {
        auto& group = byFile[e.tipo];
        if (group.empty())
            order.push_back(e.tipo);
        group.push_back(&e);
    }
    out << "Erros (" << errors.size() << "):\n";
    for (const auto& file : order) {
        out << "  " << terminalLine(file) << '\n';
        for (const ErrorRow* e : byFile[file]) {
            // Continuation lines of a message are indented 7 spaces, under the "Local:" and
            // "Solução:" labels.
            out << "    [" << terminalLine(e->id) << "] " << terminalText(e->erro, "       ")
                << '\n';
            if (const std::string where = locationText(*e); !where.empty())
                out << "       Local: " << terminalLine(where) << '\n';
            out << "       Solução: " << terminalText(e->solucao, "       ") << '\n';
        }
    }
}

void printMonth(std::ostream& out, const MonthResult& month, std::optional<std::size_t> width) {
    // An empty folder means nothing was written. The cancel note appears only when a folder
    // exists.
    out << monthFolderName(month.month) << ": "
        << (month.folder.empty() ? std::string(kNotWrittenText) : pathToUtf8(month.folder))
        << (month.cancelled && !month.folder.empty()
                ? " (cancelado: a pasta ficou como estava; a tabela diz o que foi percorrido)"
                : "")
        << '\n';
    if (month.files.empty())
        out << "Nenhum arquivo gerado.\n";
    else
        printFileTable(out, month.files, width);
    if (!month.errors.empty())
        printErrors(out, month.errors);
    out << '\n';
}

void printConclusion(std::ostream& out, const RunOutcome& outcome, int month,
                     const std::string& root, const std::filesystem::path& programFolder,
                     bool validateOnly) {
    // A cancelled or lock-stopped run prints only that message.
    if (outcome.end == RunEnd::Cancelled) {
        out << kCancelledText << '\n';
    } else if (outcome.end == RunEnd::StoppedByLock) {
        out << lockStoppedText(outcome.lockStoppedAt, " ") << '\n';
    } else {
        // A nonzero lockStoppedAt with every month asked first tells the months covered, up to the
        // one before the lock.
        if (month == kAllMonths && outcome.lockStoppedAt != 0)
            out << monthsUpToLockText(outcome.lockStoppedAt - 1) << '\n';
        const std::string log = pathToUtf8(programFolder / kErrorLogFile);
        if (validateOnly)
            out << (outcome.success() ? std::string(kValidatedText) : validatedWithErrorsText(log))
                << '\n';
        else if (outcome.success())
            out << successText(root, "\n") << '\n';
        else
            out << errorsOnTerminalText(log) << '\n';
    }
}

int exitCodeOf(const RunOutcome& outcome) {
    // Anything short of Completed is "stopped", even if no errors were found. A completed run with
    // errors gives kExitFindings.
    if (outcome.end != RunEnd::Completed)
        return kExitStopped;
    return outcome.success() ? kExitSuccess : kExitFindings;
}

} // namespace tcerj::cli

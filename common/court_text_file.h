// A text file for the audit court: Windows-1252 bytes, one '?' for each character the code
// page lacks, every line ended by CR LF. The lines go to a temporary file in the same folder,
// which replaces the target only when commit() succeeds, so a failed write never leaves a
// half-written file in place of a good one.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace tcerj {

class CourtTextFile {
public:
    // Creates the temporary file; throws UserError naming the file when it cannot.
    explicit CourtTextFile(std::filesystem::path target);
    // Without commit() the temporary file is removed and the target left as it was.
    ~CourtTextFile();
    CourtTextFile(const CourtTextFile&) = delete;
    CourtTextFile& operator=(const CourtTextFile&) = delete;

    // Appends UTF-8 text to the current line.
    void write(std::string_view text);
    // Ends the current line with CR LF.
    void endLine();
    void writeLine(std::string_view text);

    // Lines ended so far.
    std::size_t lineCount() const { return lines_; }
    const std::filesystem::path& path() const { return target_; }

    // Flushes to disk and puts the file in place of the target. Write errors throw UserError
    // naming the file.
    void commit();

private:
    void writeBytes(std::string_view bytes);
    [[noreturn]] void fail(const char* what, int error);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    std::size_t lines_ = 0;
};

} // namespace tcerj

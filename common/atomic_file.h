// Replacing a file so that neither a failed write nor a crash leaves a half-written file in
// its place. The bytes go to a new file in the target's folder (so the rename stays on one
// file system), reach the disk, take the target's mode and owner, and only then is the new
// file renamed over the target; last, the folder itself is flushed so that the rename
// survives a power cut. Until then the target keeps its old content.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace tcerj {

// What putting a new file in place does when the target already exists.
enum class ExistingTarget { replace, keep };

class AtomicFile {
public:
    using Existing = ExistingTarget;

    // Creates a temporary file of a name no other writer uses. When it cannot, error() says
    // why and every later call fails with that error.
    explicit AtomicFile(std::filesystem::path target);
    // Without a successful commit() the temporary file is removed and the target left alone.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Appends the bytes; they are buffered, so a failure may only show at commit().
    bool write(std::string_view bytes);

    // Writes out the buffer and brings the new file to the disk without putting it in place,
    // so that several files can all be complete before the first one replaces its target.
    // commit() does it when it was not done.
    bool finishWriting();

    // Puts the file in place of the target. With Existing::keep an existing target wins and
    // commit() fails with std::errc::file_exists. On failure the temporary file is removed.
    bool commit(Existing existing = Existing::replace);

    // The first failure so far; empty while everything succeeded.
    std::error_code error() const { return error_; }
    const std::filesystem::path& target() const { return target_; }
    // For writers that open the file by name (a PDF writer, say): what they write there is
    // what commit() puts in place.
    const std::filesystem::path& temporaryPath() const { return temporary_; }

private:
    bool flushBuffer();
    bool fail(std::error_code error);
    void discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    std::string buffer_;
    std::error_code error_;
};

// Whether a file name is one of a temporary file left by an interrupted write: "<name>.tmp"
// or the unique "<name>.tmp<n>_<n>" AtomicFile uses.
bool isTemporaryFileName(std::string_view name);

// The file holds exactly the bytes afterwards, or keeps its old content and the error says why.
std::error_code replaceFileContents(const std::filesystem::path& target, std::string_view bytes);

// AtomicFile's steps, for a writer that keeps its own handle on the new file (a FILE*):
// 1. A new, empty file beside the target, of a name no other writer uses, open for writing;
//    its descriptor, or -1 with the error set.
int createReplacementFile(const std::filesystem::path& target, std::filesystem::path& temporary,
                          std::error_code& error);
// 2. After the last byte, before closing: the target's mode and owner, then the disk.
std::error_code syncReplacementFile(int fd, const std::filesystem::path& target);
// 3. After closing: the new file takes the target's name. The caller removes the new file
//    when this fails.
std::error_code moveOverTarget(const std::filesystem::path& temporary,
                               const std::filesystem::path& target,
                               ExistingTarget existing = ExistingTarget::replace);

} // namespace tcerj

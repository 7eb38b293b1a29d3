/*
 * Writes a Windows-1252 text with CR LF line ends through AtomicFile's step functions, using a
 * stdio stream over the new file's descriptor. The constructor creates the replacement file and
 * wraps it in the stream. write converts UTF-8 with cp1252::fromUtf8, endLine counts lines, and
 * commit flushes, syncs, closes and renames. Every failure goes through fail, which throws
 * UserError, and a null file_ marks a file that is closed.
 */
#include "common/court_text_file.h"

#include "common/atomic_file.h"
#include "common/cp1252.h"
#include "common/error.h"
#include "common/file_routines.h"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tcerj {
namespace {

std::FILE* streamOf(int fd) {
#ifdef _WIN32
    return _fdopen(fd, "wb");
#else
    return fdopen(fd, "wb");
#endif
}

int descriptorOf(std::FILE* file) {
#ifdef _WIN32
    return _fileno(file);
#else
    return fileno(file);
#endif
}

void closeDescriptor(int fd) {
#ifdef _WIN32
    _close(fd);
#else
    close(fd);
#endif
}

} // namespace

CourtTextFile::CourtTextFile(std::filesystem::path target) : target_(std::move(target)) {
    std::error_code error;
    const int fd = createReplacementFile(target_, temporary_, error);
    // fail throws, so the code below runs only with a valid descriptor.
    if (fd < 0)
        fail("criar", error.value());
    errno = 0;
    file_ = streamOf(fd);
    if (file_ == nullptr) {
        // errno is saved before closeDescriptor can change it.
        const int streamError = errno;
        // fdopen failed, so the descriptor is still this object's to close, and the empty
        // temporary file is removed.
        closeDescriptor(fd);
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        fail("criar", streamError);
    }
}

CourtTextFile::~CourtTextFile() {
    if (file_ != nullptr) {
        // file_ is non-null only when commit never ran or threw before closing; the temporary file
        // is dropped and the target left untouched.
        std::fclose(file_);
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

void CourtTextFile::write(std::string_view text) {
    writeBytes(cp1252::fromUtf8(text));
}

void CourtTextFile::endLine() {
    writeBytes("\r\n");
    ++lines_;
}

void CourtTextFile::writeLine(std::string_view text) {
    write(text);
    endLine();
}

void CourtTextFile::commit() {
    if (file_ == nullptr)
        fail("gravar", EBADF);
    errno = 0;
    if (std::fflush(file_) != 0)
        fail("gravar", errno);
    if (const auto ec = syncReplacementFile(descriptorOf(file_), target_))
        fail("gravar", ec.value());
    std::FILE* file = file_;
    // file_ is cleared before fclose: the stream is released even when fclose fails, so the
    // destructor must not close it again.
    file_ = nullptr;
    errno = 0;
    const bool closed = std::fclose(file) == 0;
    // The rename is tried only after a successful close; either failure leads to removing the
    // temporary file below.
    const std::error_code ec = closed ? moveOverTarget(temporary_, target_)
                                      : std::error_code(errno, std::generic_category());
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        fail("gravar", ec.value());
    }
}

void CourtTextFile::writeBytes(std::string_view bytes) {
    if (file_ == nullptr)
        fail("gravar", EBADF);
    errno = 0;
    // A short write throws. When errno is 0, fail leaves the reason out of the message.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        fail("gravar", errno);
}

void CourtTextFile::fail(const char* what, int error) {
    std::string message =
        std::string("Não foi possível ") + what + " o arquivo \"" + pathToUtf8(target_) + "\"";
    if (error != 0)
        message += ": " + std::generic_category().message(error);
    throw UserError(message + ".");
}

} // namespace tcerj

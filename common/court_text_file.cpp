#include "common/court_text_file.h"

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

std::FILE* createFile(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}

bool syncToDisk(std::FILE* file) {
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

} // namespace

CourtTextFile::CourtTextFile(std::filesystem::path target)
    : target_(std::move(target)), temporary_(target_) {
    temporary_ += ".tmp";
    errno = 0;
    file_ = createFile(temporary_);
    if (file_ == nullptr)
        fail("criar", errno);
}

CourtTextFile::~CourtTextFile() {
    if (file_ != nullptr) {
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
    if (std::fflush(file_) != 0 || !syncToDisk(file_))
        fail("gravar", errno);
    std::FILE* file = file_;
    file_ = nullptr;
    errno = 0;
    if (std::fclose(file) != 0) {
        const int error = errno;
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        fail("gravar", error);
    }
    std::error_code ec;
    std::filesystem::rename(temporary_, target_, ec);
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

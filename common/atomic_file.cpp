#include "common/atomic_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <random>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tcerj {
namespace fs = std::filesystem;

namespace {

// Bytes gathered before they go to the file: court files are written a field at a time.
constexpr std::size_t kBufferSize = 1 << 16;

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// Unique within the process by the counter, across processes by the seed.
std::string temporarySuffix() {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    return ".tmp" + std::to_string(seed % 1000000u) + "_" + std::to_string(counter++);
}

#ifdef _WIN32

int createExclusive(const fs::path& path) {
    return ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}

long writeSome(int fd, const char* data, std::size_t size) {
    const auto chunk = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
    return ::_write(fd, data, chunk);
}

bool syncFile(int fd) {
    return ::_commit(fd) == 0;
}

int closeFile(int fd) {
    return ::_close(fd);
}

// NTFS keeps the folder's inherited permissions on a renamed file; there is no mode to copy.
void takeModeAndOwner(int, const fs::path&) {}

std::error_code moveInPlace(const fs::path& from, const fs::path& to, bool replace) {
    DWORD flags = MOVEFILE_WRITE_THROUGH;
    if (replace)
        flags |= MOVEFILE_REPLACE_EXISTING;
    if (MoveFileExW(from.c_str(), to.c_str(), flags))
        return {};
    const auto code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)
        return std::make_error_code(std::errc::file_exists);
    return {static_cast<int>(code), std::system_category()};
}

// MOVEFILE_WRITE_THROUGH already waits for the rename to reach the disk.
void syncFolderOf(const fs::path&) {}

#else

int createExclusive(const fs::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

long writeSome(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}

bool syncFile(int fd) {
    return ::fsync(fd) == 0;
}

int closeFile(int fd) {
    return ::close(fd);
}

// The new file takes the place of the old one, so it takes its mode and owner too. Where
// that is not allowed (only root may hand a file to another owner) the new file keeps ours.
void takeModeAndOwner(int fd, const fs::path& target) {
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0)
        return;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Keeps this process's owner.
    }
    // After the owner: a change of owner may clear the set-id bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        // Keeps the default mode.
    }
}

std::error_code moveInPlace(const fs::path& from, const fs::path& to, bool replace) {
    if (replace) {
        if (::rename(from.c_str(), to.c_str()) == 0)
            return {};
        return lastError();
    }
    // A hard link never replaces an existing name, so two writers cannot both win.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return {};
    }
    if (errno == EEXIST)
        return std::make_error_code(std::errc::file_exists);
    // A file system without hard links.
    std::error_code ec;
    if (fs::exists(to, ec))
        return std::make_error_code(std::errc::file_exists);
    if (::rename(from.c_str(), to.c_str()) == 0)
        return {};
    return lastError();
}

// Makes the rename itself durable; a failure here loses nothing already written.
void syncFolderOf(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

#endif

} // namespace

bool isTemporaryFileName(std::string_view name) {
    const auto at = name.rfind(".tmp");
    if (at == std::string_view::npos || at == 0)
        return false;
    const std::string_view rest = name.substr(at + 4);
    if (rest.empty())
        return true;
    const auto underscore = rest.find('_');
    if (underscore == std::string_view::npos || underscore == 0 || underscore + 1 == rest.size())
        return false;
    for (std::size_t i = 0; i < rest.size(); ++i)
        if (i != underscore && (rest[i] < '0' || rest[i] > '9'))
            return false;
    return true;
}

int createReplacementFile(const fs::path& target, fs::path& temporary, std::error_code& error) {
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target;
        temporary += temporarySuffix();
        errno = 0;
        fd = createExclusive(temporary);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        error = errno != 0 ? lastError() : std::make_error_code(std::errc::io_error);
        temporary.clear();
    }
    return fd;
}

std::error_code syncReplacementFile(int fd, const fs::path& target) {
    takeModeAndOwner(fd, target);
    errno = 0;
    if (!syncFile(fd))
        return errno != 0 ? lastError() : std::make_error_code(std::errc::io_error);
    return {};
}

std::error_code moveOverTarget(const fs::path& temporary, const fs::path& target,
                               ExistingTarget existing) {
    if (auto ec = moveInPlace(temporary, target, existing == ExistingTarget::replace))
        return ec;
    syncFolderOf(target);
    return {};
}

AtomicFile::AtomicFile(fs::path target) : target_(std::move(target)) {
    if (!target_.has_parent_path())
        target_ = fs::path(".") / target_;
    fd_ = createReplacementFile(target_, temporary_, error_);
}

AtomicFile::~AtomicFile() {
    discard();
}

bool AtomicFile::write(std::string_view bytes) {
    if (error_)
        return false;
    if (fd_ < 0)
        return fail(std::make_error_code(std::errc::bad_file_descriptor));
    buffer_.append(bytes);
    return buffer_.size() < kBufferSize || flushBuffer();
}

bool AtomicFile::flushBuffer() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        errno = 0;
        const auto n = writeSome(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(errno != 0 ? lastError() : std::make_error_code(std::errc::io_error));
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return true;
}

bool AtomicFile::finishWriting() {
    if (error_)
        return false;
    if (fd_ < 0)
        return !temporary_.empty() || fail(std::make_error_code(std::errc::bad_file_descriptor));
    if (!flushBuffer())
        return false;
    if (const auto ec = syncReplacementFile(fd_, target_))
        return fail(ec);
    const int fd = fd_;
    fd_ = -1;
    errno = 0;
    if (closeFile(fd) != 0)
        return fail(lastError());
    return true;
}

bool AtomicFile::commit(Existing existing) {
    if (!finishWriting())
        return false;
    if (const auto ec = moveOverTarget(temporary_, target_, existing))
        return fail(ec);
    temporary_.clear();
    return true;
}

bool AtomicFile::fail(std::error_code error) {
    if (!error_)
        error_ = error ? error : std::make_error_code(std::errc::io_error);
    discard();
    return false;
}

void AtomicFile::discard() {
    if (fd_ >= 0) {
        closeFile(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        std::error_code ignored;
        fs::remove(temporary_, ignored);
        temporary_.clear();
    }
    buffer_.clear();
}

std::error_code replaceFileContents(const fs::path& target, std::string_view bytes) {
    AtomicFile file(target);
    file.write(bytes);
    file.commit();
    return file.error();
}

} // namespace tcerj

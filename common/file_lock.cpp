/*
 * Holds an exclusive flock on a side file next to the protected file for the lifetime of a
 * FileLock. The lock file is opened on construction, and the lock is released by closing the
 * descriptor.
 */
#include "common/file_lock.h"

#include "common/error.h"
#include "common/utf8_path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tcerj {

std::filesystem::path FileLock::lockPathOf(const std::filesystem::path& file) {
    std::filesystem::path lock = file;
    lock += ".lock";
    return lock;
}

FileLock::FileLock(const std::filesystem::path& file) {
    const auto path = lockPathOf(file);
    // O_CREAT lets the first user create the lock file; O_CLOEXEC keeps child processes from
    // inheriting the descriptor, and with it the lock.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw UserError("Não foi possível travar o arquivo " + pathToUtf8(file) + ": " +
                        std::strerror(errno));
    while (::flock(fd_, LOCK_EX) != 0) {
        // A signal arriving during the wait is not a failure, so the wait is retried.
        if (errno == EINTR)
            continue;
        // errno is copied first because close may change it before the message is built.
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        throw UserError("Não foi possível travar o arquivo " + pathToUtf8(file) + ": " +
                        std::strerror(error));
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0)
        ::close(fd_); // closing lets go of the lock
}

} // namespace tcerj

#include "common/folder_lock.h"

#include "common/error.h"
#include "common/utf8_path.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tcerj {

namespace {

std::string readAll(int fd) {
    std::string text;
    char buffer[512];
    off_t offset = 0;
    for (;;) {
        const auto n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        offset += n;
    }
    return text;
}

// Whether the descriptor still is the file of that name: a holder removes the file when it
// lets go, and whoever opened the old one meanwhile must open the name again.
bool stillNamed(int fd, const std::filesystem::path& path) {
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::stat(path.c_str(), &named) != 0)
        return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

std::filesystem::path FolderLock::notePathOf(const std::filesystem::path& folder) {
    std::filesystem::path clean = folder;
    if (!clean.has_filename())
        clean = clean.parent_path();
    return clean.parent_path() / ("." + clean.filename().string() + ".em-uso");
}

std::unique_ptr<FolderLock> FolderLock::tryLock(const std::filesystem::path& folder,
                                                std::string& holder) {
    const auto note = notePathOf(folder);
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int fd = ::open(note.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            throw UserError("Não foi possível abrir " + pathToUtf8(note) + ", que guarda a pasta " +
                            pathToUtf8(folder) + ": " + std::strerror(errno));
        int result = 0;
        while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (result != 0) {
            const int error = errno;
            // A file system that keeps no locks (some network shares) cannot guard the folder:
            // the run goes on unguarded rather than not at all.
            if (error != EWOULDBLOCK) {
                ::close(fd);
                return std::unique_ptr<FolderLock>(new FolderLock(-1, {}));
            }
            holder = readAll(fd); // may be empty while the holder is just writing it
            ::close(fd);
            while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\r'))
                holder.pop_back();
            return nullptr;
        }
        if (!stillNamed(fd, note)) {
            ::close(fd);
            continue;
        }
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        const std::time_t now = std::time(nullptr);
        char when[32] = {};
        std::strftime(when, sizeof when, "%d/%m/%Y %H:%M:%S", std::localtime(&now));
        const std::string text = std::string("computador ") + host + ", processo " +
                                 std::to_string(::getpid()) + ", desde " + when + "\n";
        // Who holds it is a courtesy to the one refused, not a condition of the lock.
        if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) < 0) {
            // The lock holds without its note.
        }
        return std::unique_ptr<FolderLock>(new FolderLock(fd, note));
    }
    throw UserError("Não foi possível travar a pasta " + pathToUtf8(folder) +
                    ": o arquivo de trava muda sem parar.");
}

FolderLock::~FolderLock() {
    if (fd_ < 0)
        return; // held nothing
    // Removed while still held, so nobody takes a lock on a name about to go.
    ::unlink(note_.c_str());
    ::close(fd_); // closing lets go of the lock
}

} // namespace tcerj

#include "common/folder_lock.h"

#include "common/error.h"
#include "common/file_io.h"
#include "common/utf8_path.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tcerj {

std::filesystem::path FolderLock::notePathOf(const std::filesystem::path& folder) {
    std::filesystem::path clean = folder;
    if (!clean.has_filename())
        clean = clean.parent_path();
    return clean.parent_path() / ("." + clean.filename().string() + ".em-uso");
}

std::unique_ptr<FolderLock> FolderLock::tryLock(const std::filesystem::path& folder,
                                                std::string& holder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw UserError("Não foi possível abrir a pasta " + pathToUtf8(folder) + ": " +
                        std::strerror(errno));
    int result = 0;
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    const auto note = notePathOf(folder);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        // A file system that keeps no locks (some network shares) cannot guard the folder:
        // the run goes on unguarded rather than not at all.
        if (error != EWOULDBLOCK)
            return std::unique_ptr<FolderLock>(new FolderLock(-1, {}));
        try {
            holder = readFileBytes(note);
        } catch (const std::exception&) {
            holder.clear(); // the holder may be just writing it
        }
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\r'))
            holder.pop_back();
        return nullptr;
    }
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    const std::time_t now = std::time(nullptr);
    char when[32] = {};
    std::strftime(when, sizeof when, "%d/%m/%Y %H:%M:%S", std::localtime(&now));
    try {
        writeFileAtomically(note, std::string("computador ") + host + ", processo " +
                                      std::to_string(::getpid()) + ", desde " + when + "\n");
    } catch (const std::exception&) {
        // Who holds it is a courtesy to the one refused, not a condition of the lock.
    }
    return std::unique_ptr<FolderLock>(new FolderLock(fd, note));
}

FolderLock::~FolderLock() {
    if (fd_ < 0)
        return; // held nothing
    std::error_code ec;
    std::filesystem::remove(note_, ec);
    ::close(fd_); // closing lets go of the lock
}

} // namespace tcerj

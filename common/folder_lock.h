// An exclusive lock on a folder between processes (two installations, two workstations on a
// shared folder), held while the object lives and let go when a process dies. The lock is
// on a hidden file beside the folder, never on the folder itself, so it holds while the
// folder is replaced as a whole (see StagedFolder) and even before the folder exists. That
// file also says who holds it (computer, process, time) for the one refused, and is removed
// on release; the folder itself gets nothing of its own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace tcerj {

class FolderLock {
public:
    // The folder's parent must exist. Takes the lock only when nobody holds it; when another
    // holds it, answers nothing and sets `holder` to that one's note. Throws UserError when
    // the lock file cannot be made. On a file system that keeps no locks the answer guards
    // nothing.
    static std::unique_ptr<FolderLock> tryLock(const std::filesystem::path& folder,
                                               std::string& holder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // ".<folder>.em-uso" beside the folder: the lock and the holder's note.
    static std::filesystem::path notePathOf(const std::filesystem::path& folder);

private:
    FolderLock(int fd, std::filesystem::path note) : fd_(fd), note_(std::move(note)) {}

    int fd_;
    std::filesystem::path note_;
};

} // namespace tcerj

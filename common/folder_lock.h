// An exclusive lock on a folder between processes (two installations, two workstations on a
// shared folder), held while the object lives and let go when a process dies. Who holds it
// (computer, process, time) is written to a hidden note beside the folder for the one
// refused, and removed on release; the folder itself gets nothing of its own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace tcerj {

class FolderLock {
public:
    // The folder must exist. Takes the lock only when nobody holds it; when another holds
    // it, answers nothing and sets `holder` to that one's note. Throws UserError when the
    // folder cannot be opened. On a file system that keeps no locks the answer guards nothing.
    static std::unique_ptr<FolderLock> tryLock(const std::filesystem::path& folder,
                                               std::string& holder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    static std::filesystem::path notePathOf(const std::filesystem::path& folder);

private:
    FolderLock(int fd, std::filesystem::path note) : fd_(fd), note_(std::move(note)) {}

    int fd_;
    std::filesystem::path note_;
};

} // namespace tcerj

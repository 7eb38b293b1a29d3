// An exclusive lock between processes (and workstations sharing a folder) around a
// read-modify-write of a shared file: held on "<file>.lock" beside it while the object
// lives. A process that dies lets go of it with its descriptors.
#pragma once

#include <filesystem>

namespace tcerj {

class FileLock {
public:
    // Waits for the lock; throws UserError naming the file when the lock file cannot be
    // made (a folder that takes no writes).
    explicit FileLock(const std::filesystem::path& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    static std::filesystem::path lockPathOf(const std::filesystem::path& file);

private:
    int fd_ = -1;
};

} // namespace tcerj

/*
 * Replaces a folder as a whole through a hidden sibling. The constructor first runs recover to
 * clear leftovers of earlier runs, then creates a uniquely named staging folder. The caller writes
 * into staging() and may call carryOver to bring kept entries from the current target. commit
 * flushes the staging tree and then either exchanges the two folders in one renameat2 call or
 * moves the old folder aside and renames the new one in. target_, staging_ and committed_ carry
 * the state between these steps, and the destructor deletes the staging folder unless commit
 * succeeded.
 */
#include "common/staged_folder.h"

#include "common/error.h"
#include "common/utf8_path.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tcerj {
namespace fs = std::filesystem;

namespace {

// The target without a trailing separator.
fs::path cleanTarget(fs::path target) {
    // A path ending in a separator, such as "data/month/", has an empty filename; its parent_path
    // "data/month" is the folder itself.
    if (!target.has_filename())
        target = target.parent_path();
    // A bare "month" becomes "./month", so parent_path() gives "." both for listing siblings and
    // for creating the staging folder.
    if (!target.has_parent_path())
        target = fs::path(".") / target;
    return target;
}

std::string hiddenName(const fs::path& target, const char* role) {
    // For target "data/month" and role "gerando" this gives ".month.gerando-"; the leading dot
    // hides the folder, and the trailing dash separates the unique suffix.
    return "." + target.filename().string() + "." + role + "-";
}

// Unique within the process by the counter, across processes by the process and the seed.
std::string uniqueSuffix() {
    // Function-local statics: one counter and one seed are shared by every call in the process.
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    // For example "4321-1234-0": process id, seed reduced to at most five digits, then the call
    // count.
    return std::to_string(::getpid()) + "-" + std::to_string(seed % 100000u) + "-" +
           std::to_string(counter++);
}

std::string systemText(int error) {
    return std::strerror(error);
}

void syncPath(const fs::path& path, bool folder) {
    // A path that cannot be opened is skipped silently, and the result of fsync is not checked.
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Every file under the folder reaches the disk, then the folders that name them.
void syncTree(const fs::path& folder) {
    std::error_code ec;
    // The walk stops at the first iteration error. Symlinks are skipped, so nothing they point to
    // is flushed.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_symlink(ec))
            continue;
        if (it->is_directory(ec))
            syncPath(it->path(), true);
        else if (it->is_regular_file(ec))
            syncPath(it->path(), false);
    }
    // The folder itself is flushed last, after its contents and subfolders, so its entries name
    // data that is already on disk.
    syncPath(folder, true);
}

void removeQuietly(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

// The two folders trade names in one step; false when the file system cannot do it.
bool exchange(const fs::path& a, const fs::path& b, int& error) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    // Both paths must exist; on success each name refers to the other's former content.
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    error = errno;
#else
    (void)a;
    (void)b;
    // Without the call, ENOSYS makes commit treat the exchange as unsupported and fall back to two
    // renames.
    error = ENOSYS;
#endif
    return false;
}

bool exchangeUnsupported(int error) {
    // Only these codes mean the kernel or file system lacks the exchange; commit reports any other
    // error instead of falling back.
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

} // namespace

std::string StagedFolder::stagingPrefix(const fs::path& target) {
    return hiddenName(cleanTarget(target), "gerando");
}

std::string StagedFolder::previousPrefix(const fs::path& target) {
    return hiddenName(cleanTarget(target), "anterior");
}

void StagedFolder::recover(const fs::path& rawTarget) {
    const fs::path target = cleanTarget(rawTarget);
    const fs::path parent = target.parent_path();
    const std::string staging = stagingPrefix(target);
    const std::string previous = previousPrefix(target);
    std::vector<fs::path> stagings;
    std::vector<fs::path> previousCopies;
    std::error_code ec;
    // Siblings are sorted by prefix only; listing errors end the scan quietly with what has been
    // collected so far.
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(staging))
            stagings.push_back(it->path());
        else if (name.starts_with(previous))
            previousCopies.push_back(it->path());
    }
    // A swap cut between its two renames: the old folder is back before anything else.
    if (!fs::exists(fs::symlink_status(target, ec)) && !previousCopies.empty()) {
        // Only the first copy listed is restored; the rest are deleted with the other leftovers
        // below.
        const fs::path copy = previousCopies.front();
        if (::rename(copy.c_str(), target.c_str()) != 0)
            throw UserError("Não foi possível devolver a pasta " + pathToUtf8(target) +
                            " guardada em " + pathToUtf8(copy) + ": " + systemText(errno));
        // Flushing the parent makes the restored name survive a crash.
        syncPath(parent, true);
        previousCopies.erase(previousCopies.begin());
    }
    // Removal errors are ignored; a leftover that stays is found again by the next recover.
    for (const auto& path : stagings)
        removeQuietly(path);
    for (const auto& path : previousCopies)
        removeQuietly(path);
}

StagedFolder::StagedFolder(fs::path target, Swap swap)
    : target_(cleanTarget(std::move(target))), swap_(swap) {
    recover(target_);
    std::error_code ec;
    // A status error leaves status not-found, so the target is then treated as missing.
    const auto status = fs::status(target_, ec);
    if (fs::exists(status) && !fs::is_directory(status))
        throw UserError("Não é possível criar o diretório: " + pathToUtf8(target_));
    const std::string prefix = stagingPrefix(target_);
    // mkdir fails with EEXIST when the name is taken, so up to 100 fresh suffixes are tried; any
    // other error ends the attempt at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = target_.parent_path() / (prefix + uniqueSuffix());
        if (::mkdir(candidate.c_str(), 0777) == 0) {
            staging_ = candidate;
            return;
        }
        if (errno != EEXIST)
            throw UserError("Não é possível criar o diretório: " + pathToUtf8(target_) + " (" +
                            systemText(errno) + ")");
    }
    throw UserError("Não é possível criar o diretório: " + pathToUtf8(target_));
}

StagedFolder::~StagedFolder() {
    // An empty staging_ means the constructor threw before creating the folder, so there is
    // nothing to delete.
    if (!committed_ && !staging_.empty())
        removeQuietly(staging_);
}

void StagedFolder::carryOver(const std::function<bool(const std::string&, bool)>& keep) {
    std::error_code ec;
    if (!fs::is_directory(target_, ec))
        return;
    for (fs::directory_iterator it(target_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path from = it->path();
        const std::string name = from.filename().string();
        std::error_code kindError;
        // A symlink to a folder is reported with folder false.
        const bool folder = it->is_directory(kindError) && !it->is_symlink(kindError);
        if (!keep(name, folder))
            continue;
        const fs::path to = staging_ / from.filename();
        // A name that already exists in staging keeps the new run's version; a dangling symlink
        // counts as present because symlink_status is used.
        if (fs::exists(fs::symlink_status(to, kindError)))
            continue; // written by this run
        std::error_code linked;
        const auto options = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
        // Hard links are tried first, so files are shared with the old folder instead of
        // duplicated.
        fs::copy(from, to, options | fs::copy_options::create_hard_links, linked);
        if (!linked)
            continue;
        // A failed link attempt may leave a partial tree, so it is removed before the plain copy.
        removeQuietly(to);
        std::error_code copied;
        fs::copy(from, to, options, copied);
        if (copied)
            throw UserError("Não foi possível levar " + pathToUtf8(from) +
                            " para a nova pasta do mês: " + copied.message());
    }
    // ec holds only directory iteration errors; errors from each entry are handled inside the
    // loop.
    if (ec)
        throw UserError("Não foi possível ler a pasta " + pathToUtf8(target_) + ": " +
                        ec.message());
}

void StagedFolder::commit() {
    if (committed_)
        return;
    // The staging tree is flushed before any rename, so the target never names data that has not
    // reached the disk.
    syncTree(staging_);
    const fs::path parent = target_.parent_path();
    std::error_code ec;
    // symlink_status makes even a dangling symlink at the target count as existing.
    const bool targetExists = fs::exists(fs::symlink_status(target_, ec));
    const std::string failure = "Não foi possível pôr a nova pasta no lugar de " +
                                pathToUtf8(target_) + " (ficou como estava): ";
    if (!targetExists) {
        // With nothing to replace, one rename finishes the job.
        if (::rename(staging_.c_str(), target_.c_str()) != 0)
            throw UserError(failure + systemText(errno));
        syncPath(parent, true);
        committed_ = true;
        return;
    }
    int error = 0;
    if (swap_ == Swap::automatic && exchange(staging_, target_, error)) {
        // The staging name now holds the old content.
        syncPath(parent, true);
        // committed_ is set before the removal, so the destructor leaves staging_ alone even if
        // the removal fails.
        committed_ = true;
        removeQuietly(staging_);
        return;
    }
    // With Swap::twoRenames neither branch runs and error stays 0, so control goes straight to the
    // two renames.
    if (swap_ == Swap::automatic && !exchangeUnsupported(error))
        throw UserError(failure + systemText(error));
    // Two renames: the old folder waits under a hidden name until the new one is in place.
    const fs::path previous = parent / (previousPrefix(target_) + uniqueSuffix());
    // If this first rename fails, nothing has moved and the target is unchanged.
    if (::rename(target_.c_str(), previous.c_str()) != 0)
        throw UserError(failure + systemText(errno));
    syncPath(parent, true);
    if (::rename(staging_.c_str(), target_.c_str()) != 0) {
        const int moveError = errno;
        // The old folder is moved back so that the target is as it was; if even that fails, the
        // error names where the old folder now sits.
        if (::rename(previous.c_str(), target_.c_str()) != 0)
            throw UserError("Não foi possível pôr a nova pasta no lugar de " + pathToUtf8(target_) +
                            ", e a anterior ficou em " + pathToUtf8(previous) + ": " +
                            systemText(moveError));
        syncPath(parent, true);
        throw UserError(failure + systemText(moveError));
    }
    syncPath(parent, true);
    committed_ = true;
    // Until this point a crash leaves the old folder under the previous name, where recover finds
    // it.
    removeQuietly(previous);
}

} // namespace tcerj

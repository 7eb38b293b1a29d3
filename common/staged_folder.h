// A folder replaced as a whole: the new content is written into a hidden folder beside the
// target, and only a finished one takes the target's place. Until then (and whenever the
// work fails, is cancelled or the process dies) the target keeps exactly what it had.
//
// The swap: on Linux one renameat2(RENAME_EXCHANGE) trades the two folders at once where the
// file system supports it; elsewhere the old folder is first renamed to a hidden name and the
// new one takes its place, and a later StagedFolder for the same target that finds the target
// missing and that hidden copy present puts the copy back first.
//
// The caller holds the target's FolderLock for the object's whole life: leftovers of earlier
// runs beside the target are removed as nobody's.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace tcerj {

class StagedFolder {
public:
    enum class Swap { automatic, twoRenames };

    // Puts back a target an interrupted swap left under its hidden name, removes abandoned
    // staging folders and previous copies of the target, and creates the staging folder.
    // Throws UserError when the target is not a folder or the staging folder cannot be made.
    explicit StagedFolder(std::filesystem::path target, Swap swap = Swap::automatic);
    // Without a commit the staging folder and all it holds go; the target is untouched.
    ~StagedFolder();
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    const std::filesystem::path& target() const { return target_; }
    // Where the new content is written.
    const std::filesystem::path& staging() const { return staging_; }

    // Brings the entries of the current target that `keep` accepts (by name; folders whole)
    // into the staging folder, where the staging folder has no entry of that name. Hard
    // links where the file system allows, copies otherwise; the target is not changed.
    // Throws UserError naming the entry that could not be brought.
    void carryOver(const std::function<bool(const std::string& name, bool folder)>& keep);

    // Flushes the staged files and puts the staging folder in the target's place; the old
    // content is removed. Throws UserError when the target could not be replaced, and then
    // the target is as it was.
    void commit();
    bool committed() const { return committed_; }

    // The hidden names beside the target: ".<name>.gerando-" and ".<name>.anterior-".
    static std::string stagingPrefix(const std::filesystem::path& target);
    static std::string previousPrefix(const std::filesystem::path& target);
    // What recovery does at construction, on its own: the target missing and a previous copy
    // beside it puts the copy back; leftovers go. Throws UserError when a copy cannot be put
    // back.
    static void recover(const std::filesystem::path& target);

private:
    std::filesystem::path target_;
    std::filesystem::path staging_;
    Swap swap_;
    bool committed_ = false;
};

} // namespace tcerj

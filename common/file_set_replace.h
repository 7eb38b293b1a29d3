// Replacing several files as one change: every new file is written out completely beside its
// target first; only then are they put in place, one after the other. A failure while writing
// leaves every target untouched; a failure while putting them in place moves the targets
// already replaced back to their old content (kept aside through a second name), so that, as
// far as the file system allows, either all the files are new or all are old.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace tcerj {

struct FileReplacement {
    std::filesystem::path target;
    std::string bytes;
};

struct FileSetFailure {
    std::filesystem::path target; // the file that could not be written or put in place
    std::error_code error;
    explicit operator bool() const { return static_cast<bool>(error); }
};

// The files in the order given; an empty failure when all were replaced.
FileSetFailure replaceFilesTogether(const std::vector<FileReplacement>& files);

} // namespace tcerj

#include "common/file_set_replace.h"

#include "common/atomic_file.h"

#include <memory>

namespace tcerj {

namespace fs = std::filesystem;

namespace {

// The old content of a target, kept under a second name until the whole set is in place.
struct KeptTarget {
    fs::path target;
    fs::path kept; // empty when the target did not exist
};

fs::path keptNameOf(const AtomicFile& file) {
    fs::path name = file.temporaryPath();
    name += ".antigo";
    return name;
}

// A second name for the target's content: a hard link where the file system has them, else a
// copy. Empty when there was no file there.
std::error_code keepTarget(const fs::path& target, const fs::path& kept, bool& existed) {
    std::error_code ec;
    existed = fs::is_regular_file(target, ec);
    if (!existed)
        return {};
    fs::create_hard_link(target, kept, ec);
    if (!ec)
        return {};
    ec.clear();
    fs::copy_file(target, kept, fs::copy_options::overwrite_existing, ec);
    return ec;
}

void putBack(const std::vector<KeptTarget>& done) {
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        std::error_code ignored;
        if (it->kept.empty())
            fs::remove(it->target, ignored);
        else
            moveOverTarget(it->kept, it->target);
    }
}

void dropKept(const std::vector<KeptTarget>& kept) {
    for (const auto& k : kept) {
        std::error_code ignored;
        if (!k.kept.empty())
            fs::remove(k.kept, ignored);
    }
}

} // namespace

FileSetFailure replaceFilesTogether(const std::vector<FileReplacement>& files) {
    // Everything written out first; the destructors remove the new files on any failure.
    std::vector<std::unique_ptr<AtomicFile>> pending;
    for (const auto& f : files) {
        auto file = std::make_unique<AtomicFile>(f.target);
        file->write(f.bytes);
        if (!file->finishWriting())
            return {f.target, file->error()};
        pending.push_back(std::move(file));
    }

    std::vector<KeptTarget> kept;
    for (const auto& file : pending) {
        KeptTarget k{file->target(), keptNameOf(*file)};
        bool existed = false;
        if (auto ec = keepTarget(k.target, k.kept, existed)) {
            dropKept(kept);
            return {k.target, ec};
        }
        if (!existed)
            k.kept.clear();
        kept.push_back(std::move(k));
    }

    std::vector<KeptTarget> done;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (!pending[i]->commit()) {
            const FileSetFailure failure{pending[i]->target(), pending[i]->error()};
            putBack(done);
            dropKept(kept);
            return failure;
        }
        done.push_back(kept[i]);
    }
    dropKept(kept);
    return {};
}

} // namespace tcerj

/*
 * Line counting and wildcard deletion over files. countLines reads the file in 64 KiB blocks and
 * uses two flags to track line ends across block borders. deleteMatchingFiles lists a folder and
 * runs each name through wildcardMatch, which upper-cases ASCII and decodes both sides to code
 * points before the backtracking matcher; it then removes the matches.
 */
#include "common/file_routines.h"

#include "common/error.h"
#include "common/text_filters.h"
#include "common/utf8.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace tcerj {
namespace {

struct FileCloser {
    // Lets FilePtr close the stream on every exit path, including the throws in countLines.
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr openForReading(const std::filesystem::path& path) {
#ifdef _WIN32
    return FilePtr(_wfopen(path.c_str(), L"rb"));
#else
    return FilePtr(std::fopen(path.c_str(), "rb"));
#endif
}

bool matchChars(std::u32string_view pattern, std::u32string_view name) {
    // Greedy match with one backtrack point: the last '*' seen.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starP = std::u32string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        // Records the position of the star and the place in the name where it starts matching,
        // initially matching nothing.
        if (p < pattern.size() && pattern[p] == U'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (starP != std::u32string_view::npos) {
            // On a mismatch, the last star takes one more name character and matching resumes
            // after it: "A*C" against "ABC" fails on 'C' versus 'B', then retries with the star
            // taking "B".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the name, so "TCE*" accepts "TCE".
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

} // namespace

int countLines(const std::filesystem::path& fileName) {
    const FilePtr file = openForReading(fileName);
    if (!file)
        throw UserError("Não foi possível ler o arquivo \"" + pathToUtf8(fileName) + "\".");
    int lines = 0;
    bool openLine = false; // characters read since the last line end
    bool afterCr = false;  // an LF right after a CR belongs to the same line end
    std::vector<char> buf(64 * 1024);
    std::size_t got = 0;
    while ((got = std::fread(buf.data(), 1, buf.size(), file.get())) > 0) {
        for (std::size_t i = 0; i < got; ++i) {
            const char c = buf[i];
            if (c == '\n' && afterCr) {
                afterCr = false;
                continue;
            }
            // afterCr is set from every byte, so "\r\r\n" counts two line ends, with the LF
            // joining the second CR.
            afterCr = c == '\r';
            if (c == '\r' || c == '\n') {
                ++lines;
                openLine = false;
            } else {
                openLine = true;
            }
        }
    }
    if (std::ferror(file.get()))
        throw UserError("Não foi possível ler o arquivo \"" + pathToUtf8(fileName) + "\".");
    if (openLine)
        ++lines;
    // Example: in "a\r\nb" the CR ends one line, the LF is skipped and "b" is left open, so lines
    // is 2 and the result is 1.
    return lines - 1;
}

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    // The shortcut is needed because the matcher would require a literal dot, so "*.*" would
    // otherwise miss names without an extension.
    if (pattern == "*.*")
        return true;
    return matchChars(utf8::decode(upperAscii(pattern)), utf8::decode(upperAscii(name)));
}

int deleteMatchingFiles(const std::filesystem::path& pattern) {
    std::filesystem::path folder = pattern.parent_path();
    if (folder.empty())
        folder = ".";
    const std::string namePattern = pathToUtf8(pattern.filename());

    std::vector<std::filesystem::path> matches;
    std::error_code ec;
    // A missing or unreadable folder sets ec and ends the loop, giving 0. All names are collected
    // before any removal, so deleting files does not disturb the iteration.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code statusError;
        // Only regular files qualify; an entry whose status cannot be read is skipped.
        if (it->is_regular_file(statusError) &&
            wildcardMatch(namePattern, pathToUtf8(it->path().filename())))
            matches.push_back(it->path());
    }
    int deleted = 0;
    for (const auto& path : matches) {
        std::error_code removeError;
        if (std::filesystem::remove(path, removeError))
            ++deleted;
    }
    return deleted;
}

} // namespace tcerj

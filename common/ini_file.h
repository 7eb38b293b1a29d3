// INI files shared with the accounting suite (ZEPH.INI, TCERJPARAM.INI, ...). The suite
// reads them through the Windows profile API and users edit them by hand, so:
// - reading follows that API: section and key names match without regard to ASCII case,
//   the first matching section and the first matching key in it win, values are trimmed
//   and a value wholly enclosed in matching double or single quotes loses them; there are
//   no escapes (C:\ZEPH_8\ comes back as written) and no inline comments;
// - a change rewrites only the line it touches: comments, blank lines, order, other
//   sections, the spacing of untouched lines, CR LF or LF line ends and a UTF-8 BOM stay
//   byte for byte;
// - text on disk is Windows-1252, or UTF-8 when the file starts with a UTF-8 BOM (an editor
//   that adds the mark has converted the text; malformed bytes then read as U+FFFD); the
//   interface speaks UTF-8;
// - a save writes a temporary file in the same folder and renames it over the old one, so
//   a crash or a full disk never leaves a half-written file.
//
// Parsing is strict: a line that is not blank, a comment (';' or '#'), a section header
// or key=value, a key before the first section, or a header without its ']' raises
// IniSyntaxError with the file name and line number. Guessing at a damaged line could
// silently misread a setting, and the message tells the user exactly what to fix.
#pragma once

#include "common/error.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj {

class IniSyntaxError : public UserError {
public:
    IniSyntaxError(const std::string& fileName, std::size_t line, const std::string& problem);
    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

class IniFile {
public:
    // An empty file that save() would create at path.
    explicit IniFile(std::filesystem::path path = {});

    // The file must exist: a missing or unreadable file raises UserError naming it.
    static IniFile load(const std::filesystem::path& path);
    // For files the program creates: a missing file reads as empty. An unreadable or
    // malformed one still raises.
    static IniFile loadOrEmpty(const std::filesystem::path& path);
    // Parses bytes as they would be on disk; sourceName names them in error messages.
    static IniFile parse(std::string_view bytes, const std::filesystem::path& sourceName);

    const std::filesystem::path& path() const { return path_; }

    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    // The value, or fallback when the key is absent (a key present with an empty value
    // gives the empty text, as the profile API does).
    std::string value(std::string_view section, std::string_view key,
                      std::string_view fallback = {}) const;
    bool hasSection(std::string_view section) const;
    // Section names in file order, each name once, as first written.
    std::vector<std::string> sections() const;
    // Key names of the first matching section in file order, each name once.
    std::vector<std::string> keys(std::string_view section) const;

    // Changes the first matching key in place (the key as written and the spacing before
    // the value are kept), or appends key=value after the last key of the section, or
    // appends the section at the end of the file. A value with a line break raises
    // UserError; names that cannot be written as INI raise std::invalid_argument.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes every occurrence of the key in the first matching section; true when any.
    bool eraseKey(std::string_view section, std::string_view key);
    // Removes every section of that name with all its lines; true when any.
    bool eraseSection(std::string_view section);

    // The file's bytes as save() would write them.
    std::string serialize() const;
    // Atomic replace of path(); on failure raises UserError and the old file is intact.
    void save() const;
    void saveAs(const std::filesystem::path& path) const;

private:
    enum class Kind { Blank, Comment, Section, Key };
    struct Line {
        std::string text; // bytes without the line end
        std::string end;  // "\r\n", "\n" or "" (last line without one)
        Kind kind = Kind::Blank;
        std::string name;           // section or key name, trimmed, UTF-8
        std::size_t valueStart = 0; // Key: offset of the value in text
    };

    std::optional<std::size_t> findSection(std::string_view section) const;
    std::size_t sectionEnd(std::size_t header) const;
    std::optional<std::size_t> findKey(std::size_t header, std::string_view key) const;
    std::string decode(std::string_view bytes) const;
    std::string encode(std::string_view utf8) const;
    std::string newLineEnd() const;
    void insertLine(std::size_t at, Line line);

    std::filesystem::path path_;
    std::vector<Line> lines_;
    bool bom_ = false;
    bool utf8_ = false;
};

} // namespace tcerj

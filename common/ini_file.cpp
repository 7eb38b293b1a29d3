/*
 * Parses INI bytes into a vector of Line records, each holding a line's raw text and line end
 * beside its decoded kind and name. Lookups scan those records, and edits rewrite or insert single
 * records. Section ranges are never stored: findSection gives a header index and sectionEnd scans
 * to the next header, so every edit leaves them correct. decode turns names and values into UTF-8
 * when read, and encode turns them back when written; utf8_ picks the encoding for both, and only
 * a leading BOM sets it.
 */
#include "common/ini_file.h"

#include "common/ascii.h"
#include "common/atomic_file.h"
#include "common/cp1252.h"
#include "common/utf8.h"
#include "common/utf8_path.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace tcerj {
namespace fs = std::filesystem;

namespace {

// Only this three-byte prefix at the very start of the bytes switches the file to UTF-8; the same
// bytes anywhere else are ordinary text.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t\r\v\f";

std::string quoted(const fs::path& path) {
    return "\"" + pathToUtf8(path) + "\"";
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

UserError unreadable(const fs::path& path) {
    return UserError("Não foi possível ler o arquivo de configuração " + quoted(path) + ".");
}

// nullopt when the file does not exist.
std::optional<std::string> readFile(const fs::path& path) {
    std::error_code ec;
    // The not_found test comes before ec, so a missing file gives nullopt rather than the
    // unreadable error, whatever ec holds. Any other failure of status, or a directory, throws.
    const auto st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found)
        return std::nullopt;
    if (ec || st.type() == fs::file_type::directory)
        throw unreadable(path);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw unreadable(path);
    // Binary mode lets CR LF pairs reach parse untouched, so they can be written back as they
    // came.
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        throw unreadable(path);
    return bytes;
}

UserError saveError(const fs::path& path) {
    return UserError("Não foi possível gravar o arquivo de configuração " + quoted(path) +
                     "; o arquivo anterior foi mantido.");
}

void replaceFile(const fs::path& target, std::string_view bytes) {
    // A result that tests true is taken as failure, and the message tells the user the old file
    // remains.
    if (replaceFileContents(target, bytes))
        throw saveError(target);
}

} // namespace

IniSyntaxError::IniSyntaxError(const std::string& fileName, std::size_t line,
                               const std::string& problem)
    : UserError("Erro no arquivo de configuração \"" + fileName + "\", linha " +
                std::to_string(line) + ": " + problem + "."),
      line_(line) {}

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

IniFile IniFile::load(const std::filesystem::path& path) {
    auto bytes = readFile(path);
    if (!bytes)
        throw UserError("O arquivo de configuração " + quoted(path) + " não foi encontrado.");
    return parse(*bytes, path);
}

IniFile IniFile::loadOrEmpty(const std::filesystem::path& path) {
    auto bytes = readFile(path);
    // Only a missing file falls back to an empty file bound to path; a read or syntax error still
    // throws from readFile or parse.
    return bytes ? parse(*bytes, path) : IniFile(path);
}

IniFile IniFile::parse(std::string_view bytes, const std::filesystem::path& sourceName) {
    IniFile file(sourceName);
    // The BOM is stripped before splitting and remembered in bom_, so serialize can put it back
    // and line numbers count from the first text line.
    if (bytes.substr(0, kBom.size()) == kBom) {
        file.bom_ = true;
        file.utf8_ = true;
        bytes.remove_prefix(kBom.size());
    }
    const auto fail = [&](std::size_t lineNo, const char* problem) {
        throw IniSyntaxError(pathToUtf8(sourceName), lineNo, problem);
    };

    bool inSection = false;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        Line line;
        // Each line ends at '\n', and a '\r' just before it is moved into end, so mixed CR LF and
        // LF lines each keep their own ending. A final line with no '\n', such as a trailing
        // "a=1", gets an empty end.
        const auto nl = bytes.find('\n', pos);
        if (nl == std::string_view::npos) {
            line.text = bytes.substr(pos);
            pos = bytes.size();
        } else {
            std::string_view seg = bytes.substr(pos, nl - pos);
            if (!seg.empty() && seg.back() == '\r') {
                seg.remove_suffix(1);
                line.end = "\r\n";
            } else {
                line.end = "\n";
            }
            line.text = seg;
            pos = nl + 1;
        }
        // Every line is pushed exactly once, blank and comment lines too, so the count so far plus
        // one is the 1-based number of the current line.
        const std::size_t lineNo = file.lines_.size() + 1;
        const std::string_view t = trimmed(line.text, kBlanks);
        if (t.empty()) {
            line.kind = Kind::Blank;
        } else if (t.front() == ';' || t.front() == '#') {
            line.kind = Kind::Comment;
        } else if (t.front() == '[') {
            const auto close = t.find(']');
            if (close == std::string_view::npos)
                fail(lineNo, "falta o \"]\" que fecha o nome da seção");
            const auto name = trimmed(t.substr(1, close - 1), kBlanks);
            if (name.empty())
                fail(lineNo, "nome de seção vazio");
            const auto rest = trimmed(t.substr(close + 1), kBlanks);
            // Only a comment may follow the ']': "[Geral] ; note" is accepted and "[Geral] x"
            // fails.
            if (!rest.empty() && rest.front() != ';' && rest.front() != '#')
                fail(lineNo, "texto depois do \"]\" que fecha o nome da seção");
            line.kind = Kind::Section;
            line.name = file.decode(name);
            inSection = true;
        } else {
            // The first '=' splits the line, so "Path = a=b" has key "Path" and value "a=b". The
            // value stays inside text, and valueStart records only where it begins, here index 7.
            const auto eq = line.text.find('=');
            if (eq == std::string::npos)
                fail(lineNo, "a linha não é comentário, nome de seção nem chave=valor");
            const auto name = trimmed(std::string_view(line.text).substr(0, eq), kBlanks);
            if (name.empty())
                fail(lineNo, "falta o nome da chave antes do \"=\"");
            if (!inSection)
                fail(lineNo, "chave antes do primeiro nome de seção");
            line.kind = Kind::Key;
            line.name = file.decode(name);
            const auto value = line.text.find_first_not_of(" \t", eq + 1);
            // An empty value leaves valueStart at the end of text, so setValue later writes right
            // after the '=' and its spaces.
            line.valueStart = value == std::string::npos ? line.text.size() : value;
        }
        file.lines_.push_back(std::move(line));
    }
    return file;
}

std::string IniFile::decode(std::string_view bytes) const {
    if (!utf8_)
        return cp1252::toUtf8(bytes);
    // Valid UTF-8 is copied as is; otherwise the bytes go through a decode and encode round trip,
    // which yields well-formed UTF-8.
    return utf8::isValid(bytes) ? std::string(bytes) : utf8::encode(utf8::decode(bytes));
}

std::string IniFile::encode(std::string_view text) const {
    return utf8_ ? std::string(text) : cp1252::fromUtf8(text);
}

std::optional<std::size_t> IniFile::findSection(std::string_view section) const {
    // The wanted name is trimmed like stored names, and the first header matching without regard
    // to ASCII case wins, so later duplicate sections are invisible to every lookup.
    const auto wanted = trimmed(section, kBlanks);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && equalsIgnoringCase(lines_[i].name, wanted))
            return i;
    return std::nullopt;
}

std::size_t IniFile::sectionEnd(std::size_t header) const {
    // Scans forward to the next header or to the end; the result is one past the section's last
    // line and may equal lines_.size().
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section)
        ++i;
    return i;
}

std::optional<std::size_t> IniFile::findKey(std::size_t header, std::string_view key) const {
    const auto wanted = trimmed(key, kBlanks);
    const auto end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key && equalsIgnoringCase(lines_[i].name, wanted))
            return i;
    return std::nullopt;
}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const {
    const auto header = findSection(section);
    if (!header)
        return std::nullopt;
    const auto at = findKey(*header, key);
    if (!at)
        return std::nullopt;
    const Line& line = lines_[*at];
    // The value is taken from valueStart and trimmed. Quotes are removed only when both ends carry
    // the same one: 'abc' gives abc, while "abc' stays as written.
    auto v = trimmed(std::string_view(line.text).substr(line.valueStart), kBlanks);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return decode(v);
}

std::string IniFile::value(std::string_view section, std::string_view key,
                           std::string_view fallback) const {
    auto v = find(section, key);
    return v ? std::move(*v) : std::string(fallback);
}

bool IniFile::hasSection(std::string_view section) const {
    return findSection(section).has_value();
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> names;
    std::vector<std::string> seen;
    for (const Line& line : lines_) {
        if (line.kind != Kind::Section)
            continue;
        // Duplicates are compared in lower case, so [Geral] and [GERAL] are listed once, under the
        // first spelling.
        auto key = lowerAscii(line.name);
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            continue;
        seen.push_back(std::move(key));
        names.push_back(line.name);
    }
    return names;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> names;
    const auto header = findSection(section);
    if (!header)
        return names;
    std::vector<std::string> seen;
    const auto end = sectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        if (lines_[i].kind != Kind::Key)
            continue;
        auto key = lowerAscii(lines_[i].name);
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            continue;
        seen.push_back(std::move(key));
        names.push_back(lines_[i].name);
    }
    return names;
}

std::string IniFile::newLineEnd() const {
    // The first line that has an ending sets the style of new lines; a file with none (empty, or a
    // single unterminated line) gets CR LF.
    for (const Line& line : lines_)
        if (!line.end.empty())
            return line.end;
    return "\r\n"; // what the suite's Windows tools write
}

// Keeps the file's habit of ending with or without a line break.
void IniFile::insertLine(std::size_t at, Line line) {
    // Appending after an unterminated last line moves the ending onto that line and leaves the new
    // one without. Example: with "[S]" ending in LF and "a=1" ending in nothing, adding b=2 gives
    // "a=1" an LF and leaves "b=2" last with no ending.
    if (at == lines_.size() && at > 0 && lines_[at - 1].end.empty()) {
        lines_[at - 1].end = newLineEnd();
        line.end.clear();
    } else {
        line.end = newLineEnd();
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
    const auto s = trimmed(section, kBlanks);
    const auto k = trimmed(key, kBlanks);
    // Names that would not parse back as the same section or key are the caller's mistake and
    // raise invalid_argument; a line break in the value is data and raises UserError instead.
    if (s.empty() || s.find(']') != std::string_view::npos || hasLineBreak(s))
        throw std::invalid_argument("nome de seção inválido: " + std::string(section));
    if (k.empty() || k.find('=') != std::string_view::npos || hasLineBreak(k) || k.front() == '[' ||
        k.front() == ';' || k.front() == '#')
        throw std::invalid_argument("nome de chave inválido: " + std::string(key));
    if (hasLineBreak(value))
        throw UserError("O valor da chave \"" + std::string(k) +
                        "\" não pode ter quebra de linha.");

    auto header = findSection(s);
    if (header) {
        if (const auto at = findKey(*header, k)) {
            Line& line = lines_[*at];
            // Everything before valueStart is kept, meaning the key as written and its spacing.
            // The new value replaces the rest, unquoted and in the file's encoding.
            line.text = line.text.substr(0, line.valueStart) + encode(value);
            return;
        }
    } else {
        // A missing section is appended as a header at the end of the file; the loop below then
        // finds no keys, so the key goes directly after the header.
        Line head;
        head.kind = Kind::Section;
        head.name = std::string(s);
        head.text = "[" + encode(s) + "]";
        header = lines_.size();
        insertLine(*header, std::move(head));
    }
    // The new key goes after the last key line rather than at sectionEnd, so comments and blank
    // lines closing the section stay below it; in a section with no keys it follows the header.
    std::size_t last = *header;
    const auto end = sectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key)
            last = i;
    Line line;
    line.kind = Kind::Key;
    line.name = std::string(k);
    line.text = encode(k) + "=";
    line.valueStart = line.text.size();
    line.text += encode(value);
    insertLine(last + 1, std::move(line));
}

bool IniFile::eraseKey(std::string_view section, std::string_view key) {
    const auto header = findSection(section);
    if (!header)
        return false;
    bool erased = false;
    // findKey runs again after every erase, because indexes and sectionEnd shift by one each time.
    while (const auto at = findKey(*header, key)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
        erased = true;
    }
    return erased;
}

bool IniFile::eraseSection(std::string_view section) {
    bool erased = false;
    while (const auto header = findSection(section)) {
        // Erases from the header up to the next header, so comments and blank lines between them
        // go too.
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd(*header)));
        erased = true;
    }
    return erased;
}

std::string IniFile::serialize() const {
    std::string out;
    if (bom_)
        out += kBom;
    for (const Line& line : lines_) {
        out += line.text;
        out += line.end;
    }
    return out;
}

void IniFile::save() const {
    saveAs(path_);
}

void IniFile::saveAs(const std::filesystem::path& path) const {
    // Through a symbolic link the file it points to is replaced, not the link.
    fs::path target = path;
    std::error_code ec;
    // If canonical fails, the path itself is used, and the link is then replaced by a regular
    // file.
    if (fs::is_symlink(path, ec)) {
        auto real = fs::canonical(path, ec);
        if (!ec)
            target = std::move(real);
    }
    replaceFile(target, serialize());
}

} // namespace tcerj

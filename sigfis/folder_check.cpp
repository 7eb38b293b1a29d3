/*
 * Checks the files of a month folder against their court layouts. Each file is found through the
 * catalogue, split into lines, and handed to FileChecker. The checker tests line endings, byte
 * encoding, record length, each field's format, the year and month fields, and repeated records.
 * One MonthExpectation is shared by every file of a folder: the first plain year field seen fixes
 * the year that later fields must match, so the order of files matters. Each finding names the
 * file, line, field and 1-based columns, with the offending value converted from Windows-1252 to
 * UTF-8.
 */
#include "sigfis/folder_check.h"

#include "common/cp1252.h"
#include "common/date.h"
#include "common/error.h"
#include "common/file_io.h"
#include "common/utf8_path.h"
#include "sigfis/catalog.h"
#include "sigfis/month_folder_reading.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <system_error>

namespace tcerj::sigfis {
namespace {

namespace fs = std::filesystem;

// True for empty text; validAmount checks emptiness itself for that reason.
bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// True for empty text, so an empty value counts as blank.
bool allSpaces(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// Callers pass only digit strings of at most four characters, so the sum stays far inside int
// range.
int toInt(std::string_view digits) {
    int n = 0;
    for (char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

// The 1-based first column of each field.
std::vector<int> firstColumns(const FileLayout& layout) {
    // Example: widths 3, 5 and 2 give first columns 1, 4 and 9.
    std::vector<int> columns;
    int column = 1;
    for (const auto& field : layout.fields()) {
        columns.push_back(column);
        column += field.width;
    }
    return columns;
}

// The field holding that 1-based column; fields().size() past the last field.
std::size_t fieldAt(const FileLayout& layout, const std::vector<int>& columns, int column) {
    // With the columns 1, 4 and 9 above, column 6 falls in field 1 (6 < 4 + 5), and column 11
    // gives 3, past the last field.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (column < columns[i] + layout.fields()[i].width)
            return i;
    return columns.size();
}

// A lead byte followed by the continuation bytes UTF-8 wants: text saved as UTF-8, which the
// receiver reads as two or more wrong Windows-1252 characters.
std::size_t utf8SequenceLength(std::string_view line, std::size_t at) {
    // C0 and C1 are excluded because they would only start overlong forms, and F5 and above start
    // no sequence. A truncated sequence, or one with a byte outside 80 to BF after the lead, gives
    // 0, and each of its bytes is then checked alone. Example: C3 A9 is the two-byte UTF-8 form of
    // "é".
    const auto b = static_cast<unsigned char>(line[at]);
    std::size_t length = 0;
    if (b >= 0xC2 && b <= 0xDF)
        length = 2;
    else if (b >= 0xE0 && b <= 0xEF)
        length = 3;
    else if (b >= 0xF0 && b <= 0xF4)
        length = 4;
    if (length == 0 || at + length > line.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(line[at + i]);
        if (c < 0x80 || c > 0xBF)
            return 0;
    }
    return length;
}

bool undefinedIn1252(unsigned char b) {
    // The five byte values to which Windows-1252 assigns no character.
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// Year and month fields that carry a record's own date, which may lie in an earlier month
// than the one generated: a procurement's opening date in its quotes and participants, a
// contract's signing, a commitment's year in its payments and in the unpaid commitments of
// earlier years, a works' start. These must not be later than the folder's month; every
// other year and month field is the month generated itself.
bool carriesOwnDate(std::string_view file, std::string_view field) {
    // Matched exactly, case included, against the file name as passed in. A file name spelled in
    // another case than listed here falls under the plain month rules.
    static const std::set<std::pair<std::string_view, std::string_view>> fields = {
        {"AdCont.txt", "ANO"},   {"AdCont.txt", "MES"},      {"AdConv.txt", "ANO"},
        {"AdConv.txt", "MES"},   {"Contrato.txt", "ANO"},    {"Contrato.txt", "MES"},
        {"Convenio.txt", "MES"}, {"ConvLict.txt", "MES"},    {"Cotacao.txt", "MES"},
        {"CpartLic.txt", "MES"}, {"Dispensa.TXT", "ANOMES"}, {"FolhaPgt.txt", "ANO"},
        {"ItemLic.txt", "MES"},  {"Licitaca.txt", "MES"},    {"ObraContrato.txt", "MES"},
        {"ObraFis.txt", "MES"},  {"ObraMed.txt", "MES"},     {"PagEmp.txt", "ANO"},
        {"PartConv.txt", "MES"}, {"PartLic.txt", "MES"},     {"PubLic.txt", "MES"},
        {"Restosap.txt", "ANO"}, {"Restosap.txt", "MES"},
    };
    return fields.count({file, field}) > 0;
}

bool isYearField(const FieldLayout& field) {
    return field.name == "ANO" && field.width == 4;
}

bool isYearMonthField(const FieldLayout& field) {
    return (field.name == "MES" || field.name == "ANOMES") && field.width == 6;
}

// ddmmaaaa: day in columns 0-1, month in 2-3, year in 4-7, and only spaces may follow. Example:
// "15032024  " passes the shape test. Whether the date exists is left to Date::isValid(year,
// month, day).
bool validDate(std::string_view text) {
    if (allSpaces(text))
        return true;
    if (text.size() < 8 || !allDigits(text.substr(0, 8)) || !allSpaces(text.substr(8)))
        return false;
    return Date::isValid(toInt(text.substr(4, 4)), toInt(text.substr(2, 2)),
                         toInt(text.substr(0, 2)));
}

// One optional leading "-" followed by at least one digit. "-" alone, spaces or a plus sign fail.
// Example: "-0001500" passes.
bool validAmount(std::string_view text) {
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    return !text.empty() && allDigits(text);
}

// Leading spaces then digits only. "  12" and an all-space value pass; "12  " fails.
bool validDigitsPadLeft(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos || allDigits(text.substr(first));
}

// The rule the field's text breaks, or empty.
std::string formatRule(const FieldLayout& field, std::string_view value) {
    // Each rule text is written into the finding as it stands, so it is what the user reads.
    switch (field.format) {
    case Format::DigitsPadLeft:
        return validDigitsPadLeft(value) ? "" : "só dígitos, alinhados à direita";
    case Format::ZeroFill:
        return allDigits(value) ? "" : "só dígitos, zeros à esquerda";
    case Format::Amount:
        return validAmount(value) ? ""
                                  : "valor em centavos, zeros à esquerda, \"-\" na frente se "
                                    "negativo";
    case Format::Date:
        return validDate(value) ? "" : "data ddmmaaaa válida ou espaços";
    case Format::Blank:
        return allSpaces(value) ? "" : "espaços";
    case Format::Constant: {
        // The constant expected is what formatField writes for an empty value. It is shown
        // converted to UTF-8 because findings carry UTF-8.
        const std::string expected = formatField(field, {});
        return value == expected ? "" : "constante \"" + cp1252::toUtf8(expected) + "\"";
    }
    case Format::PadRight:
    // Free text: only the byte checks of checkBytes apply to it.
    case Format::CleanText:
        return "";
    }
    // Reached only for a value outside the enumerators; it breaks no rule.
    return "";
}

// One checker per file. run moves the findings out, so it can be called only once. Duplicate keys
// are tracked per file, so the same record in two files is not reported.
class FileChecker {
public:
    FileChecker(const FileLayout& layout, std::string_view fileName, MonthExpectation& expected)
        : layout_(layout), fileName_(fileName), expected_(expected),
          columns_(firstColumns(layout)) {}

    // Lines are numbered from 1. An empty file yields no line and no finding. A file ending in LF
    // yields no empty last line, because the loop stops once start reaches the size.
    std::vector<CheckFinding> run(std::string_view bytes) {
        std::size_t lineNumber = 0;
        std::size_t start = 0;
        while (start < bytes.size()) {
            ++lineNumber;
            const std::size_t lf = bytes.find('\n', start);
            if (lf == std::string_view::npos) {
                const std::string_view line = bytes.substr(start);
                // The final line has no LF at all. The finding carries no field and columns 0,
                // which columnsText prints as nothing, and the line is still checked.
                add(lineNumber, {}, 0, 0, "", "linha terminada por CR LF (falta o fim de linha)");
                checkLine(lineNumber, line);
                break;
            }
            std::string_view line = bytes.substr(start, lf - start);
            // Only the CR directly before the LF is removed. When it is missing, one finding per
            // line reports a bare LF.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            else
                add(lineNumber, {}, 0, 0, "", "linha terminada por CR LF (encontrado só LF)");
            checkLine(lineNumber, line);
            start = lf + 1;
        }
        return std::move(findings_);
    }

private:
    // The value is converted from Windows-1252 to UTF-8 here, so each finding holds readable text.
    void add(std::size_t line, std::string field, int first, int last, std::string_view value,
             std::string rule) {
        findings_.push_back({std::string(fileName_), line, std::move(field), first, last,
                             cp1252::toUtf8(value), std::move(rule)});
    }

    // Empty for a column past the last field, as on a line longer than the record.
    std::string fieldNameAt(int column) const {
        const std::size_t i = fieldAt(layout_, columns_, column);
        return i < columns_.size() ? layout_.fields()[i].name : std::string();
    }

    // Runs before the length test, so bad bytes are reported even on lines of the wrong length.
    void checkBytes(std::size_t lineNumber, std::string_view line) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto b = static_cast<unsigned char>(line[i]);
            const int column = static_cast<int>(i) + 1;
            // A UTF-8 sequence is reported once, with its whole column span, and its continuation
            // bytes are skipped.
            if (const std::size_t n = utf8SequenceLength(line, i); n > 0) {
                add(lineNumber, fieldNameAt(column), column, column + static_cast<int>(n) - 1,
                    line.substr(i, n), "texto em Windows-1252 (encontrado UTF-8)");
                i += n - 1;
            } else if (b < 0x20 || b == 0x7F) {
                add(lineNumber, fieldNameAt(column), column, column, "",
                    "sem caracteres de controle (byte " + hexByte(b) + ")");
            } else if (undefinedIn1252(b)) {
                add(lineNumber, fieldNameAt(column), column, column, "",
                    "caractere do Windows-1252 (byte " + hexByte(b) + ")");
            }
        }
    }

    static std::string hexByte(unsigned char b) {
        const char* digits = "0123456789ABCDEF";
        // Example: 0x1B gives "1B".
        return {digits[b >> 4], digits[b & 0x0F]};
    }

    void checkLine(std::size_t lineNumber, std::string_view line) {
        checkBytes(lineNumber, line);
        const int length = static_cast<int>(line.size());
        // The length counts bytes, so a UTF-8 character inside the line also lengthens it.
        if (length != layout_.recordLength()) {
            // The fields of a line of another length are not where the layout puts them.
            add(lineNumber, {}, 1, length, "",
                "registro de " + std::to_string(layout_.recordLength()) +
                    " caracteres (encontrados " + std::to_string(length) + ")");
            return;
        }
        // The key concatenates every field except amounts and blanks. Every line here has the
        // record length and every field a fixed width, so the concatenation cannot be ambiguous.
        // Two records equal in all but their amounts count as the same record.
        std::string key;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const FieldLayout& field = layout_.fields()[i];
            const int first = columns_[i];
            const int last = first + field.width - 1;
            const std::string_view value = line.substr(static_cast<std::size_t>(first - 1),
                                                       static_cast<std::size_t>(field.width));
            // A format finding takes the place of the period check, so a field is reported at most
            // once. The key still takes the value either way.
            if (std::string rule = formatRule(field, value); !rule.empty())
                add(lineNumber, field.name, first, last, value, std::move(rule));
            else if (std::string monthRule = periodRule(field, value); !monthRule.empty())
                add(lineNumber, field.name, first, last, value, std::move(monthRule));
            if (field.format != Format::Amount && field.format != Format::Blank)
                key.append(value);
        }
        // emplace keeps the first line for a key, so every repeat names the first line where the
        // record appeared.
        const auto [it, inserted] = keys_.emplace(std::move(key), lineNumber);
        if (!inserted)
            add(lineNumber, {}, 1, length, "",
                "registro único (repete a linha " + std::to_string(it->second) + ")");
    }

    // The year and month fields carry the folder's year and month (a record's own date: not
    // later than them).
    std::string periodRule(const FieldLayout& field, std::string_view value) {
        // Own-date fields go to notLaterRule, which never fixes the year.
        if ((isYearField(field) || isYearMonthField(field)) &&
            carriesOwnDate(fileName_, field.name))
            return notLaterRule(field, value);
        // The first plain year field of the folder fixes the year when the caller gave none, and
        // every later one must equal it.
        if (isYearField(field)) {
            if (!allDigits(value))
                return "ano com 4 dígitos";
            const int year = toInt(value);
            if (!expected_.year)
                expected_.year = year;
            return year == *expected_.year
                       ? ""
                       : "ano da pasta (" + std::to_string(*expected_.year) + ")";
        }
        // A year-month field may also fix the year, but the month comes only from the caller or
        // the folder's name and is never taken from the data.
        if (isYearMonthField(field)) {
            if (!allDigits(value))
                return "ano e mês aaaamm";
            const int year = toInt(value.substr(0, 4));
            const int month = toInt(value.substr(4, 2));
            if (!expected_.year)
                expected_.year = year;
            // Example: expected 2024 with month 3, value "202402": the month differs, giving "ano
            // e mês da pasta (202403)". With no month known, "202302" against 2024 gives
            // "(2024mm)".
            const bool monthDiffers = expected_.month && month != *expected_.month;
            if (year == *expected_.year && !monthDiffers)
                return "";
            std::string expectedText = std::to_string(*expected_.year);
            if (expected_.month)
                expectedText +=
                    (*expected_.month < 10 ? "0" : "") + std::to_string(*expected_.month);
            else
                expectedText += "mm";
            return "ano e mês da pasta (" + expectedText + ")";
        }
        return "";
    }

    // Passes while no year is known yet, so an own-date field seen before any plain year field
    // goes unchecked.
    std::string notLaterRule(const FieldLayout& field, std::string_view value) const {
        const bool yearOnly = isYearField(field);
        if (!allDigits(value))
            return yearOnly ? "ano com 4 dígitos" : "ano e mês aaaamm";
        if (!expected_.year)
            return "";
        const int year = toInt(value.substr(0, 4));
        // Year fields, and year-month fields while no month is known, compare only the year.
        if (yearOnly || !expected_.month)
            return year <= *expected_.year
                       ? ""
                       : "ano não posterior ao da pasta (" + std::to_string(*expected_.year) + ")";
        const int month = toInt(value.substr(4, 2));
        // Comparing yyyymm as one number handles the year boundary. Example: with 2024 and month
        // 3, 202312 passes (202312 ≤ 202403) and 202404 fails.
        if (year * 100 + month <= *expected_.year * 100 + *expected_.month)
            return "";
        return "ano e mês não posteriores aos da pasta (" + std::to_string(*expected_.year) +
               (*expected_.month < 10 ? "0" : "") + std::to_string(*expected_.month) + ")";
    }

    // layout_ and expected_ are references, and fileName_ views the caller's string. All three
    // must outlive the checker, which checkCourtFile's temporary does.
    const FileLayout& layout_;
    std::string_view fileName_;
    MonthExpectation& expected_;
    std::vector<int> columns_;
    // Maps each record's key to the first line that held it.
    std::map<std::string, std::size_t> keys_;
    std::vector<CheckFinding> findings_;
};

} // namespace

std::optional<int> monthOfFolderName(std::string_view folderName) {
    // Built once, on first use. Example: "MENSAL (03 - X)" gives 3, "MENSAL (13 - X)" gives
    // nullopt, and a name with one digit does not match.
    static const std::regex pattern(R"(^MENSAL \((\d\d) - .+\)$)");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(folderName.begin(), folderName.end(), match, pattern))
        return std::nullopt;
    const int month = std::stoi(match[1].str());
    if (month < 1 || month > 12)
        return std::nullopt;
    return month;
}

std::vector<CheckFinding> checkCourtFile(const FileLayout& layout, std::string_view fileName,
                                         std::string_view bytes, MonthExpectation& expected) {
    // A new checker per file, sharing expected, so a year fixed by an earlier file holds for this
    // one.
    return FileChecker(layout, fileName, expected).run(bytes);
}

// expected is taken by value: the year found is not passed back to the caller. Files are checked
// in the order monthFolderFiles returns them.
FolderCheck checkMonthFolder(const fs::path& folder, MonthExpectation expected) {
    const std::vector<fs::path> paths = monthFolderFiles(folder);

    // The folder's name gives the month only when the caller gave none.
    if (!expected.month)
        expected.month = monthOfFolderName(pathToUtf8(folder.filename()));
    FolderCheck result;
    for (const auto& path : paths) {
        const std::string name = pathToUtf8(path.filename());
        result.files.push_back(name);
        const CatalogEntry* entry = findCatalogEntry(name);
        if (entry == nullptr || entry->layout == nullptr) {
            result.findings.push_back(
                {name, 0, {}, 0, 0, {}, "arquivo com layout conhecido (nome fora da lista)"});
            continue;
        }
        const std::string bytes = readFileBytes(path);
        auto found = checkCourtFile(*entry->layout, name, bytes, expected);
        result.findings.insert(result.findings.end(), std::make_move_iterator(found.begin()),
                               std::make_move_iterator(found.end()));
    }
    return result;
}

// First column 0 or below marks a finding for a file or a whole line, which shows no columns. A
// last column not after the first shows one column, e.g. "col 5"; otherwise a range such as "col
// 73-88".
std::string columnsText(int firstColumn, int lastColumn) {
    if (firstColumn <= 0)
        return {};
    if (lastColumn <= firstColumn)
        return "col " + std::to_string(firstColumn);
    return "col " + std::to_string(firstColumn) + "-" + std::to_string(lastColumn);
}

} // namespace tcerj::sigfis

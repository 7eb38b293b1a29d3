/*
 * Turns two byte strings into a readable list of differences and reports it as a googletest
 * failure. describeDifference splits both strings into records at each LF and keeps each record's
 * line end apart from its text. It then compares them record by record: by the fields of a
 * FileLayout when one is given, or else by the single run of columns that differ. Every difference
 * goes through one DifferenceLog, which prints the first twenty and counts the rest.
 * expectSameBytes, expectSameFile and expectGolden are layers over it that read files or the
 * stored expected bytes; expectGolden picks the layout from the catalogue entry whose name matches
 * the golden name before its first dot.
 */
#include "golden_support.h"

#include "common/file_io.h"
#include "sigfis/catalog.h"
#include "sigfis_fixture_support.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace tcerj::test {
namespace {

// A printed difference would drown the first ones; the rest are counted.
constexpr int kMaxDifferences = 20;

// One record as split from the bytes: its text without the line end, and the line end it had.
struct Line {
    std::string text;
    std::string end; // "\r\n", "\n" or "" for a last piece without a line end
};

// Cuts at each LF, and a CR just before the LF goes into the end, not the text. Bytes ending in a
// line end give no empty last record, and empty bytes give no records at all; for example "a\r\nb"
// gives {"a", CR LF} and {"b", ""}.
std::vector<Line> splitRecords(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto lf = bytes.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back({bytes.substr(start), ""});
            break;
        }
        // The lf > start test keeps an empty record from reading the byte before its own start,
        // which is the previous LF or, at the very beginning, outside the string.
        if (lf > start && bytes[lf - 1] == '\r')
            lines.push_back({bytes.substr(start, lf - 1 - start), "\r\n"});
        else
            lines.push_back({bytes.substr(start, lf - start), "\n"});
        start = lf + 1;
    }
    return lines;
}

std::string endName(const std::string& end) {
    if (end == "\r\n")
        return "CR LF";
    if (end == "\n")
        return "LF";
    return "no line end";
}

// The columns [first, last) of a record, empty past its end.
std::string columns(const std::string& text, std::size_t first, std::size_t last) {
    if (first >= text.size())
        return {};
    // Clips last to the text's length, so a field that is only partly present yields the part that
    // is there.
    return text.substr(first, std::min(last, text.size()) - first);
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Collects difference lines in order. Every add is counted, but only the first kMaxDifferences are
// written; text() then appends one summary line saying how many were left out, so 25 adds give 20
// lines plus "5 more differences".
class DifferenceLog {
public:
    explicit DifferenceLog(std::string_view fileName) : fileName_(fileName) {}
    void add(const std::string& where, const std::string& what) {
        ++count_;
        if (count_ <= kMaxDifferences)
            out_ << fileName_ << where << ": " << what << "\n";
    }
    std::string text() const {
        std::string result = out_.str();
        if (count_ > kMaxDifferences)
            result +=
                fileName_ + ": " + std::to_string(count_ - kMaxDifferences) + " more differences\n";
        return result;
    }

private:
    std::string fileName_;
    std::ostringstream out_;
    int count_ = 0;
};

// Walks the layout's fields in order, each one starting where the previous one ended, and logs one
// difference for each field whose columns differ. Columns are shown 1-based and inclusive: widths
// 3, 5 and 6 give cols 1-3, 4-8 and 9-14. A field beyond the end of either record reads as empty
// on that side.
void compareByField(DifferenceLog& log, const std::string& where, const std::string& got,
                    const std::string& want, const sigfis::FileLayout& layout) {
    std::size_t first = 0;
    for (const auto& field : layout.fields()) {
        const auto last = first + static_cast<std::size_t>(field.width);
        const auto a = columns(got, first, last);
        const auto b = columns(want, first, last);
        if (a != b) {
            // Fields with an empty name still get a label, so the message has something to point
            // at.
            const auto name = field.name.empty() ? std::string("(blank)") : field.name;
            log.add(where + ", " + name + " (cols " + std::to_string(first + 1) + "-" +
                        std::to_string(last) + ")",
                    "expected " + quoted(b) + " got " + quoted(a));
        }
        first = last;
    }
    // Bytes past the layout's fields (a record longer than its layout).
    if (columns(got, first, std::string::npos) != columns(want, first, std::string::npos))
        log.add(where + ", past the last field (cols " + std::to_string(first + 1) + "-)",
                "expected " + quoted(columns(want, first, std::string::npos)) + " got " +
                    quoted(columns(got, first, std::string::npos)));
}

// Reports one span from the first differing column to the last. The end is trimmed back over
// matching columns only when both records have the same length; otherwise it runs to the end of
// the longer record. "001ABCDE000100" against "001XYZDE000100" gives first 3 and last 6, shown as
// cols 4-6.
void compareByColumn(DifferenceLog& log, const std::string& where, const std::string& got,
                     const std::string& want) {
    const auto shorter = std::min(got.size(), want.size());
    std::size_t first = 0;
    while (first < shorter && got[first] == want[first])
        ++first;
    std::size_t last = std::max(got.size(), want.size());
    if (got.size() == want.size())
        while (last > first && got[last - 1] == want[last - 1])
            --last;
    // first + 1 == last means exactly one column differs; first is 0-based and last is an
    // exclusive end, so both print as 1-based numbers.
    const auto cols = first + 1 == last
                          ? "col " + std::to_string(last)
                          : "cols " + std::to_string(first + 1) + "-" + std::to_string(last);
    log.add(where + " (" + cols + ")", "expected " + quoted(columns(want, first, last)) + " got " +
                                           quoted(columns(got, first, last)));
}

} // namespace

std::string describeDifference(std::string_view fileName, const std::string& actual,
                               const std::string& expected, const sigfis::FileLayout* layout) {
    // Equal bytes return an empty string, which expectSameBytes takes to mean no failure.
    if (actual == expected)
        return {};
    DifferenceLog log(fileName);
    const auto got = splitRecords(actual);
    const auto want = splitRecords(expected);
    // A count mismatch is logged first, with no line number, and the lines both sides have are
    // still compared.
    if (got.size() != want.size())
        log.add("", std::to_string(got.size()) + " lines, expected " + std::to_string(want.size()));
    const auto common = std::min(got.size(), want.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto where = " line " + std::to_string(i + 1);
        const auto& g = got[i];
        const auto& w = want[i];
        // The length check looks at the actual record only, and it is logged in addition to any
        // field differences of that record.
        if (layout != nullptr && g.text.size() != static_cast<std::size_t>(layout->recordLength()))
            log.add(where, "record of " + std::to_string(g.text.size()) +
                               " characters, the layout's length is " +
                               std::to_string(layout->recordLength()));
        if (g.text != w.text) {
            if (layout != nullptr)
                compareByField(log, where, g.text, w.text, *layout);
            else
                compareByColumn(log, where, g.text, w.text);
        }
        // Line ends are compared separately from the text, so a record whose only difference is LF
        // against CR LF is still reported.
        if (g.end != w.end)
            log.add(where, "ends with " + endName(g.end) + ", expected " + endName(w.end));
    }
    // Lines that only one side has are listed by number after the common ones: extra actual lines
    // as unexpected, absent ones as missing.
    for (std::size_t i = common; i < got.size(); ++i)
        log.add(" line " + std::to_string(i + 1), "unexpected " + quoted(got[i].text));
    for (std::size_t i = common; i < want.size(); ++i)
        log.add(" line " + std::to_string(i + 1), "missing " + quoted(want[i].text));
    return log.text();
}

void expectSameBytes(std::string_view fileName, const std::string& actual,
                     const std::string& expected, const sigfis::FileLayout* layout) {
    const auto difference = describeDifference(fileName, actual, expected, layout);
    if (!difference.empty())
        ADD_FAILURE() << difference;
}

void expectSameFile(const std::filesystem::path& actualPath,
                    const std::filesystem::path& goldenPath, const sigfis::FileLayout* layout) {
    // ASSERT_* returns from this void function, so a missing file stops the check here before
    // either path is read.
    ASSERT_TRUE(std::filesystem::exists(actualPath)) << actualPath << " was not written";
    ASSERT_TRUE(std::filesystem::exists(goldenPath)) << "missing " << goldenPath;
    // The message names the actual file by its file name alone, not the golden file.
    expectSameBytes(actualPath.filename().string(), readFileBytes(actualPath),
                    readFileBytes(goldenPath), layout);
}

namespace {

// Equal length and equal bytes up to case; the unsigned char cast keeps tolower defined for bytes
// above 127.
bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view stem(std::string_view name) {
    // Everything before the first dot, or the whole name when there is no dot.
    return name.substr(0, name.find('.'));
}

// The catalogue file an expected-bytes file belongs to, by the name before the first dot.
std::string catalogueFileOf(const std::string& goldenName) {
    // The first catalogue entry whose stem matches wins. With no match, the golden name itself is
    // returned, and layoutOfFile then decides whether any layout applies.
    for (const auto& entry : sigfis::writerCatalog())
        if (sameLetters(stem(entry.fileName), stem(goldenName)))
            return std::string(entry.fileName);
    return goldenName;
}

} // namespace

const sigfis::FileLayout* layoutOfFile(std::string_view fileName) {
    const auto* entry = sigfis::findCatalogEntry(fileName);
    // No catalogue entry and an entry without a layout both give nullptr, so the comparison falls
    // back to columns.
    return entry == nullptr ? nullptr : entry->layout;
}

void expectGolden(const std::string& goldenName, const std::optional<std::string>& bytes) {
    ASSERT_TRUE(bytes.has_value()) << goldenName << ": no file was left";
    // When refreshExpected reports true, the bytes were taken as the new expectation and nothing
    // is compared.
    if (refreshExpected(goldenName, *bytes))
        return;
    const std::string expected = expectedFile(goldenName);
    // An empty result from expectedFile fails as a missing file.
    ASSERT_FALSE(expected.empty()) << "missing tests/data/sigfis/" << goldenName;
    // The catalogue name, not the golden name, labels the messages and chooses the layout.
    const auto fileName = catalogueFileOf(goldenName);
    expectSameBytes(fileName, *bytes, expected, layoutOfFile(fileName));
}

} // namespace tcerj::test

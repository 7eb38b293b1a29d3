// A month folder read as the court's receiver reads it: each broken byte, line or field is
// found and located by file, line, field and columns.
#include "common/error.h"
#include "sigfis/catalog.h"
#include "sigfis/folder_check.h"
#include "tests/support/month_folder_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <map>

namespace tcerj::sigfis {
namespace {

using test::liqEmpRecord;

// Dereferenced without a check, so the catalog must hold LiqEmp.txt with a layout.
const FileLayout& liqEmp() {
    return *findCatalogEntry("LiqEmp.txt")->layout;
}

// Checks the bytes as LiqEmp.txt against March 2026 unless another expectation is given.
std::vector<CheckFinding> check(const std::string& bytes, MonthExpectation expected = {2026, 3}) {
    return checkCourtFile(liqEmp(), "LiqEmp.txt", bytes, expected);
}

// A finding without a field or columns leaves double spaces in this text, as the expected strings
// show.
std::string describe(const CheckFinding& f) {
    return f.file + " linha " + std::to_string(f.line) + " " + f.field + " " +
           columnsText(f.firstColumn, f.lastColumn) + " [" + f.value + "] " + f.rule;
}

// One finding per line, so a failed expectation prints every finding.
std::string describe(const std::vector<CheckFinding>& findings) {
    std::string out;
    for (const auto& f : findings)
        out += describe(f) + "\n";
    return out;
}

TEST(FolderCheck, ValidRecordsHaveNoFinding) {
    // Two records with distinct commitment numbers, so the uniqueness rule has nothing to report.
    const std::string bytes = liqEmpRecord() + "\r\n" + liqEmpRecord("      1235") + "\r\n";
    EXPECT_EQ(describe(check(bytes)), "");
}

TEST(FolderCheck, LineSavedWithLfOnlyIsFoundOnItsLine) {
    const std::string bytes = liqEmpRecord() + "\r\n" + liqEmpRecord("      1235") + "\n";
    EXPECT_EQ(describe(check(bytes)),
              "LiqEmp.txt linha 2   [] linha terminada por CR LF (encontrado só LF)\n");
}

TEST(FolderCheck, ShortenedLineIsFoundWithItsLength) {
    std::string shortened = liqEmpRecord("      1235");
    // Drops the last byte, leaving 65 of the layout's 66.
    shortened.pop_back();
    const std::string bytes = liqEmpRecord() + "\r\n" + shortened + "\r\n";
    EXPECT_EQ(describe(check(bytes)),
              "LiqEmp.txt linha 2  col 1-65 [] registro de 66 caracteres (encontrados 65)\n");
}

TEST(FolderCheck, Utf8TextIsFoundAtItsColumns) {
    // "Ç" saved as UTF-8 in the commitment number: two bytes at column 6.
    const std::string bytes = liqEmpRecord(" \xC3\x87     123") + "\r\n";
    EXPECT_EQ(describe(check(bytes)),
              "LiqEmp.txt linha 1 NEMPG col 6-7 [Ã‡] texto em Windows-1252 (encontrado UTF-8)\n"
              "LiqEmp.txt linha 1  col 1-67 [] registro de 66 caracteres (encontrados 67)\n");
}

TEST(FolderCheck, FieldRulesNameTheFieldAndColumns) {
    struct Case {
        std::string record;
        std::string expected;
    };
    // Each case breaks one field of an otherwise valid record, so exactly one finding is expected;
    // 31022026 fails only because February has no 31st.
    const std::vector<Case> cases = {
        {liqEmpRecord(" \xC7      12"),
         "NEMPG col 5-14 [ Ç      12] só dígitos, alinhados à direita"},
        {liqEmpRecord("      1234", "31022026"),
         "DATAE col 19-26 [31022026] data ddmmaaaa válida ou espaços"},
        {liqEmpRecord("      1234", "15032026", "00000000000-1234"),
         "VADEM col 27-42 [00000000000-1234] valor em centavos, zeros à esquerda, \"-\" na "
         "frente se negativo"},
        {liqEmpRecord("      1234", "15032026", "0000000000012345", "2025"),
         "ANO col 43-46 [2025] ano da pasta (2026)"},
        {liqEmpRecord("      1234", "15032026", "0000000000012345", "2026", "202604"),
         "MES col 47-52 [202604] ano e mês da pasta (202603)"},
    };
    for (const auto& c : cases) {
        const auto findings = check(c.record + "\r\n");
        ASSERT_EQ(findings.size(), 1u) << describe(findings);
        EXPECT_EQ(describe(findings[0]), "LiqEmp.txt linha 1 " + c.expected);
    }
}

TEST(FolderCheck, NegativeAmountAndEmptyDateAreValid) {
    // A date of eight spaces and a leading minus on the amount are both accepted.
    const std::string bytes = liqEmpRecord("      1234", "        ", "-000000000012345") + "\r\n";
    EXPECT_EQ(describe(check(bytes)), "");
}

TEST(FolderCheck, RepeatedRecordNamesTheFirstLine) {
    const std::string bytes = liqEmpRecord() + "\r\n" + liqEmpRecord("      1235") + "\r\n" +
                              liqEmpRecord("      1234", "15032026", "0000000000000001") + "\r\n";
    EXPECT_EQ(describe(check(bytes)),
              "LiqEmp.txt linha 3  col 1-66 [] registro único (repete a linha 1)\n");
}

TEST(FolderCheck, YearIsTakenFromTheFirstYearFieldWhenNotGiven) {
    // With no year expected, the first line's ANO 2025 sets the year, so the second line's default
    // 2026 values break both the year rule and the month rule.
    const std::string bytes =
        liqEmpRecord("      1234", "15032025", "0000000000012345", "2025", "202503") + "\r\n" +
        liqEmpRecord("      1235") + "\r\n";
    const auto findings = check(bytes, {std::nullopt, 3});
    ASSERT_EQ(findings.size(), 2u) << describe(findings);
    EXPECT_EQ(findings[0].rule, "ano da pasta (2025)");
    EXPECT_EQ(findings[1].rule, "ano e mês da pasta (202503)");
}

// A record of the layout with every field valid and blank, but the year and month given.
std::string recordOf(const FileLayout& layout, const std::map<std::string, std::string>& values) {
    std::string line;
    for (const auto& field : layout.fields()) {
        // Given values go in as written, numeric formats left out become "0", and a Constant field
        // always takes the layout's constant, even over a given value.
        const auto given = values.find(field.name);
        std::string text = given != values.end() ? given->second : std::string();
        if (given == values.end() &&
            (field.format == Format::DigitsPadLeft || field.format == Format::ZeroFill ||
             field.format == Format::Amount))
            text = "0";
        if (field.format == Format::Constant)
            text = field.constant;
        // Number formats pad on the left, with spaces for DigitsPadLeft and zeros for ZeroFill and
        // Amount, so "0" in a six-wide DigitsPadLeft field becomes five spaces then 0. Every other
        // format pads on the right with spaces. Given values must not be wider than their field.
        text = field.format == Format::ZeroFill || field.format == Format::Amount ||
                       field.format == Format::DigitsPadLeft
                   ? std::string(static_cast<std::size_t>(field.width) - text.size(),
                                 field.format == Format::DigitsPadLeft ? ' ' : '0') +
                         text
                   : text + std::string(static_cast<std::size_t>(field.width) - text.size(), ' ');
        line += text;
    }
    return line;
}

// The unpaid commitments of earlier years carry their own year and month: earlier ones are
// right, a later one is not; a quote's month is its procurement's.
TEST(FolderCheck, ARecordsOwnDateMayBeEarlierThanTheFolderNeverLater) {
    // Restosap accepts an earlier year or month but not a later one, Cotacao accepts an earlier
    // month, and Empenho needs the folder's own month.
    const struct {
        const char* file;
        std::map<std::string, std::string> values;
        std::string expected;
    } cases[] = {
        {"Restosap.txt", {{"ANO", "2016"}, {"MES", "201609"}}, ""},
        {"Restosap.txt",
         {{"ANO", "2026"}, {"MES", "202604"}},
         "MES [202604] ano e mês não posteriores aos da pasta (202603)"},
        {"Restosap.txt",
         {{"ANO", "2027"}, {"MES", "202602"}},
         "ANO [2027] ano não posterior ao da pasta (2026)"},
        {"Cotacao.txt", {{"MES", "202511"}}, ""},
        {"Empenho.txt",
         {{"ANO", "2026"}, {"MES", "202602"}},
         "MES [202602] ano e mês da pasta (202603)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const FileLayout& layout = *findCatalogEntry(c.file)->layout;
        const std::string line = recordOf(layout, c.values);
        // Confirms the builder's length first, so any failure below is about dates rather than
        // length.
        ASSERT_EQ(line.size(), static_cast<std::size_t>(layout.recordLength()));
        std::string found;
        MonthExpectation march{2026, 3};
        // Only ANO and MES findings are kept, so other rules the blank record may break do not
        // affect the comparison.
        for (const auto& f : checkCourtFile(layout, c.file, line + "\r\n", march))
            if (f.field == "ANO" || f.field == "MES")
                found += f.field + " [" + f.value + "] " + f.rule;
        EXPECT_EQ(found, c.expected);
    }
}

TEST(FolderCheck, MonthComesFromTheFolderName) {
    EXPECT_EQ(monthOfFolderName("MENSAL (03 - Março)"), 3);
    EXPECT_EQ(monthOfFolderName("MENSAL (12 - Dezembro)"), 12);
    // 13 is no month, so it gives none, as does a name without the pattern.
    EXPECT_EQ(monthOfFolderName("MENSAL (13 - X)"), std::nullopt);
    EXPECT_EQ(monthOfFolderName("envio"), std::nullopt);
}

TEST(FolderCheck, FolderChecksEveryFileAndNamesUnknownOnes) {
    test::TempFolder temp;
    const auto folder = temp.path() / "MENSAL (04 - Abril)";
    test::writeBytes(folder / "LiqEmp.txt", liqEmpRecord() + "\r\n");
    test::writeBytes(folder / "leia-me.txt", "x");
    // The expectation is empty, so the month 04 comes from the folder name, and the record's
    // 202603 is reported against 202604.
    const FolderCheck result = checkMonthFolder(folder, {});
    // Every file in the folder is listed, the unknown one included, and that one gets a single
    // line-0 finding for the whole file.
    EXPECT_EQ(result.files, (std::vector<std::string>{"LiqEmp.txt", "leia-me.txt"}));
    EXPECT_EQ(describe(result.findings),
              "LiqEmp.txt linha 1 MES col 47-52 [202603] ano e mês da pasta (202604)\n"
              "leia-me.txt linha 0   [] arquivo com layout conhecido (nome fora da lista)\n");
}

TEST(FolderCheck, MissingFolderIsAnError) {
    test::TempFolder temp;
    // A folder that does not exist throws UserError instead of giving an empty result.
    EXPECT_THROW(checkMonthFolder(temp.path() / "nada", {}), UserError);
}

} // namespace
} // namespace tcerj::sigfis

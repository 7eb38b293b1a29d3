// Texts and codes that try to break the records: line breaks, quotes, characters the code
// page lacks, values longer than their fields. Every record keeps its layout's length.
#include "budget_test_support.h"
#include "catalog_test_support.h"
#include "common/utf8.h"

namespace tcerj::test {
namespace {

// Holds double quotes, an apostrophe, CR LF, a lone CR, a lone LF, an emoji, CJK characters, an
// omega, a tab, an en dash and a C1 control character, so one text meets each way a record could
// be broken.
constexpr const char* kNasty = "Nome \"entre aspas\" d'Ávila\r\nsegunda\rlinha\n😀 中文 Ω\t–\u0081";

// Appends whole copies of kNasty only while the total length, as utf8::length counts it, stays
// within the limit. The result therefore never goes beyond the limit, and it is empty when kNasty
// alone is longer.
std::string longNasty(std::size_t characters) {
    std::string text;
    while (utf8::length(text) + utf8::length(kNasty) <= characters)
        text += kNasty;
    return text;
}

TEST(BudgetFilesHostile, EveryRecordKeepsItsLayoutsLength) {
    SigfisFixture fx;
    fx.select(
        {"EspRec.txt", "EspDesp.txt", "Fonte.txt", "PrevRec.txt", "Dotacao.txt", "AltOrc.txt"});
    saveItemTable(fx.definitionsFolder() / ArqEspRecXML, {{"2018", "11120100", "0"}});
    saveItemTable(fx.definitionsFolder() / ArqEspDesXML, {{"2018", "31900000", "1"}});
    auto& db = fx.db();
    // Six codes, so each file is expected to have six records; the last code is longer than the
    // item codes saved above.
    const std::vector<const char*> codes = {"1'2\"3\r\n4", "\r\n", "'",
                                            "\"\"",        "😀中",  "1112010099"};
    // Counts 1 to 6, and the same number serves as the ficha, picks the sign of the RECDIS total
    // and gives the day of March of each DESALD row.
    int ficha = 0;
    for (const char* code : codes) {
        ++ficha;
        db.execute("UPDATE OR INSERT INTO RECTAB (CODRE, NOMRE) VALUES (?, ?) MATCHING (CODRE)",
                   {code, longNasty(60)});
        db.execute("INSERT INTO RECDIS (FICHA, CODRE, COD_TCE, EXTRA, EMPRESA, TOTOR) "
                   "VALUES (?, ?, ?, 'N', 1, ?)",
                   {ficha, code, code, money(ficha % 2 ? "-123456789012.34" : "0.01")});
        db.execute("UPDATE OR INSERT INTO TABCATEC (CATEC, NOME) VALUES (?, ?) MATCHING (CATEC)",
                   {code, longNasty(100)});
        db.execute("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, FONCODIGOTCE) "
                   "VALUES (?, ?, ?)",
                   {std::to_string(ficha) + "\r\n", longNasty(250), "'\r\n\""});
        db.execute("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES (?, ?, ?)",
                   {std::to_string(ficha) + "'\n", longNasty(255), "\n"});
        db.execute("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, CODAUDESP) "
                   "VALUES (?, ?, '01', ?, NULL)",
                   {"\r\n", std::to_string(ficha) + "\"", std::to_string(ficha) + "\r\n'\""});
        AllocationLine line;
        line.ficha = ficha;
        line.catec = code;
        // These strings must outlive addAllocationLine, because the line only keeps the pointers
        // from c_str.
        const std::string codlo = std::to_string(ficha) + "\r\n'\"";
        const std::string projativ = std::to_string(ficha) + "'\n";
        line.codlo = codlo.c_str();
        line.projativ = projativ.c_str();
        line.source = "\r\n";
        line.function = "\r\n";
        line.subfunction = "'\"";
        line.programme = "😀";
        line.power = "\r";
        line.organ = "\n'";
        line.dotac = money("-99999999999.99");
        line.created = Date{2018, 3, 15};
        line.especial = "\r";
        addAllocationLine(fx, line);
        // The same decree text is the key of CADDECRETO and the reference of DESALD.
        const std::string decree = "D'" + std::to_string(ficha) + "\r\n\"😀";
        db.execute("INSERT INTO CADDECRETO (DECRETO, DTLAN, HISTORICO) VALUES (?, NULL, ?)",
                   {decree, longNasty(400)});
        db.execute("INSERT INTO DESALD (FICHA, IE, DECRETO, DTLAN, VALOR) VALUES (?, ?, ?, ?, ?)",
                   {ficha, ficha, decree, Date{2018, 3, ficha}, money("-0.01")});
    }

    for (const std::string name :
         {"EspRec.txt", "EspDesp.txt", "Fonte.txt", "PrevRec.txt", "Dotacao.txt", "AltOrc.txt"}) {
        const std::size_t length = layoutLength(name);
        const auto bytes = fx.run(name);
        ASSERT_TRUE(bytes.has_value()) << name;
        // The last record must end with CR LF. splitLines keeps a trailing piece, so a missing
        // line end would also show up as a wrong last line length.
        ASSERT_EQ(bytes->substr(bytes->size() - 2), "\r\n") << name;
        const auto lines = splitLines(*bytes);
        EXPECT_EQ(lines.size(), codes.size()) << name;
        for (const auto& line : lines) {
            EXPECT_EQ(line.size(), length) << name << ": [" << line << "]";
            // No CR or LF from the hostile texts may survive inside a record.
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << name;
        }
    }
}

} // namespace
} // namespace tcerj::test

/*
 * Tests IniFile end to end: parsing text or loading a file, looking up values, editing,
 * serializing and saving. Parsing keeps every original byte, so serializing an unedited file gives
 * back its input, and each edit rewrites only the lines it touches. Saving writes through a
 * temporary file in the target's folder, and the tests count the folder's entries to show that
 * none is left behind. Values are Windows-1252 on disk unless a UTF-8 byte order mark is present,
 * and always UTF-8 through the API. Syntax errors carry the file name and a 1-based line number.
 */
#include "common/ini_file.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_folder.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tcerj {
namespace {

namespace fs = std::filesystem;

using test::TempFolder;

// Binary mode keeps CR LF bytes untranslated on every platform, so comparisons see the exact file
// contents.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Counts files and folders alike. One entry after a save means the temporary file is gone.
std::size_t entriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// TCERJ_TEST_DATA_DIR is supplied by the build, and the sample INI files live in its "ini"
// subfolder.
const fs::path kData = fs::path(TCERJ_TEST_DATA_DIR) / "ini";

// Section and key names match ignoring case and surrounding spaces. Values are trimmed of outer
// spaces and tabs, and a pair of matching quotes is stripped. A ';' inside a value and every '='
// after the first belong to the value. Backslashes are taken literally.
TEST(IniFile, ReadsLikeTheWindowsProfileApi) {
    const std::string text = "; comentario\r\n"
                             "# tambem comentario\r\n"
                             "[ZEPH]\r\n"
                             "Ano = 2018  \r\n"
                             "ano=1999\r\n"
                             "Caminho_Base_Dados=C:\\ZEPH_8\\\r\n"
                             "Rede=\\\\srv\\ZEPH_8\\\r\n"
                             "Expr=a=b;c\r\n"
                             "Comentado=valor ; nao e comentario\r\n"
                             "Vazio=\r\n"
                             "Aspas=\"  com espacos  \"\r\n"
                             "Simples='x'\r\n"
                             "Meia=\"x\r\n"
                             "\tRecuada\t=\tsim\r\n"
                             "[Outra Secao]\r\n"
                             "Chave=1\r\n"
                             "[zeph]\r\n"
                             "Ano=2020\r\n"
                             "SoNaSegunda=x\r\n";
    const auto ini = IniFile::parse(text, "teste.ini");
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"ZEPH", "Ano", "2018"},
        {"zeph", "ANO", "2018"}, // any case, first key of the first section wins
        {" Zeph ", " aNo ", "2018"},
        {"ZEPH", "Caminho_Base_Dados", "C:\\ZEPH_8\\"}, // no escapes
        {"ZEPH", "Rede", "\\\\srv\\ZEPH_8\\"},
        {"ZEPH", "Expr", "a=b;c"},
        {"ZEPH", "Comentado", "valor ; nao e comentario"},
        {"ZEPH", "Vazio", ""},
        {"ZEPH", "Aspas", "  com espacos  "},
        {"ZEPH", "Simples", "x"},
        {"ZEPH", "Meia", "\"x"},
        {"ZEPH", "Recuada", "sim"},
        {"OUTRA SECAO", "chave", "1"},
        {"ZEPH", "SoNaSegunda", std::nullopt}, // a repeated section is not consulted
        {"ZEPH", "Inexistente", std::nullopt},
        {"Nenhuma", "Ano", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.find(c.section, c.key), c.expected) << c.section << "/" << c.key;
    // The default is used only when the key is missing, not when its value is empty.
    EXPECT_EQ(ini.value("ZEPH", "Vazio", "padrão"), "");
    EXPECT_EQ(ini.value("ZEPH", "Falta", "padrão"), "padrão");
    // sections() keeps the first spelling and lists a repeated section once, so the later "[zeph]"
    // adds nothing.
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"ZEPH", "Outra Secao"}));
    EXPECT_EQ(ini.keys("Outra Secao"), (std::vector<std::string>{"Chave"}));
}

// The samples cover a byte order mark, mixed CR LF and LF endings, a missing final line end, a
// trailing lone CR, and a ';' comment after a section header.
TEST(IniFile, ParsingThenSerializingGivesTheSameBytes) {
    const std::string samples[] = {
        "",
        "\r\n\r\n",
        "[A]",
        "[A]\nk=v",
        "\xEF\xBB\xBF[A]\r\nk=v\r\n",
        "  ; x\n[ A ] ; comentário\n  k  =  v  \n\n[B]\r\nx=1\n",
        "[A]\nk=v\r",
    };
    for (const auto& s : samples)
        EXPECT_EQ(IniFile::parse(s, "x.ini").serialize(), s);
    for (const char* name : {"zeph_crlf.ini", "zeph_lf.ini"}) {
        const auto bytes = readBytes(kData / name);
        EXPECT_EQ(IniFile::load(kData / name).serialize(), bytes) << name;
    }
}

// Edit is a plain function pointer, which the capture-less lambdas below convert to.
TEST(IniFile, ChangesTouchOnlyTheirLine) {
    using Edit = void (*)(IniFile&);
    struct Case {
        const char* name;
        std::string before;
        Edit edit;
        std::string after;
    };
    // An update replaces only the value text: spelling and spacing before the '=' stay, and spaces
    // after the old value are dropped. Appended keys go right after the section's last key, before
    // its trailing comments and blank lines. New lines copy the file's line ending, and an empty
    // file gets CR LF. Erasing a section removes every line from each copy's header up to the next
    // header, including comments there.
    const Case cases[] = {
        {"update keeps key spelling and spacing", "; c\r\n[ZEPH]\r\n  ANO  =  2018   \r\nX=1\r\n",
         [](IniFile& f) { f.setValue("zeph", "Ano", "2019"); },
         "; c\r\n[ZEPH]\r\n  ANO  =  2019\r\nX=1\r\n"},
        {"update LF file", "[ZEPH]\nAno=2018\nX=1\n",
         [](IniFile& f) { f.setValue("ZEPH", "Ano", "2019"); }, "[ZEPH]\nAno=2019\nX=1\n"},
        {"update empty value", "[A]\nk=\n", [](IniFile& f) { f.setValue("A", "k", "v"); },
         "[A]\nk=v\n"},
        {"update first of repeated keys", "[A]\nk=1\nk=2\n",
         [](IniFile& f) { f.setValue("A", "K", "3"); }, "[A]\nk=3\nk=2\n"},
        {"append after the section's last key", "[A]\r\nk=1\r\n; fim de A\r\n\r\n[B]\r\nx=1\r\n",
         [](IniFile& f) { f.setValue("a", "Novo", "C:\\ZEPH_8\\"); },
         "[A]\r\nk=1\r\nNovo=C:\\ZEPH_8\\\r\n; fim de A\r\n\r\n[B]\r\nx=1\r\n"},
        {"append to empty section", "[A]\n\n[B]\n", [](IniFile& f) { f.setValue("A", "k", "v"); },
         "[A]\nk=v\n\n[B]\n"},
        {"append to last section", "[A]\nk=1\n", [](IniFile& f) { f.setValue("A", "j", "2"); },
         "[A]\nk=1\nj=2\n"},
        {"new section at the end", "[A]\r\nk=1\r\n",
         [](IniFile& f) { f.setValue("TCERJ", "BLOCO_NOTAS", "x"); },
         "[A]\r\nk=1\r\n[TCERJ]\r\nBLOCO_NOTAS=x\r\n"},
        {"no final line end stays so", "[A]\nk=1", [](IniFile& f) { f.setValue("B", "j", "2"); },
         "[A]\nk=1\n[B]\nj=2"},
        {"empty file gets CR LF", "", [](IniFile& f) { f.setValue("A", "k", "v"); },
         "[A]\r\nk=v\r\n"},
        {"BOM kept", "\xEF\xBB\xBF[A]\r\nk=1\r\n", [](IniFile& f) { f.setValue("A", "k", "2"); },
         "\xEF\xBB\xBF[A]\r\nk=2\r\n"},
        {"erase key, every copy in the section", "[A]\nk=1\nj=2\nK=3\n[B]\nk=9\n",
         [](IniFile& f) { EXPECT_TRUE(f.eraseKey("a", "k")); }, "[A]\nj=2\n[B]\nk=9\n"},
        {"erase missing key", "[A]\nk=1\n", [](IniFile& f) { EXPECT_FALSE(f.eraseKey("A", "x")); },
         "[A]\nk=1\n"},
        {"erase section, every copy",
         "; topo\n[A]\nk=1\n\n[TCERJ]\nx=1\n; c\n[B]\nj=2\n[tcerj]\ny=2\n",
         [](IniFile& f) { EXPECT_TRUE(f.eraseSection("TCERJ")); },
         "; topo\n[A]\nk=1\n\n[B]\nj=2\n"},
        {"erase missing section", "[A]\n", [](IniFile& f) { EXPECT_FALSE(f.eraseSection("B")); },
         "[A]\n"},
    };
    for (const auto& c : cases) {
        auto ini = IniFile::parse(c.before, "x.ini");
        c.edit(ini);
        EXPECT_EQ(ini.serialize(), c.after) << c.name;
    }
}

TEST(IniFile, SaveRoundTripChangesOnlyTheChangedLine) {
    for (const char* name : {"zeph_crlf.ini", "zeph_lf.ini"}) {
        TempFolder tmp;
        const auto file = tmp.path() / "ZEPH.INI";
        const auto original = readBytes(kData / name);
        writeBytes(file, original);

        auto ini = IniFile::load(file);
        ini.setValue("zeph", "ano", "2019");
        ini.save();

        std::string expected = original;
        // "Ano = 2018" is 10 characters, so exactly that text is swapped and every other byte of
        // the sample must be unchanged.
        expected.replace(expected.find("Ano = 2018"), 10, "Ano = 2019");
        EXPECT_EQ(readBytes(file), expected) << name;
        EXPECT_EQ(entriesIn(tmp.path()), 1u) << "no temporary file left behind";
        EXPECT_EQ(IniFile::load(file).value("ZEPH", "ANO"), "2019");
    }
}

TEST(IniFile, ValuesAreWindows1252OnDiskAndUtf8Inside) {
    const auto sample = IniFile::load(kData / "zeph_crlf.ini");
    EXPECT_EQ(sample.value("TCERJ", "Descricao"), "Conciliação bancária");

    auto ini = IniFile::parse("[A]\r\n", "x.ini");
    ini.setValue("A", "Descricao", "Conciliação €");
    ini.setValue("A", "Chinês", "中");
    // ç, ã and € are written as single Windows-1252 bytes. "中" has no Windows-1252 byte and is
    // written as '?', which reads back as a plain "?".
    EXPECT_EQ(ini.serialize(), "[A]\r\nDescricao=Concilia\xE7\xE3o \x80\r\nChin\xEAs=?\r\n");
    const auto back = IniFile::parse(ini.serialize(), "x.ini");
    EXPECT_EQ(back.value("a", "DESCRICAO"), "Conciliação €");
    EXPECT_EQ(back.value("a", "chinês"), "?");
}

TEST(IniFile, ByteOrderMarkMeansUtf8) {
    auto utf8 = IniFile::parse("\xEF\xBB\xBF[A]\nk=Conciliação\n", "x.ini");
    EXPECT_EQ(utf8.value("A", "k"), "Conciliação");
    // In a file that starts with a byte order mark, new values are written as UTF-8 rather than
    // Windows-1252.
    utf8.setValue("A", "j", "ação");
    EXPECT_EQ(utf8.serialize(), "\xEF\xBB\xBF[A]\nk=Conciliação\nj=ação\n");

    // An edit must not change how the rest of the file reads: malformed bytes stay U+FFFD
    // even once the value holding them is replaced.
    auto mixed = IniFile::parse("\xEF\xBB\xBF[A]\nk=Concilia\xE7\xE3o\nj=\xE7\n", "x.ini");
    EXPECT_EQ(mixed.value("A", "k"), "Concilia\uFFFD\uFFFDo");
    mixed.setValue("A", "k", "ação");
    const auto again = IniFile::parse(mixed.serialize(), "x.ini");
    EXPECT_EQ(again.value("A", "k"), "ação");
    EXPECT_EQ(again.value("A", "j"), "\uFFFD");
}

TEST(IniFile, MissingFileIsAnErrorNamingItUnlessAllowed) {
    TempFolder tmp;
    const auto file = tmp.path() / "ZEPH.INI";
    try {
        IniFile::load(file);
        FAIL() << "expected UserError";
    } catch (const UserError& e) {
        // The whole message is compared, so the wording and the quoting of the path are part of
        // the contract.
        EXPECT_EQ(std::string(e.what()),
                  "O arquivo de configuração \"" + file.string() + "\" não foi encontrado.");
    }

    // loadOrEmpty accepts only a missing file: it starts empty, and the first save writes CR LF
    // line ends.
    auto created = IniFile::loadOrEmpty(file);
    EXPECT_EQ(created.serialize(), "");
    created.setValue("PCERJ", "Mes", "01");
    created.save();
    EXPECT_EQ(readBytes(file), "[PCERJ]\r\nMes=01\r\n");
}

TEST(IniFile, UnreadableFileIsAnErrorNamingIt) {
    TempFolder tmp;
    const auto folder = tmp.path() / "ZEPH.INI";
    fs::create_directory(folder);
    // Both loaders are static and share one signature, so the list holds a single function pointer
    // type. A folder at the path is an error even for loadOrEmpty.
    for (auto* loader : {&IniFile::load, &IniFile::loadOrEmpty}) {
        try {
            loader(folder);
            FAIL() << "expected UserError";
        } catch (const UserError& e) {
            EXPECT_NE(std::string(e.what()).find(folder.string()), std::string::npos);
        }
    }
}

struct MalformedLineNamesFileAndLineCase {
    const char* text;
    std::size_t line;
    const char* problem;
};

const MalformedLineNamesFileAndLineCase kMalformedLineNamesFileAndLineCases[] = {
    {"[ZEPH\r\nAno=2018\r\n", 1, "falta o \"]\""},
    {"; ok\n[ZEPH]\nAno=2018\nlixo\n", 4, "não é comentário, nome de seção nem chave=valor"},
    {"Ano=2018\n[ZEPH]\n", 1, "chave antes do primeiro nome de seção"},
    {"[ZEPH]\n = 2018\n", 2, "falta o nome da chave"},
    {"[ZEPH]\n[  ]\n", 2, "nome de seção vazio"},
    {"[ZEPH] extra\n", 1, "texto depois do \"]\""},
    {"\xEF\xBB\xBF[ZEPH\n", 1, "falta o \"]\""},
};

class MalformedLineNamesFileAndLine
    : public ::testing::TestWithParam<MalformedLineNamesFileAndLineCase> {};

TEST_P(MalformedLineNamesFileAndLine, Case) {
    const auto& c = GetParam();
    try {
        // The name given to parse appears only in messages, in the form "\"<name>\", linha N:".
        IniFile::parse(c.text, "C:\\ZEPH_8\\ZEPH.INI");
        ADD_FAILURE() << "accepted: " << c.text;
    } catch (const IniSyntaxError& e) {
        const std::string msg = e.what();
        EXPECT_EQ(e.line(), c.line) << msg;
        EXPECT_NE(msg.find("\"C:\\ZEPH_8\\ZEPH.INI\", linha " + std::to_string(c.line) + ":"),
                  std::string::npos)
            << msg;
        EXPECT_NE(msg.find(c.problem), std::string::npos) << msg;
    }
}

INSTANTIATE_TEST_SUITE_P(IniFile, MalformedLineNamesFileAndLine,
                         ::testing::ValuesIn(kMalformedLineNamesFileAndLineCases),
                         [](const auto& testCase) {
                             return test::caseName(testCase.index, testCase.param.text);
                         });

TEST(IniFile, MalformedLineInAFileOnDiskNamesThePath) {
    TempFolder tmp;
    const auto file = tmp.path() / "TCERJPARAM.INI";
    writeBytes(file, "[PCERJ]\r\nsem igual\r\n");
    try {
        IniFile::load(file);
        FAIL() << "expected IniSyntaxError";
    } catch (const IniSyntaxError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos);
        EXPECT_EQ(e.line(), 2u);
    }
}

// A value holding CR LF would add a new key line. Names with '=', a leading ';', a ']' or no text
// would read back differently. A rejected edit must leave the text unchanged.
TEST(IniFile, RefusesValuesAndNamesThatWouldBreakTheFile) {
    auto ini = IniFile::parse("[A]\nk=1\n", "x.ini");
    EXPECT_THROW(ini.setValue("A", "k", "1\r\nAno=2000"), UserError);
    EXPECT_THROW(ini.setValue("A", "k=j", "1"), std::invalid_argument);
    EXPECT_THROW(ini.setValue("A", ";k", "1"), std::invalid_argument);
    EXPECT_THROW(ini.setValue("A]", "k", "1"), std::invalid_argument);
    EXPECT_THROW(ini.setValue("", "k", "1"), std::invalid_argument);
    EXPECT_EQ(ini.serialize(), "[A]\nk=1\n");
}

TEST(IniFile, FailedSaveLeavesTheOldFile) {
    TempFolder tmp;
    const auto file = tmp.path() / "ZEPH.INI";
    const std::string original = "[ZEPH]\r\nAno=2018\r\n";
    writeBytes(file, original);
    auto ini = IniFile::load(file);
    // The 64 KiB value is far beyond the 1024-byte limit set below, so the write is sure to fail
    // part way.
    ini.setValue("ZEPH", "Grande", std::string(64 * 1024, 'x'));

    // A full disk: the file size limit makes the write fail part way, even for root.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 1024;
    // With SIGXFSZ ignored, going over RLIMIT_FSIZE makes the write fail with an error instead of
    // ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        ini.save();
    } catch (const UserError& e) {
        threw = true;
        EXPECT_NE(std::string(e.what()).find("o arquivo anterior foi mantido"), std::string::npos);
    }
    // The limit and handler are restored right after the save attempt, before any check, so the
    // rest of the test can write normally.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(readBytes(file), original);
    EXPECT_EQ(entriesIn(tmp.path()), 1u) << "the temporary file is removed";
}

TEST(IniFile, FailedSaveIntoMissingOrReadOnlyFolderRaises) {
    TempFolder tmp;
    auto ini = IniFile::parse("[A]\nk=1\n", "x.ini");
    EXPECT_THROW(ini.saveAs(tmp.path() / "nao_existe" / "x.ini"), UserError);

    // A folder where the file should be: the rename fails, the folder stays.
    const auto blocked = tmp.path() / "ZEPH.INI";
    fs::create_directories(blocked / "dentro");
    EXPECT_THROW(ini.saveAs(blocked), UserError);
    EXPECT_TRUE(fs::is_directory(blocked / "dentro"));
    EXPECT_EQ(entriesIn(tmp.path()), 1u);

    // Root bypasses permission checks, so the read-only case would not fail for it.
    if (geteuid() != 0) { // root writes anywhere
        const auto ro = tmp.path() / "ro";
        fs::create_directory(ro);
        writeBytes(ro / "x.ini", "[A]\nk=0\n");
        fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_THROW(ini.saveAs(ro / "x.ini"), UserError);
        // Write permission is restored so the folder and its file can be read and removed again.
        fs::permissions(ro, fs::perms::owner_all);
        EXPECT_EQ(readBytes(ro / "x.ini"), "[A]\nk=0\n");
    }
}

// Saving through a symbolic link must update the link's target, keep the link, and keep the
// target's mode bits.
TEST(IniFile, SaveKeepsModeAndWritesThroughLinks) {
    TempFolder tmp;
    const auto real = tmp.path() / "real.ini";
    writeBytes(real, "[A]\nk=1\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const auto link = tmp.path() / "ZEPH.INI";
    fs::create_symlink(real, link);

    auto ini = IniFile::load(link);
    ini.setValue("A", "k", "2");
    ini.save();

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(real), "[A]\nk=2\n");
    EXPECT_EQ(fs::status(real).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

} // namespace
} // namespace tcerj

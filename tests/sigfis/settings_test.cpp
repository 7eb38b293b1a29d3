// TCERJPARAM.INI as the generation form reads and writes it.
#include "sigfis/generation_settings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

namespace tcerj::sigfis {
namespace {

namespace fs = std::filesystem;

// Parses the text under the settings file's name, which error messages are expected to carry.
IniFile parse(const std::string& text) {
    return IniFile::parse(text, "TCERJPARAM.INI");
}

// With no PCERJ section, every field but the name takes the form's default, whatever the current
// settings held; comboMes -1 gives month 0.
TEST(GenerationSettings, AbsentKeysGiveTheFormsDefaults) {
    GenerationSettings current;
    current.nome = "JA DIGITADO";
    current.cpf = "123";
    current.comboMes = 4;
    current.cheio = true;
    current.relaciona = false;
    current.contaContMes = false;
    // The current settings are the starting point of the read; here only the name survives from
    // them.
    const auto s = readGenerationSettings(parse("[OUTRA]\r\nX=1\r\n"), current);
    EXPECT_EQ(s.nome, "JA DIGITADO"); // the name is only ever replaced by a non-empty one
    EXPECT_EQ(s.cpf, "");
    EXPECT_EQ(s.caminho, "");
    EXPECT_EQ(s.comboMes, -1);
    EXPECT_EQ(s.month(), 0);
    EXPECT_FALSE(s.cheio);
    EXPECT_TRUE(s.relaciona);
    EXPECT_TRUE(s.contaContMes);
}

// Keys present with empty values: the name stays, while CPF and UNIDADE become empty rather than
// keeping the current values.
TEST(GenerationSettings, AnEmptyNameKeepsTheFieldButEveryOtherKeyOverwritesIt) {
    GenerationSettings current;
    current.nome = "JA DIGITADO";
    current.cpf = "123";
    current.unidade = "0001";
    const auto s = readGenerationSettings(parse("[PCERJ]\nNOME=\nCPF=\nUNIDADE=\n"), current);
    EXPECT_EQ(s.nome, "JA DIGITADO");
    EXPECT_EQ(s.cpf, "");
    EXPECT_EQ(s.unidade, "");
}

// Section and key names match whatever their case, and flags accept True, false and 0 alike.
TEST(GenerationSettings, ReadsEveryKeyIgnoringCase) {
    const auto s = readGenerationSettings(parse("[pcerj]\r\n"
                                                "nome=MARIA\r\n"
                                                "CPF=11144477735\r\n"
                                                "DATA=01/01/2017\r\n"
                                                "CAMINHO=C:\\TCE_RJ\\\r\n"
                                                "UNIDADE=1511\r\n"
                                                "COD_ENT=1\r\n"
                                                "NOME_ENT=PREFEITURA\r\n"
                                                "COD_DESTINO=0101\r\n"
                                                "NOME_DESTINO=SECRETARIA\r\n"
                                                "COMBOMES=12\r\n"
                                                "CHEIO=True\r\n"
                                                "RELACIONA=false\r\n"
                                                "CONTACONTMES=0\r\n"));
    GenerationSettings expected;
    expected.nome = "MARIA";
    expected.cpf = "11144477735";
    expected.data = "01/01/2017";
    expected.caminho = "C:\\TCE_RJ\\";
    expected.unidade = "1511";
    expected.codEnt = "1";
    expected.nomeEnt = "PREFEITURA";
    expected.codDestino = "0101";
    expected.nomeDestino = "SECRETARIA";
    // comboMes 12 is the last index of the list; month() is the index plus one, as -1 gives 0 in
    // the first test.
    expected.comboMes = 12;
    expected.cheio = true;
    expected.relaciona = false;
    expected.contaContMes = false;
    EXPECT_EQ(s, expected);
    EXPECT_EQ(s.month(), 13); // the form opens on "13 - Até o mês finalizado"
}

// Indices 0 through 12 are kept as read; anything beyond, negative, empty or not wholly numeric
// such as "3x" becomes -1.
TEST(GenerationSettings, MonthIndexOutsideTheListMeansNoMonth) {
    const struct {
        const char* value;
        int comboMes;
    } cases[] = {{"0", 0},   {"11", 11},  {"12", 12}, {"13", -1}, {"-1", -1},
                 {"-5", -1}, {"abc", -1}, {"", -1},   {"3x", -1}};
    for (const auto& c : cases) {
        // Called without current settings, so the defaults are the starting point.
        const auto s = readGenerationSettings(parse(std::string("[PCERJ]\nCOMBOMES=") + c.value));
        EXPECT_EQ(s.comboMes, c.comboMes) << c.value;
    }
}

// The words match whatever their case, and a number counts as true when it is not zero, so both 1
// and -1 are true.
TEST(GenerationSettings, FlagsReadAsTheFormConvertsThem) {
    const struct {
        const char* value;
        bool flag;
    } cases[] = {{"True", true},   {"TRUE", true}, {"true", true}, {"False", false},
                 {"FALSE", false}, {"0", false},   {"1", true},    {"-1", true}};
    for (const auto& c : cases) {
        const auto s = readGenerationSettings(parse(std::string("[PCERJ]\nCHEIO=") + c.value));
        EXPECT_EQ(s.cheio, c.flag) << c.value;
    }
}

// A value that is neither word nor number raises UserError, whose text must name the file, the key
// and the value.
TEST(GenerationSettings, AFlagThatIsNotTrueOrFalseIsAnErrorNamingTheFile) {
    try {
        readGenerationSettings(parse("[PCERJ]\nRELACIONA=talvez\n"));
        FAIL() << "no error";
    } catch (const UserError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("TCERJPARAM.INI"), std::string::npos) << text;
        EXPECT_NE(text.find("RELACIONA"), std::string::npos) << text;
        EXPECT_NE(text.find("talvez"), std::string::npos) << text;
    }
}

// Writing fills the PCERJ section with every key in a fixed order and CRLF ends, unset fields as
// empty values and flags spelt True/False; É is written as the single byte 0xC9.
TEST(GenerationSettings, WritesEveryKeyAsTheFormDoes) {
    GenerationSettings s;
    s.nome = "JOSÉ";
    s.cpf = "11144477735";
    s.caminho = "/tmp/saida/";
    s.unidade = "1511";
    s.codEnt = "1";
    s.nomeEnt = "PREFEITURA";
    s.comboMes = 2;
    IniFile ini("TCERJPARAM.INI");
    writeGenerationSettings(ini, s);
    EXPECT_EQ(ini.serialize(), "[PCERJ]\r\n"
                               "NOME=JOS\xC9\r\n" // Windows-1252 on disk
                               "CPF=11144477735\r\n"
                               "DATA=\r\n"
                               "CAMINHO=/tmp/saida/\r\n"
                               "UNIDADE=1511\r\n"
                               "COD_ENT=1\r\n"
                               "NOME_ENT=PREFEITURA\r\n"
                               "COD_DESTINO=\r\n"
                               "NOME_DESTINO=\r\n"
                               "COMBOMES=2\r\n"
                               "CHEIO=False\r\n"
                               "RELACIONA=True\r\n"
                               "CONTACONTMES=True\r\n");
    // Reading the written file back gives the same settings, so the name's encoding goes both
    // ways.
    EXPECT_EQ(readGenerationSettings(ini), s);
}

TEST(GenerationSettings, SaveKeepsTheRestOfTheFileAndReadsBack) {
    // A random suffix keeps repeated or parallel runs from sharing one folder.
    const fs::path folder =
        fs::temp_directory_path() / ("tcerj_settings_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    const auto file = generationSettingsPath(folder);
    EXPECT_EQ(file.filename(), "TCERJPARAM.INI");
    // The file has a comment, another section and a key with spaces around "=" and bare LF ends;
    // the load must trim those spaces.
    std::ofstream(file, std::ios::binary) << "; do usuario\n[OUTRA]\nA=1\n[PCERJ]\nCPF = 999\n";
    EXPECT_EQ(loadGenerationSettings(folder).cpf, "999");

    GenerationSettings s;
    s.nome = "ANA";
    s.cpf = "11144477735";
    s.setMonth(13);
    s.cheio = true;
    // Saving rewrites the existing file rather than replacing it.
    saveGenerationSettings(folder, s);
    EXPECT_EQ(loadGenerationSettings(folder), s);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // rfind at position 0 checks the prefix: the comment, the other section and the CPF line keep
    // their place, LF ends and spacing, with only the value replaced.
    EXPECT_EQ(bytes.rfind("; do usuario\n[OUTRA]\nA=1\n[PCERJ]\nCPF = 11144477735\n", 0), 0u)
        << bytes;
    // setMonth(13) stores comboMes 12, and the added keys follow the file's LF ends.
    EXPECT_NE(bytes.find("COMBOMES=12\n"), std::string::npos) << bytes;
    fs::remove_all(folder);
}

// A folder without the file gives default-constructed settings rather than an error.
TEST(GenerationSettings, MissingFileReadsAsDefaults) {
    const auto s = loadGenerationSettings(fs::temp_directory_path() / "tcerj_nao_existe_xyz");
    EXPECT_EQ(s, GenerationSettings{});
}

} // namespace
} // namespace tcerj::sigfis

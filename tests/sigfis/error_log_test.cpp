// The generation error log: one row per distinct failure, saved as LOG_ERROS.XML in the
// data-packet form with its six fields in order (then the optional place of the record:
// LINHA, CAMPO, COLUNAS), and read back as it was.
#include "params/datapacket_io.h"
#include "sigfis/error_log.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace tcerj::sigfis {
namespace {

// Creates a unique folder under the system temp directory with mkdtemp, which fills in the XXXXXX
// in place, and throws if that fails. The destructor removes the folder recursively through the
// error_code overload, so no exception leaves it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tcerj-errorlog-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Reads the whole file as raw bytes, with no newline translation.
std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds a row with STATUS fixed to "E"; the place fields keep their defaults.
ErrorRow row(int seq, std::string tipo, std::string id, std::string erro, std::string solucao) {
    return ErrorRow{seq, "E", std::move(tipo), std::move(id), std::move(erro), std::move(solucao)};
}

TEST(ErrorLog, TheFileIsLogErrosXml) {
    EXPECT_STREQ(kErrorLogFile, "LOG_ERROS.XML");
}

// One parameter: the second row added after a fixed first row, and whether add must accept it.
struct AddCase {
    const char* name;
    ErrorRow second;
    bool added;
};

class ErrorLogAdd : public ::testing::TestWithParam<AddCase> {};

// add returns whether the row was kept. Rows that differ only in seq, in solution or in the letter
// case of file and error are refused, and the first row's solution stays. Another file, another id
// or another error text, even one character longer, is added.
TEST_P(ErrorLogAdd, ARowWithTheSameFileIdAndErrorIgnoringCaseIsNotAddedTwice) {
    ErrorLog log;
    ASSERT_TRUE(log.add(row(1, "EspDesp.txt", "3.3.90.39", "Código inválido", "Menu A")));
    EXPECT_EQ(log.add(GetParam().second), GetParam().added);
    EXPECT_EQ(log.rows().size(), GetParam().added ? 2u : 1u);
    EXPECT_EQ(log.rows()[0].solucao, "Menu A");
}

INSTANTIATE_TEST_SUITE_P(
    ErrorLog, ErrorLogAdd,
    ::testing::Values(
        AddCase{"Same", row(1, "EspDesp.txt", "3.3.90.39", "Código inválido", "Menu A"), false},
        AddCase{"OtherNumberAndSolution",
                row(9, "EspDesp.txt", "3.3.90.39", "Código inválido", "Menu B"), false},
        AddCase{"UpperCase", row(1, "ESPDESP.TXT", "3.3.90.39", "CÓDIGO INVÁLIDO", "Menu A"),
                false},
        AddCase{"LowerCase", row(1, "espdesp.txt", "3.3.90.39", "código inválido", "Menu A"),
                false},
        AddCase{"OtherFile", row(1, "EspRec.txt", "3.3.90.39", "Código inválido", "Menu A"), true},
        AddCase{"OtherId", row(1, "EspDesp.txt", "3.3.90.30", "Código inválido", "Menu A"), true},
        AddCase{"OtherError", row(1, "EspDesp.txt", "3.3.90.39", "Código invalido", "Menu A"),
                true},
        AddCase{"TrailingSpace", row(1, "EspDesp.txt", "3.3.90.39", "Código inválido!", "Menu A"),
                true}),
    [](const auto& p) { return std::string(p.param.name); });

// foldCase upper-cases accented Latin letters too; ß, with no single upper-case letter, and
// symbols such as ÷ stay as they are.
TEST(ErrorLog, CaseFoldingCoversTheAccentedLetters) {
    const std::pair<const char*, const char*> cases[] = {
        {"ação", "AÇÃO"}, {"órgão", "ÓRGÃO"}, {"Ü÷ß", "Ü÷ß"}, {"abc-123", "ABC-123"}};
    for (const auto& [text, folded] : cases)
        EXPECT_EQ(foldCase(text), folded) << text;
}

// Saving an empty log still writes all nine fields. A width of 0 in the table means that field's
// width is not checked.
TEST(ErrorLog, IsSavedWithItsSixFieldsInOrderThenThePlaceOfTheRecord) {
    TempFolder folder;
    const auto file = folder.path() / kErrorLogFile;
    ErrorLog().save(file);

    // rfind at position 0 tests only that the file begins with the XML declaration.
    EXPECT_EQ(readBytes(file).rfind("<?xml", 0), 0u) << "the XML form of the data packet";
    const DataPacket packet = loadDataPacketFile(file);
    EXPECT_EQ(packet.rowCount(), 0u);
    const struct {
        const char* name;
        FieldType type;
        int width;
    } expected[] = {
        {"SEQ", FieldType::Int32, 0},      {"STATUS", FieldType::String, 1},
        {"TIPO", FieldType::String, 60},   {"ID", FieldType::String, 60},
        {"ERRO", FieldType::String, 256},  {"SOLUCAO", FieldType::Blob, 0},
        {"LINHA", FieldType::Int32, 0},    {"CAMPO", FieldType::String, 40},
        {"COLUNAS", FieldType::String, 9},
    };
    ASSERT_EQ(packet.fieldCount(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(packet.fields()[i].name, expected[i].name);
        EXPECT_EQ(packet.fields()[i].type, expected[i].type);
        if (expected[i].width) {
            EXPECT_EQ(packet.fields()[i].width, expected[i].width);
        }
    }
    EXPECT_TRUE(packet.fields()[5].isText()) << "SOLUCAO is a text memo";
}

TEST(ErrorLog, RowsLoadBackAsTheyWereSaved) {
    TempFolder folder;
    const auto file = folder.path() / kErrorLogFile;
    ErrorLog log;
    // Rows at the limits: XML special characters, CR LF and tab, empty texts, a negative seq and
    // the largest 32-bit seq, id and error at their full widths of 60 and 256, and a
    // 5000-character solution. Each must come back exactly.
    const std::vector<ErrorRow> rows = {
        row(0, "Pré-Verificação", "VAZIO", "Assinatura inválida", "Menu Configurações"),
        row(3, "ContaCont.txt", "VAZIO", "Código do Plano não foi Parametrizado, Verifique! ",
            "Menu Relacionamento > Plano de Contas"),
        row(15, "ContaCont.txt", "1.1.1.1.1.01.00",
            "Informação de Relacionamento de Código "
            "inválido.",
            "Menu Relacionamento > Plano de Contas"),
        row(7, "Orgao.txt", "<01> & \"02\" 'x'", "Texto com <tags> & aspas \"duplas\"",
            "Linha 1\r\nLinha 2\nLinha 3\tfim"),
        row(-1, "Fonte.txt", "", "", ""),
        row(2147483647, "Cargo.txt", std::string(60, 'I'), std::string(256, 'E'),
            std::string(5000, 'S')),
    };
    for (const auto& r : rows)
        ASSERT_TRUE(log.add(r));
    log.save(file);

    const DataPacket packet = loadDataPacketFile(file);
    ASSERT_EQ(packet.rowCount(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // SEQ reads back as a 64-bit integer cell.
        EXPECT_EQ(packet.value(i, "SEQ"), Cell(std::int64_t{rows[i].seq}));
        EXPECT_EQ(packet.text(i, "STATUS"), "E");
        EXPECT_EQ(packet.text(i, "TIPO"), rows[i].tipo);
        EXPECT_EQ(packet.text(i, "ID"), rows[i].id);
        EXPECT_EQ(packet.text(i, "ERRO"), rows[i].erro);
        EXPECT_EQ(packet.text(i, "SOLUCAO"), rows[i].solucao);
    }
}

TEST(ErrorLog, ThePlaceOfARecordIsSavedOnlyWhereThereIsOne) {
    TempFolder folder;
    const auto file = folder.path() / kErrorLogFile;
    ErrorLog log;
    ErrorRow located = row(26, "Empenho.txt", "4", "CPF/CNPJ INVALIDO (COD. 4)", "S");
    located.campo = "INSMF";
    located.colunas = "438-451";
    ASSERT_TRUE(log.add(located));
    ASSERT_TRUE(log.add(row(3, "ContaCont.txt", "VAZIO", "Sem código", "S")));
    log.locate(0, 12);
    log.save(file);

    // A row with no place leaves the three attributes out, as a reader of the six fields
    // expects.
    const std::string xml = readBytes(file);
    EXPECT_NE(xml.find("LINHA=\"12\" CAMPO=\"INSMF\" COLUNAS=\"438-451\""), std::string::npos)
        << xml;
    EXPECT_EQ(xml.find("LINHA=\"\""), std::string::npos) << xml;

    const auto rows = ErrorLog::rowsOf(loadDataPacketFile(file));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].linha, 12);
    EXPECT_EQ(rows[0].campo, "INSMF");
    EXPECT_EQ(rows[0].colunas, "438-451");
    // locationText gives "linha L, campo C (col X-Y)", and an empty string for a row without a
    // line.
    EXPECT_EQ(locationText(rows[0]), "linha 12, campo INSMF (col 438-451)");
    EXPECT_FALSE(rows[1].linha.has_value());
    EXPECT_EQ(locationText(rows[1]), "");
}

TEST(ErrorLog, ALogWrittenBeforeThePlaceOfTheRecordExistedStillReads) {
    // Only the six older fields exist. rowsOf must leave linha empty and campo blank when LINHA,
    // CAMPO and COLUNAS are absent, and STATUS and ID left unset do not stop the read.
    DataPacket older(std::vector<FieldDef>{integerField("SEQ"), stringField("STATUS", 1),
                                           stringField("TIPO", 60), stringField("ID", 60),
                                           stringField("ERRO", 256), memoField("SOLUCAO")});
    const std::size_t r = older.appendRow();
    older.setValue(r, "SEQ", Cell(std::int64_t{19}));
    older.setValue(r, "TIPO", Cell(std::string("PartLic.txt")));
    older.setValue(r, "ERRO", Cell(std::string("CPF inválido")));
    const auto rows = ErrorLog::rowsOf(older);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].seq, 19);
    EXPECT_EQ(rows[0].tipo, "PartLic.txt");
    EXPECT_FALSE(rows[0].linha.has_value());
    EXPECT_TRUE(rows[0].campo.empty());
}

TEST(ErrorLog, ASaveReplacesTheRowsOfTheLastOne) {
    TempFolder folder;
    const auto file = folder.path() / kErrorLogFile;
    ErrorLog log;
    log.add(row(1, "A.txt", "1", "Erro um", "S"));
    log.add(row(2, "A.txt", "2", "Erro dois", "S"));
    log.save(file);
    // clear followed by save writes a file with zero rows in place of the two saved before.
    log.clear();
    log.save(file); // a new month starts with an empty file
    EXPECT_EQ(loadDataPacketFile(file).rowCount(), 0u);
    log.add(row(3, "B.txt", "3", "Erro três", "S"));
    log.save(file);
    const DataPacket packet = loadDataPacketFile(file);
    ASSERT_EQ(packet.rowCount(), 1u);
    EXPECT_EQ(packet.text(0, "ERRO"), "Erro três");
}

TEST(ErrorLog, TextsFromAHostileDatabaseStillSave) {
    TempFolder folder;
    const auto file = folder.path() / kErrorLogFile;
    ErrorLog log;
    // A space, three control bytes and a space: once saved, five spaces stand between the two
    // words.
    const std::string controls = "Controle \x01\x1F\x7F fim";
    log.add(row(1, "Orgao.txt", std::string("A\0B", 3), controls, "S"));
    ASSERT_NO_THROW(log.save(file));
    const DataPacket packet = loadDataPacketFile(file);
    ASSERT_EQ(packet.rowCount(), 1u);
    EXPECT_EQ(packet.text(0, "ID"), "A B") << "a NUL cannot be stored: it becomes a space";
    EXPECT_EQ(packet.text(0, "ERRO"), "Controle     fim")
        << "XML 1.0 holds no control characters: each becomes a space";
    EXPECT_EQ(log.rows()[0].id, std::string("A\0B", 3)) << "the log in memory keeps the text";
}

} // namespace
} // namespace tcerj::sigfis

// Texts and codes that try to break the records of the contract, agreement and works files:
// line breaks, quotes, characters the code page lacks, values longer than their fields.
// Every record keeps its layout's length.
#include "catalog_test_support.h"
#include "common/utf8.h"
#include "contracts_test_support.h"

using namespace tcerj::test::contracts; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

// Mixes double quotes, an apostrophe, CRLF, a lone CR, a lone LF, a tab, emoji, CJK and other
// non-Latin characters in one text.
constexpr const char* kNasty = "Nome \"entre aspas\" d'Ávila\r\nsegunda\rlinha\n😀 中文 Ω\t–\u0081";

// Exactly that many characters of nasty text, to fill a column to its size.
std::string longNasty(std::size_t characters) {
    std::u32string text;
    const std::u32string piece = utf8::decode(kNasty);
    while (text.size() < characters)
        text += piece;
    return utf8::encode(text.substr(0, characters));
}

TEST(ContractFilesHostile, EveryRecordKeepsItsLayoutsLength) {
    SigfisFixture fx;
    fx.select({"Contrato.txt", "AdCont.txt", "Convenio.txt", "PartConv.txt", "AdConv.txt",
               "Fiscal.txt", "Obra.txt", "ObraFis.txt", "ObraMed.txt", "ObraContrato.txt"});
    auto& db = fx.db();
    // Six codes, each giving one full set of contract, amendment, agreement, supervisor and works
    // rows. The last is 16 characters long and is cut to 10 wherever a column takes only ten.
    const std::vector<std::string> codes = {"1'2\"3\r\n4", "\r\n", "'",
                                            "\"\"",        "😀中",  "1234567890123456"};
    const Date day{2018, 3, 15};
    // n starts at 1 and keys the budget line, supplier, commitment and agreement of each code.
    int n = 0;
    for (const std::string& code : codes) {
        ++n;
        // The unit's location code is unique per code and is reused as the budget line's location.
        const std::string line = std::to_string(n) + "\r\n'\"";
        db.execute("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, CODAUDESP) "
                   "VALUES ('\r\n', ?, '01', ?, NULL)",
                   {std::to_string(n) + "\"", line});
        db.execute("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES (?, ?, '\n')",
                   {std::to_string(n) + "'\n", longNasty(255)});
        AllocationLine budget;
        budget.ficha = n;
        budget.catec = "1'2\"3\r\n4😀";
        // The budget line holds c_str pointers into line and projativ. Both locals must outlive
        // the addAllocationLine call below, which they do within this iteration.
        const std::string projativ = std::to_string(n) + "'\n";
        budget.codlo = line.c_str();
        budget.projativ = projativ.c_str();
        budget.source = "\r\n";
        budget.function = "\r\n";
        budget.subfunction = "'\"";
        budget.programme = "😀";
        budget.power = "\r";
        budget.organ = "\n'";
        addAllocationLine(fx, budget);
        // Odd and even codes alternate between a punctuated document with CRLF and one of quotes
        // and emoji.
        addSupplier(fx, n, longNasty(100), n % 2 ? "12.345.678/00019\r\n" : "'😀\"");
        // The contract value alternates between the most negative and most positive fourteen-digit
        // amounts. code.substr counts bytes, so the numeric code becomes "1234567890".
        db.execute("INSERT INTO CONTRATOS (CODIGO, EMPRESA, PROCLIC, OBJETO, CODIF, CPFLEG, "
                   "DTASSI, VIGENF, VEICPUB, DTPUBL, VALCON, VIGENI, TIPOCO, FLEGAL, NUMOBRA) "
                   "VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {code, longNasty(20), longNasty(400), n, "\r\n", day, day, longNasty(50), day,
                    money(n % 2 ? "-9999999999999.99" : "99999999999999.99"), day, "\r\n",
                    longNasty(50), code.substr(0, 10)});
        db.execute("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DESCRICAO, DTLAN, "
                   "DATAENCERRAMENTO, VALOR) VALUES (?, ?, ?, ?, ?, ?)",
                   {code, code, longNasty(2000), day, day, money("-0.01")});
        addCommitment(fx, {.pkemp = n,
                           .ficha = n,
                           .vadem = money("100"),
                           .tpem = nullptr,
                           .contrato = code,
                           .convenio = n,
                           .vingrupo = "\r\n'",
                           .vincodigo = "😀"});
        db.execute("INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, ESPECIF, DATA, DTVENC, "
                   "LEGISLACAONUM, VALOR, DTPUB, CODIF, VINGRUPO, VINCODIGO, NOME, FONCODIGO) "
                   "VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, '\r\n''', '😀', ?, '\r\n''\"')",
                   {n, code, longNasty(255), day, day, longNasty(100), money("-0.99"), day, n,
                    longNasty(100)});
        db.execute("INSERT INTO RECDIS (FICHA, EMPRESA, VINGRUPO, VINCODIGO) "
                   "VALUES (?, 1, '\r\n''', '😀')",
                   {n});
        db.execute("INSERT INTO CADCONVADITAMENTO (CONVENIO, TERMO, DESCRICAO, DTLAN, "
                   "DATAENCERRAMENTO, VALOR) VALUES (?, ?, ?, ?, NULL, NULL)",
                   {n, code, longNasty(2000), day});
        db.execute("INSERT INTO CADFISCAL (CODIGO, NOME, CREA, CPF) VALUES (?, ?, ?, ?)",
                   {code.substr(0, 10), longNasty(50), longNasty(16), longNasty(20)});
        db.execute("INSERT INTO CADOBRA (EMPRESA, NUMERO, DATA, DESCRICAO, PRAZO, SITUACAO, "
                   "VALOR, NUMLIC, JUSTIFICATIVA, CONTRATO, LOCALIZACAO, CEP, BAIRRO, FUNCAO, "
                   "TIPO, UNIDADE, QUANT) VALUES (1, ?, ?, ?, 1234567, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, ?, ?)",
                   {code.substr(0, 10), day, longNasty(255), "\r\n", money("-1"), longNasty(16),
                    longNasty(3000), "\r\n'", longNasty(50), "'\r\n😀", longNasty(50), "\n😀'\"",
                    "2\n", "'\r", money(n % 2 ? "-999999999999.999" : "999999999999.999")});
        db.execute("INSERT INTO CADOBRAFISCAL (NUMOBRA, NUMFISCAL, DTINI, DTFIM) "
                   "VALUES (?, ?, NULL, NULL)",
                   {code.substr(0, 10), code.substr(0, 10)});
        db.execute("INSERT INTO CADOBRAMEDICAO (NUMOBRA, NUMMED, VALOR, NOTA, NUMFISCAL1, "
                   "NUMFISCAL2, CPF, NOME) VALUES (?, ?, NULL, ?, ?, ?, ?, ?)",
                   {code.substr(0, 10), code.substr(0, 10), longNasty(20), "\r\n", "😀", "1.\r\n'😀",
                    longNasty(100)});
    }

    for (const std::string name :
         {"Contrato.txt", "AdCont.txt", "Convenio.txt", "PartConv.txt", "AdConv.txt", "Fiscal.txt",
          "Obra.txt", "ObraFis.txt", "ObraMed.txt", "ObraContrato.txt"}) {
        // line.size() is compared in bytes with the layout's length, so accents and emoji must not
        // add bytes to a record.
        const std::size_t length = layoutLength(name);
        const auto bytes = fx.run(name);
        ASSERT_TRUE(bytes.has_value()) << name;
        // The file must end with CRLF; the checks below then require every record to carry none of
        // its own.
        ASSERT_EQ(bytes->substr(bytes->size() - 2), "\r\n") << name;
        const auto lines = splitLines(*bytes);
        // Each code must give at least one record in every file.
        EXPECT_GE(lines.size(), codes.size()) << name;
        for (const auto& line : lines) {
            EXPECT_EQ(line.size(), length) << name << ": [" << line << "]";
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << name;
        }
        // Every file must have been written rather than left Empty.
        EXPECT_NE(fx.frame().report().files.back().state, sigfis::FileState::Empty) << name;
    }
}

} // namespace
} // namespace tcerj::test

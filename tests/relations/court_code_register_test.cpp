// The court chart register over a file of two years: the year's rows in code order, edits,
// insertions and deletions, a save that keeps the other year's rows exactly as they were,
// and saves that cannot write and leave the old file in place.
#include "params/datapacket.h"
#include "params/datapacket_io.h"
#include "relations/court_code_register.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace tcerj::relations {
namespace {

namespace fs = std::filesystem;
using Reg = CourtCodeRegister;

// Reads in binary mode so that comparisons of a file before and after a save are byte for byte.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The file's ROW elements of one year, as written.
std::vector<std::string> rowsOfYear(const std::string& bytes, const std::string& year) {
    std::vector<std::string> rows;
    // A row belongs to the year when its element text holds the attribute exactly as ANO="2018".
    const std::string marker = "ANO=\"" + year + "\"";
    // Each search starts one past the last match, so every "<ROW " is visited once.
    for (std::size_t at = bytes.find("<ROW "); at != std::string::npos;
         at = bytes.find("<ROW ", at + 1)) {
        // A row is taken to run up to and including the first "/>" after its start, that is, as a
        // self-closing element.
        const std::string row = bytes.substr(at, bytes.find("/>", at) + 2 - at);
        if (row.find(marker) != std::string::npos)
            rows.push_back(row);
    }
    return rows;
}

// Five rows with 2017 and 2018 interleaved and out of code order, so loading a year must both
// filter and sort.
DataPacket chartFile() {
    DataPacket p({stringField("ANO", 4), stringField("CODIGO", 30), stringField("DESCRICAO", 255),
                  integerField("SEQ"), integerField("ATRIB"), stringField("FONCODIGO1", 5),
                  stringField("FONCODIGO2", 5), stringField("DESCRCONTA", 255),
                  stringField("TIPO", 1), booleanField("IMPOSTOS")});
    struct Row {
        const char* ano;
        const char* codigo;
        const char* descricao;
        std::int64_t seq;
        const char* tipo;
    };
    // The first 2017 description holds &, quotes and angle brackets. Comparing the raw 2017 rows
    // after a save therefore catches any change in how they are escaped.
    for (const Row& r : {Row{"2017", "1.1.1.1.1.01.00", "CAIXA & \"BANCOS\" <2017>", 501, "1"},
                         Row{"2018", "1.1.1.1.1.02.00", "BANCOS", 2, "1"},
                         Row{"2018", "1.0.0.0.0.00.00", "ATIVO", 1, "0"},
                         Row{"2017", "1.0.0.0.0.00.00", "ATIVO DE 2017", 502, "0"},
                         Row{"2018", "2.0.0.0.0.00.00", "PASSIVO", 3, "0"}}) {
        const std::size_t row = p.appendRow();
        p.setValue(row, "ANO", Value(std::string(r.ano)));
        p.setValue(row, "CODIGO", Value(std::string(r.codigo)));
        p.setValue(row, "DESCRICAO", Value(std::string(r.descricao)));
        p.setValue(row, "SEQ", Value(r.seq));
        p.setValue(row, "ATRIB", Value(std::int64_t{1}));
        p.setValue(row, "TIPO", Value(std::string(r.tipo)));
        p.setValue(row, "IMPOSTOS", Value(false));
    }
    // Row 1 of the packet is the 2018 BANCOS row. It alone gets FONCODIGO2, DESCRCONTA and
    // IMPOSTOS set. After sorting 2018 by code it is again row 1 (1.0…, 1.1.1…, 2.0…), so the
    // tests reach it as row 1.
    const std::size_t taxes = 1;
    p.setValue(taxes, "FONCODIGO2", Value(std::string("11")));
    p.setValue(taxes, "DESCRCONTA", Value(std::string("CÓDIGO DO TRIBUTO")));
    p.setValue(taxes, "IMPOSTOS", Value(true));
    return p;
}

class Register : public testing::Test {
protected:
    // Each test starts from a fresh file written from chartFile in its own temporary folder.
    void SetUp() override { saveDataPacketFile(chartFile(), file_); }

    // Codes of the register's rows in the order it shows them.
    std::vector<std::string> codes(const Reg& reg) {
        std::vector<std::string> out;
        for (std::size_t row = 0; row < reg.rowCount(); ++row)
            out.push_back(reg.text(row, Reg::kCodigo));
        return out;
    }

    test::TempFolder folder_{"tcerj-register-"};
    // Declared after folder_ so that it is initialised after it; fileIn needs folder_'s path.
    fs::path file_ = Reg::fileIn(folder_.path());
};

TEST_F(Register, ShowsTheYearsRowsInCodeOrder) {
    const Reg reg = Reg::load(file_, "2018");
    EXPECT_TRUE(reg.fileFound());
    EXPECT_EQ(file_.filename(), "PLANO_CONTAS_RJ.XML");
    std::vector<std::string> titles;
    for (const auto& column : Reg::columns())
        titles.push_back(column.title);
    EXPECT_EQ(titles, (std::vector<std::string>{
                          "Ano", "Código", "Descrição", "Seq.", "Atrib.", "C.Corr. 1", "C.Corr. 2",
                          "Descrição da Conta Corrente", "Sint.=(0) / Anal.=(1)"}));
    // Sorted by code: the file held 1.1.1…, 1.0…, 2.0… for 2018, but they show as 1.0…, 1.1.1…,
    // 2.0….
    EXPECT_EQ(codes(reg),
              (std::vector<std::string>{"1.0.0.0.0.00.00", "1.1.1.1.1.02.00", "2.0.0.0.0.00.00"}));
    EXPECT_EQ(reg.text(1, Reg::kAno), "2018");
    EXPECT_EQ(reg.text(1, Reg::kSeq), "2");
    EXPECT_EQ(reg.text(1, Reg::kFoncodigo1), "");
    EXPECT_EQ(reg.text(1, Reg::kFoncodigo2), "11");
    EXPECT_EQ(reg.text(1, Reg::kDescrconta), "CÓDIGO DO TRIBUTO");
    EXPECT_EQ(reg.text(0, Reg::kTipo), "0");
    EXPECT_FALSE(reg.hasChanges());

    // The line number is zero-padded to six digits: 12 becomes "000012".
    EXPECT_EQ(registerLineText(12), " Nº da Linha Atual: 000012");
    EXPECT_EQ(registerDeleteQuestion("1.0.0.0.0.00.00"),
              "Deseja realmente excluir o registro: \"1.0.0.0.0.00.00\" \rConfirma?");
}

TEST_F(Register, CellsTakeOnlyWhatTheirFieldsHold) {
    Reg reg = Reg::load(file_, "2018");
    struct Case {
        std::size_t column;
        std::string text;
        bool taken;
        std::string shown;
    };
    // The cases run in order on the same row, and a refused text keeps the earlier value. SEQ
    // refuses letters, fractions and 99999999999, and trims " 7 " to 7. An empty text is taken and
    // clears the cell. TIPO refuses two characters, and CODIGO refuses 31 against its 30.
    // FONCODIGO1 takes five accented letters, so its limit of 5 counts characters, not bytes; it
    // then refuses six digits and keeps "ÁÉÍÓÚ".
    for (const Case& c : {Case{Reg::kSeq, "12a", false, "2"}, Case{Reg::kSeq, "1.5", false, "2"},
                          Case{Reg::kSeq, "99999999999", false, "2"},
                          Case{Reg::kSeq, " 7 ", true, "7"}, Case{Reg::kSeq, "", true, ""},
                          Case{Reg::kTipo, "01", false, "1"}, Case{Reg::kTipo, "0", true, "0"},
                          Case{Reg::kCodigo, std::string(31, '1'), false, "1.1.1.1.1.02.00"},
                          Case{Reg::kFoncodigo1, "ÁÉÍÓÚ", true, "ÁÉÍÓÚ"},
                          Case{Reg::kFoncodigo1, "123456", false, "ÁÉÍÓÚ"}}) {
        EXPECT_EQ(reg.setText(1, c.column, c.text), c.taken) << c.column << " " << c.text;
        EXPECT_EQ(reg.text(1, c.column), c.shown) << c.column << " " << c.text;
    }
}

TEST_F(Register, KnowsWhetherTheTableDiffersFromTheFile) {
    Reg reg = Reg::load(file_, "2018");
    // hasChanges compares the table with the file, not a count of edits, so putting the old text
    // back clears it.
    ASSERT_TRUE(reg.setText(0, Reg::kDescricao, "ATIVO TOTAL"));
    EXPECT_TRUE(reg.hasChanges());
    ASSERT_TRUE(reg.setText(0, Reg::kDescricao, "ATIVO"));
    EXPECT_FALSE(reg.hasChanges());

    // insertRow returns the new row's index. The new row takes the loaded year and an empty code.
    EXPECT_EQ(reg.insertRow(1), 1u);
    EXPECT_TRUE(reg.hasChanges());
    EXPECT_EQ(reg.text(1, Reg::kAno), "2018");
    EXPECT_EQ(reg.text(1, Reg::kCodigo), "");
    // Removing the row just inserted also returns the table to the file's state.
    reg.deleteRow(1);
    EXPECT_FALSE(reg.hasChanges());

    // Deleting a loaded row is a change. reload discards it and reads the three rows again.
    reg.deleteRow(2);
    EXPECT_TRUE(reg.hasChanges());
    reg.reload();
    EXPECT_FALSE(reg.hasChanges());
    EXPECT_EQ(reg.rowCount(), 3u);
}

TEST_F(Register, ASaveWritesTheYearsChangesAndKeepsTheOtherYearAsItWas) {
    const std::string before = bytesOf(file_);
    const std::vector<std::string> previousYear = rowsOfYear(before, "2017");
    ASSERT_EQ(previousYear.size(), 2u);

    Reg reg = Reg::load(file_, "2018");
    ASSERT_TRUE(reg.setText(1, Reg::kDescricao, "BANCOS CONTA MOVIMENTO"));
    // Inserting at rowCount appends. PASSIVO stays at index 2 because the new row follows it.
    const std::size_t added = reg.insertRow(reg.rowCount());
    ASSERT_TRUE(reg.setText(added, Reg::kCodigo, "3.0.0.0.0.00.00"));
    ASSERT_TRUE(reg.setText(added, Reg::kSeq, "4"));
    ASSERT_TRUE(reg.setText(added, Reg::kTipo, "1"));
    reg.deleteRow(2); // PASSIVO

    const RegisterSave save = reg.save();
    EXPECT_TRUE(save.ok());
    EXPECT_EQ(registerSaveText(save), "Arquivo Salvo com Sucesso!");
    EXPECT_FALSE(reg.hasChanges());

    const std::string after = bytesOf(file_);
    // The 2017 rows are compared as raw text, so the save must leave their attributes and escaping
    // untouched.
    EXPECT_EQ(rowsOfYear(after, "2017"), previousYear);
    const Reg again = Reg::load(file_, "2018");
    // On reload the new "3.0…" row sorts last and PASSIVO is gone.
    EXPECT_EQ(codes(again),
              (std::vector<std::string>{"1.0.0.0.0.00.00", "1.1.1.1.1.02.00", "3.0.0.0.0.00.00"}));
    EXPECT_EQ(again.text(1, Reg::kDescricao), "BANCOS CONTA MOVIMENTO");
    EXPECT_EQ(again.text(1, Reg::kDescrconta), "CÓDIGO DO TRIBUTO");
    // IMPOSTOS is not one of the register's columns, yet the save keeps it, and true reads back as
    // "Sim".
    EXPECT_EQ(again.table().text(1, "IMPOSTOS"), "Sim"); // kept though not shown
    EXPECT_EQ(again.text(2, Reg::kSeq), "4");

    // Deleting every row of the year leaves the other year's rows in the file.
    Reg last = Reg::load(file_, "2018");
    // deleteRowAndSave deletes and writes in one step, so each pass leaves nothing pending. The
    // loop ends when the year has no rows.
    while (last.rowCount() > 0) {
        const RegisterSave deleted = last.deleteRowAndSave(0);
        ASSERT_TRUE(deleted.ok());
        EXPECT_EQ(registerDeleteText(deleted), "REgistro Excluido com Sucesso!");
    }
    EXPECT_FALSE(last.hasChanges());
    EXPECT_EQ(rowsOfYear(bytesOf(file_), "2017"), previousYear);
    EXPECT_EQ(Reg::load(file_, "2017").rowCount(), 2u);
    EXPECT_EQ(Reg::load(file_, "2018").rowCount(), 0u);
}

TEST_F(Register, WithoutAFileNothingIsWrittenOnSave) {
    // fileIn on a folder that does not exist, so the register loads empty.
    const fs::path missing = Reg::fileIn(folder_.path() / "outra");
    Reg reg = Reg::load(missing, "2018");
    EXPECT_FALSE(reg.fileFound());
    EXPECT_EQ(reg.rowCount(), 0u);
    reg.insertRow(0);
    ASSERT_TRUE(reg.setText(0, Reg::kCodigo, "1.0.0.0.0.00.00"));

    const RegisterSave save = reg.save();
    // The save reports FileMissing, creates no file and keeps the edit pending.
    EXPECT_EQ(save.outcome, RegisterSaveOutcome::FileMissing);
    EXPECT_EQ(registerSaveText(save), "Arquivo ou Pasta não Encontrada ou não foi Selecionada.");
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_TRUE(reg.hasChanges());
}

TEST_F(Register, AFailedWriteLeavesTheOldFileAndTheTableInMemory) {
    Reg reg = Reg::load(file_, "2018");
    ASSERT_TRUE(reg.setText(0, Reg::kDescricao, "ATIVO TOTAL"));

    // The file's name now names a folder, which a file cannot replace.
    fs::remove(file_);
    // A non-empty folder now has the file's name, so writing the file over it fails.
    fs::create_directory(file_);
    std::ofstream(file_ / "dentro.txt") << "conteúdo";

    const RegisterSave save = reg.save();
    EXPECT_EQ(save.outcome, RegisterSaveOutcome::Failed);
    EXPECT_FALSE(save.error.empty());
    EXPECT_EQ(registerSaveText(save), "Erro ao salvar o Arquivo. Processo Cancelado!");
    EXPECT_TRUE(reg.hasChanges());
    EXPECT_EQ(reg.text(0, Reg::kDescricao), "ATIVO TOTAL");

    // A failed deleteRowAndSave puts the row back at its former index, here PASSIVO at 2.
    const RegisterSave deleted = reg.deleteRowAndSave(2);
    EXPECT_FALSE(deleted.ok());
    EXPECT_EQ(registerDeleteText(deleted), "Erro ao Excluir o Registro. Processo Cancelado!");
    EXPECT_EQ(reg.rowCount(), 3u); // the row is back in its place
    EXPECT_EQ(reg.text(2, Reg::kCodigo), "2.0.0.0.0.00.00");

    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_EQ(bytesOf(file_ / "dentro.txt"), "conteúdo");
    // No temporary file is left behind.
    std::vector<fs::path> left;
    // The folder is listed by name only, to check that nothing else was created beside the file's
    // name.
    for (const auto& entry : fs::directory_iterator(folder_.path()))
        left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{file_.filename()});
}

TEST_F(Register, AFolderThatTakesNoWritesKeepsTheOldFile) {
    // Folder permissions do not stop root, so the write could not be made to fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    const std::string before = bytesOf(file_);
    Reg reg = Reg::load(file_, "2018");
    ASSERT_TRUE(reg.setText(0, Reg::kDescricao, "ATIVO TOTAL"));
    // Without write permission on the folder, no new file can be created in it.
    fs::permissions(folder_.path(), fs::perms::owner_write | fs::perms::group_write,
                    fs::perm_options::remove);
    const RegisterSave save = reg.save();
    // Permission is restored straight after the save, before any expectation, so the temporary
    // folder can still be removed.
    fs::permissions(folder_.path(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(save.outcome, RegisterSaveOutcome::Failed);
    EXPECT_EQ(bytesOf(file_), before);
    EXPECT_TRUE(reg.hasChanges());
}

} // namespace
} // namespace tcerj::relations

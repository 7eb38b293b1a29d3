// What `tcerj` writes for people: texts from the database or the log without control
// characters, the file table fitted to a terminal, the progress line of a month and the
// list of entities.
#include "cli/entity_listing.h"
#include "cli/gerar_progress.h"
#include "cli/gerar_report.h"
#include "cli/terminal_dialogs.h"
#include "cli/terminal_progress.h"
#include "common/utf8.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace tcerj::cli {
namespace {

using sigfis::ErrorRow;
using sigfis::FileEntry;
using sigfis::FileState;
using sigfis::Progress;

// Splits on '\n' only. getline yields no empty element after a final newline, so a five-line table
// gives exactly five entries.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each control character becomes exactly one space: ESC, BEL, NUL, FF, VT, DEL, TAB and the
// two-byte C1 controls. The printable rest of an escape sequence stays, as "[2J" shows, and UTF-8
// letters and symbols pass through. A line break, whether CR LF or a lone CR, becomes one space in
// terminalLine. terminalText instead starts a new line that begins with the given indent.
TEST(TerminalText, ControlCharactersStoredInTheDatabaseBecomeSpaces) {
    struct Case {
        std::string stored;
        std::string line;      // terminalLine
        std::string paragraph; // terminalText with a four-space indent
    };
    const std::vector<Case> cases = {
        {"OBJETO \x1b[2J\x1b]0;x\x07 FIM", "OBJETO  [2J ]0;x  FIM", "OBJETO  [2J ]0;x  FIM"},
        {std::string("A\0B", 3), "A B", "A B"},
        {"A\fB\vC\x7f"
         "D\tE",
         "A B C D E", "A B C D E"},
        // U+009B, the one-character CSI, and the other C1 controls.
        {"A\xc2\x9b"
         "31mB\xc2\x85"
         "C",
         "A 31mB C", "A 31mB C"},
        {"LINHA 1\r\nLINHA 2\rLINHA 3", "LINHA 1 LINHA 2 LINHA 3",
         "LINHA 1\n    LINHA 2\n    LINHA 3"},
        {"AÇÃO – Nº 1 €", "AÇÃO – Nº 1 €", "AÇÃO – Nº 1 €"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(terminalLine(c.stored), c.line) << c.stored;
        EXPECT_EQ(terminalText(c.stored, "    "), c.paragraph) << c.stored;
    }
}

// The block is the count, the file name, then "[record] message" and a "Solução:" line, with
// controls turned into spaces. The space after CORRIJA is its BEL.
TEST(TerminalText, ErrorRowsAndWarningsAreShownWithoutControls) {
    std::ostringstream out;
    printErrors(out, {{1, "E", "Licitaca.txt", "12\x1b[31m", "OBJETO\x1b[2J", "CORRIJA\x07"}});
    EXPECT_EQ(out.str(), "Erros (1):\n"
                         "  Licitaca.txt\n"
                         "    [12 [31m] OBJETO [2J\n"
                         "       Solução: CORRIJA \n");

    // A row of a written record says where it is.
    ErrorRow located{45, "E", "PartLic.txt", "7", "CPF/CNPJ INVÁLIDO", "INFORME"};
    // With linha, campo and colunas set, a "Local:" line appears between the message and the
    // solution.
    located.linha = 3;
    located.campo = "INSMF";
    located.colunas = "42-55";
    std::ostringstream where;
    printErrors(where, {located});
    EXPECT_EQ(where.str(), "Erros (1):\n"
                           "  PartLic.txt\n"
                           "    [7] CPF/CNPJ INVÁLIDO\n"
                           "       Local: linha 3, campo INSMF (col 42-55)\n"
                           "       Solução: INFORME\n");

    std::ostringstream boxes;
    // Title and text go on one line joined by " : ". The CR in the text starts a new line indented
    // four spaces.
    TerminalDialogs(boxes).show({"Aviso\x1b", "TEXTO\x1b[1m\rSEGUNDA", MessageIcon::Warning});
    EXPECT_EQ(boxes.str(), "Aviso : TEXTO [1m\n    SEGUNDA\n");
}

// One row for each of the states Written, Empty and WithErrors. The second title is far longer
// than the rest, so any narrowing has to cut it.
std::vector<FileEntry> someFiles() {
    return {
        {"Orgao.txt", "01. Orçamento/Órgão", "1", "", "0,09 Kb", "", FileState::Written},
        {"ItemLic.txt", "04. Informes/Licitações/Itens de um título bem mais longo que os outros",
         "", "", "", "", FileState::Empty},
        {"Fonte.txt", "07. Orçamento/Fonte Recurso", "5", "", "0,48 Kb", "1 REGISTROS COM ERROS!",
         FileState::WithErrors},
    };
}

// With no width given the table is not fitted: every title appears whole and no ellipsis is
// written.
TEST(FileTable, PipedItKeepsEveryTitleWhole) {
    std::ostringstream out;
    printFileTable(out, someFiles());
    for (const auto& file : someFiles())
        EXPECT_NE(out.str().find(file.title), std::string::npos) << file.title;
    EXPECT_EQ(out.str().find("…"), std::string::npos);
}

TEST(FileTable, OnATerminalTheTitleColumnIsShortenedToFitTheWidth) {
    std::ostringstream whole;
    printFileTable(whole, someFiles());
    std::size_t fullWidth = 0;
    // fullWidth is the longest line of the unfitted table, as counted by utf8::length.
    for (const auto& line : linesOf(whole.str()))
        fullWidth = std::max(fullWidth, utf8::length(line));

    for (const std::size_t width :
         {std::size_t{80}, std::size_t{90}, std::size_t{110}, fullWidth}) {
        std::ostringstream out;
        printFileTable(out, someFiles(), width);
        const auto lines = linesOf(out.str());
        // Heading, rule and three rows.
        ASSERT_EQ(lines.size(), 5U) << width;
        for (const auto& line : lines)
            EXPECT_LE(utf8::length(line), width) << width << ": " << line;
        // Names, counts and sizes stay whole.
        for (const char* kept : {"Orgao.txt", "ItemLic.txt", "0,48 Kb", "Gerado com Sucesso"})
            EXPECT_NE(out.str().find(kept), std::string::npos) << width << ": " << kept;
        // Fitting to exactly fullWidth cuts nothing, and the output must match the unfitted table
        // byte for byte.
        const bool shortened = width < fullWidth;
        EXPECT_EQ(out.str().find("…") != std::string::npos, shortened) << width;
        if (!shortened) {
            EXPECT_EQ(out.str(), whole.str());
        }
    }
    // The title goes first; the state only when the title is down to its heading's width.
    std::ostringstream wide;
    printFileTable(wide, someFiles(), 110);
    EXPECT_NE(wide.str().find("Dados incorretos no arquivo: 1 REGISTROS COM ERROS!"),
              std::string::npos);
    std::ostringstream tight;
    printFileTable(tight, someFiles(), 80);
    const auto lines = linesOf(tight.str());
    // At 80 columns the title is cut with an ellipsis. The Empty row has no count or size, so
    // blanks fill those columns before its state text.
    EXPECT_EQ(lines[3], "ItemLic.txt  04. Informes/L…" + std::string(22, ' ') +
                            "Nenhuma Informação Encontrada");
    // The title has already reached its least width, so the state text of this row is cut as well.
    EXPECT_EQ(lines[4], "Fonte.txt    07. Orçamento/…          5  0,48 Kb  "
                        "Dados incorretos no arquivo: …");

    // Narrower than the other columns allow: the least widths are kept.
    std::ostringstream narrow;
    // At 20 columns the line comes out wider than asked, because each column keeps its least
    // width. Only the state is cut further.
    printFileTable(narrow, someFiles(), 20);
    EXPECT_EQ(linesOf(narrow.str())[4], "Fonte.txt    07. Orçamento/…          5  0,48 Kb  "
                                        "Dados incor…");
}

// The text is the month heading, then "[files done/files total]" taken from overall and
// overallMaximum divided by kStepsPerFile: 8·k and 65·k give "[8/65]". The status follows, with
// controls turned into spaces, and then the error count of the current file.
TEST(ProgressLineText, CountsTheMonthsFilesAndTheErrorsOfTheFileBeingWritten) {
    ProgressLine line(false);
    GenerationProgress progress(line);
    progress.monthStarted(3, "Gerando 03 - Março");
    EXPECT_EQ(progress.text(), "Gerando 03 - Março");
    Progress p;
    p.overall = 8 * Progress::kStepsPerFile;
    p.overallMaximum = 65 * Progress::kStepsPerFile;
    progress.progressChanged(p);
    EXPECT_EQ(progress.text(), "Gerando 03 - Março [8/65]");

    progress.statusChanged("Orçamento/Fonte\x1b[5m Recurso");
    progress.fileAdded(0, {"Fonte.txt", "Fonte", {}, {}, {}, {}, FileState::Filling});
    EXPECT_EQ(progress.text(), "Gerando 03 - Março [8/65] Orçamento/Fonte [5m Recurso");
    // The first row names "PLANO DE CONTAS", not the file being written, so only the two Fonte.txt
    // rows count.
    progress.errorLogged(ErrorRow{1, "E", "PLANO DE CONTAS", "VAZIO", "", ""}, 1);
    progress.errorLogged(ErrorRow{2, "E", "Fonte.txt", "1", "", ""}, 2);
    progress.errorLogged(ErrorRow{3, "E", "Fonte.txt", "2", "", ""}, 3);
    EXPECT_EQ(progress.text(),
              "Gerando 03 - Março [8/65] Orçamento/Fonte [5m Recurso - 2 Erros Encontrados.");

    // The next file starts with none of its own, whatever the month's total.
    p.overall += Progress::kStepsPerFile;
    progress.progressChanged(p);
    progress.statusChanged("Orçamento/Previsão Receita");
    progress.fileAdded(1, {"PrevRec.txt", "Previsão", {}, {}, {}, {}, FileState::Filling});
    EXPECT_EQ(progress.text(), "Gerando 03 - Março [9/65] Orçamento/Previsão Receita");
    progress.errorLogged(ErrorRow{4, "E", "PrevRec.txt", "1", "", ""}, 4);
    EXPECT_EQ(progress.text(),
              "Gerando 03 - Março [9/65] Orçamento/Previsão Receita - 1 Erro Encontrado.");
}

// The Entidade and Unidade columns are right-aligned, and a row with empty trailing cells ends
// after Nome. Controls become spaces in both outputs. The multi-line cell becomes one space in the
// table, but a bare LF inside quotes in the CSV, while the CSV rows themselves end in CR LF.
TEST(EntityListing, AlignedTableAndCsv) {
    const std::vector<EntityLine> lines = {
        {"1", "PREFEITURA", "1511", "000001001", "ALMOXARIFADO CENTRAL"},
        {"1", "PREFEITURA", "1511", "000001002", "ALMOXARIFADO DA SAÚDE"},
        {"2", "CÂMARA \x1b[2J", "", "", ""},
        {"12", "FUNDO, \"SAÚDE\"", "1533", "000012001", "LINHA 1\r\nLINHA 2"},
    };
    EXPECT_EQ(entityTable(lines),
              "Entidade  Nome            Unidade  Destino    Nome do Destino\n"
              "--------  --------------  -------  ---------  ---------------------\n"
              "       1  PREFEITURA         1511  000001001  ALMOXARIFADO CENTRAL\n"
              "       1  PREFEITURA         1511  000001002  ALMOXARIFADO DA SAÚDE\n"
              "       2  CÂMARA  [2J\n"
              "      12  FUNDO, \"SAÚDE\"     1533  000012001  LINHA 1 LINHA 2\n");
    EXPECT_EQ(entityCsv(lines),
              "Entidade,Nome,Unidade,Destino,Nome do Destino\r\n"
              "1,PREFEITURA,1511,000001001,ALMOXARIFADO CENTRAL\r\n"
              "1,PREFEITURA,1511,000001002,ALMOXARIFADO DA SAÚDE\r\n"
              "2,CÂMARA  [2J,,,\r\n"
              "12,\"FUNDO, \"\"SAÚDE\"\"\",1533,000012001,\"LINHA 1\nLINHA 2\"\r\n");
    // An empty list gives one sentence instead of headings.
    EXPECT_EQ(entityTable({}), "Nenhuma entidade cadastrada.\n");
}

} // namespace
} // namespace tcerj::cli

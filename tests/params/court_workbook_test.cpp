/*
 * Tests how a four-sheet court workbook is read into the revenue, expense, source, chart and
 * account-list tables, and the small helpers that turn cells into text, types and accounts. Most
 * cases build a MemoryWorkbook through sheet and book, which put an ANO/CODIGO/DESCRICAO heading
 * row first, so the first data row is sheet row 2 in every message. Other cases open committed
 * .xls files with openXlsWorkbook and pass the result to the same readCourtWorkbook. The tests
 * check that reading stops at the first blank year, that malformed cells raise a UserError naming
 * sheet, row and column, that progress callbacks come in order, and that files which are not .xls
 * are refused.
 */
#include "common/error.h"
#include "params/court_workbook.h"
#include "params/workbook.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tcerj {
namespace {

using Row = std::vector<WorkbookCell>;

WorkbookCell t(std::string text) {
    return WorkbookCell::ofText(std::move(text));
}
WorkbookCell n(double number) {
    return WorkbookCell::ofNumber(number);
}

// The heading row is sheet row 1, which is why a first data row is reported as "linha 2".
MemoryWorkbook::Sheet sheet(std::string name, std::vector<Row> data) {
    std::vector<Row> rows = {Row{t("ANO"), t("CODIGO"), t("DESCRICAO")}};
    rows.insert(rows.end(), data.begin(), data.end());
    return {std::move(name), std::move(rows)};
}

// Four sheets with one row each unless the test gives its own.
MemoryWorkbook book(std::vector<Row> revenue, std::vector<Row> chart = {},
                    std::vector<Row> expense = {
                        Row{n(2018), t("3.3.90"), t("Aplicações"), t("0")}}) {
    // The sheets go in the order the messages number as Aba 1 to 4. The source sheet always holds
    // one row, and the expense sheet holds one row unless the caller passes its own.
    return MemoryWorkbook({sheet("Receita", std::move(revenue)),
                           sheet("Despesa", std::move(expense)),
                           sheet("Fonte", {Row{n(2018), t("00001"), t("Ordinários")}}),
                           sheet("Plano", std::move(chart))});
}

TEST(ChartSourceFields, SplitsTheSourceCellByItsDigits) {
    struct Case {
        const char* cell;
        const char* first;
        const char* second;
        bool taxes;
    };
    // A cell with four digits splits into two pairs, and its dots are ignored ("01.00" reads like
    // "0100"). The other non-empty cells here leave first empty and set taxes, while an empty cell
    // gives empty parts and no taxes.
    const Case cases[] = {
        {"0100", "01", "00", false}, {"00", "", "00", true},       {"1.00.01", "", "10", true},
        {"", "", "", false},         {"01.00", "01", "00", false}, {"7", "", "7", true},
    };
    for (const auto& c : cases) {
        const ChartSourceFields f = chartSourceFields(c.cell);
        EXPECT_EQ(f.first, c.first) << c.cell;
        EXPECT_EQ(f.second, c.second) << c.cell;
        EXPECT_EQ(f.taxes, c.taxes) << c.cell;
    }
}

// typeOfCell upper-cases a whole accented character ("ê" gives "Ê"). cellText writes whole numbers
// without decimals and fractions with a comma, accountOfChartCode keeps only the digits, and
// columnLetters counts from 1, so 27 gives "AA".
TEST(CourtWorkbook, TypeIsTheFirstCharacterUpperCased) {
    EXPECT_EQ(typeOfCell("1"), "1");
    EXPECT_EQ(typeOfCell("0"), "0");
    EXPECT_EQ(typeOfCell("analítica"), "A");
    EXPECT_EQ(typeOfCell("ênfase"), "Ê");
    EXPECT_EQ(typeOfCell(""), "");
    EXPECT_EQ(cellText(n(1)), "1");
    EXPECT_EQ(cellText(n(2018)), "2018");
    EXPECT_EQ(cellText(n(1.5)), "1,5");
    EXPECT_EQ(accountOfChartCode("1.1.1.1.1.01.00"), "111110100");
    EXPECT_EQ(columnLetters(1), "A");
    EXPECT_EQ(columnLetters(8), "H");
    EXPECT_EQ(columnLetters(27), "AA");
}

TEST(CourtWorkbook, ReadsRowsUntilTheFirstBlankYearAndKeepsDoubtfulTypes) {
    // The year may be a number or text. The spaces-only year on the fourth data row ends reading,
    // so "9.9.9" is never taken. Type "a" is kept as "A" but gives the one finding, which points
    // at sheet row 4 (heading plus three rows), column D.
    const MemoryWorkbook b = book({
        Row{n(2018), t("1.1.1.2"), t("Renda"), n(1)},
        Row{t("2018"), t("1.1.1"), t("Impostos"), t("0")},
        Row{n(2018), t("1.1.2"), t("Taxa"), t("a")},
        Row{t("   "), t("1.9"), t("em branco no ano")},
        Row{n(2018), t("9.9.9"), t("depois da linha em branco"), t("1")},
    });
    const CourtWorkbookTables tables = readCourtWorkbook(b, nullptr);
    const DataPacket& r = tables.revenueItems;
    ASSERT_EQ(r.rowCount(), 3u);
    EXPECT_EQ(r.text(0, "ANO"), "2018");
    EXPECT_EQ(r.text(0, "CODIGO"), "1.1.1.2");
    EXPECT_EQ(r.text(0, "TIPO"), "1");
    EXPECT_EQ(r.text(1, "TIPO"), "0");
    EXPECT_EQ(r.text(2, "TIPO"), "A");
    ASSERT_EQ(tables.findings.size(), 1u);
    EXPECT_NE(tables.findings[0].find("Aba 1"), std::string::npos);
    EXPECT_NE(tables.findings[0].find("linha 4, coluna D"), std::string::npos);
    EXPECT_EQ(tables.expenseItems.rowCount(), 1u);
    EXPECT_EQ(tables.sources.rowCount(), 1u);
    EXPECT_EQ(tables.chart.rowCount(), 0u);
    // Even with no rows the chart keeps all ten of its fields.
    EXPECT_EQ(tables.chart.fieldCount(), 10u);
    EXPECT_EQ(tables.accountList.rowCount(), 0u);
}

TEST(CourtWorkbook, ChartRowsCarryTheirSourceIntegersAndAccount) {
    // Chart columns in order: year, code, description, SEQ, ATRIB, source cell, DESCRCONTA, type.
    // The second row gives SEQ as text "4" and leaves ATRIB and the source empty.
    const MemoryWorkbook b = book(
        {},
        {
            Row{n(2018), t("1.1.1.1.1.01.00"), t("Caixa"), n(1), n(2), t("0100"), t("Conta"), n(1)},
            Row{n(2018), t("1.1.1.1.1"), t("Disponível"), t("4"), {}, {}, {}, t("0")},
        });
    const CourtWorkbookTables tables = readCourtWorkbook(b, nullptr);
    const DataPacket& c = tables.chart;
    ASSERT_EQ(c.rowCount(), 2u);
    EXPECT_EQ(c.value(0, "SEQ"), Cell(Value{std::int64_t{1}}));
    EXPECT_EQ(c.value(1, "SEQ"), Cell(Value{std::int64_t{4}}));
    EXPECT_FALSE(c.value(1, "ATRIB").has_value());
    EXPECT_EQ(c.text(0, "FONCODIGO1"), "01");
    EXPECT_EQ(c.text(0, "FONCODIGO2"), "00");
    EXPECT_EQ(c.value(0, "IMPOSTOS"), Cell(Value{false}));
    EXPECT_EQ(c.text(0, "DESCRCONTA"), "Conta");
    const DataPacket& list = tables.accountList;
    ASSERT_EQ(list.rowCount(), 2u);
    // BALCO is the chart code with its dots removed, and CODIGO_TCE stays null.
    EXPECT_EQ(list.text(0, "BALCO"), "111110100");
    EXPECT_EQ(list.text(0, "TITCO"), "Caixa");
    EXPECT_EQ(list.text(1, "TIPO"), "0");
    EXPECT_FALSE(list.value(0, "CODIGO_TCE").has_value());
}

TEST(CourtWorkbook, AMalformedCellNamesSheetRowAndColumn) {
    struct Case {
        MemoryWorkbook workbook;
        const char* where;
    };
    const Row good{n(2018), t("1.1"), t("Boa"), t("1")};
    // Each message names the sheet by number, title and name, then the sheet row and the column
    // letter, with the heading in parentheses. The expense error is on row 3 because the good row
    // fills row 2.
    Case cases[] = {
        {book({good}, {}, {good, Row{t("20x8"), t("3.3"), t("ano errado")}}),
         "Aba 2 (Especificação da Despesa, \"Despesa\"), linha 3, coluna A (ANO)"},
        {book({good, Row{n(18), t("1.2"), t("ano curto")}}),
         "Aba 1 (Especificação da Receita, \"Receita\"), linha 3, coluna A"},
        {book({Row{n(2018), {}, t("sem código")}}), "linha 2, coluna B (CODIGO)"},
        {book({Row{n(2018), n(1.1), t("código como número")}}), "linha 2, coluna B (CODIGO)"},
        {book({Row{n(2018), t("1.1 a"), t("código com letra")}}), "linha 2, coluna B (CODIGO)"},
        {book({}, {Row{n(2018), t("1.1"), t("c"), t("um"), n(1)}}),
         "Aba 4 (Plano de Contas, \"Plano\"), linha 2, coluna D (SEQ)"},
        {book({}, {Row{n(2018), t("1.1"), t("c"), n(1), n(2.5)}}), "linha 2, coluna E (ATRIB)"},
    };
    for (const auto& c : cases) {
        try {
            readCourtWorkbook(c.workbook, nullptr);
            ADD_FAILURE() << "no error for " << c.where;
        } catch (const UserError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.where), std::string::npos) << message;
            // Every rejection also states that no file was written.
            EXPECT_NE(message.find("nenhum arquivo foi gravado"), std::string::npos) << message;
        }
    }
}

TEST(CourtWorkbook, AMissingSheetIsNamed) {
    // With three sheets, reading fails on the missing fourth and names it.
    const MemoryWorkbook three({sheet("a", {}), sheet("b", {}), sheet("c", {})});
    try {
        readCourtWorkbook(three, nullptr);
        FAIL();
    } catch (const UserError& e) {
        EXPECT_NE(std::string(e.what()).find("falta a aba 4 (Plano de Contas)"), std::string::npos)
            << e.what();
    }
}

// Records each callback so the whole sequence can be compared at once.
struct RecordedProgress : CourtWorkbookProgress {
    std::vector<std::string> phases;
    std::vector<std::size_t> totals;
    std::vector<std::string> rows;
    int ended = 0;
    void phase(const std::string& text) override { phases.push_back(text); }
    void rowsStarted(std::size_t total) override { totals.push_back(total); }
    void rowTaken(const std::string& description) override { rows.push_back(description); }
    void rowsEnded() override { ++ended; }
};

TEST(CourtWorkbook, ProgressNamesEachPhaseAndCountsRows) {
    // The empty Row{} has no year, so it ends the revenue sheet after one row.
    const MemoryWorkbook b = book({Row{n(2018), t("1.1"), t("Renda"), t("1")}, Row{}});
    RecordedProgress p;
    readCourtWorkbook(b, &p);
    // Compared exactly, including the trailing spaces after some "Fim" texts.
    const std::vector<std::string> phases = {
        "Inicio da ESPECIFICAÇÃO DA RECEITA",  "Fim da ESPECIFICAÇÃO DA RECEITA",
        "Inicio da ESPECIFICAÇÃO DA DESPESAS", "Fim da ESPECIFICAÇÃO DA DESPESAS ",
        "Inicio do FONTE DE RECURSO",          "Fim do FONTE DE RECURSO ",
        "Inicio do PLANO DE CONTAS",           "Fim do PLANO DE CONTAS",
        "Inicio do CONFIG PLANO DE CONTAS",    "Fim do CONFIG PLANO DE CONTAS"};
    EXPECT_EQ(p.phases, phases);
    // The used range counts the heading; the bar runs to one more, as the window's did.
    EXPECT_EQ(p.totals, (std::vector<std::size_t>{4, 3, 3, 2, 0}));
    EXPECT_EQ(p.rows, (std::vector<std::string>{"Renda", "Aplicações", "Ordinários"}));
    EXPECT_EQ(p.ended, 1);
}

// The committed workbooks of tests/data/workbooks, written by make_workbooks.py.
std::filesystem::path workbookFile(const char* name) {
    // TCERJ_TEST_DATA_DIR must be defined when the tests are built.
    return std::filesystem::path(TCERJ_TEST_DATA_DIR) / "workbooks" / name;
}

TEST(XlsWorkbook, ReadsCellsOfAllFourSheets) {
    // Sheets, rows and columns count from 1. Asking for a sheet past the last one gives an Empty
    // cell, not an error.
    const auto wb = openXlsWorkbook(workbookFile("bom.xls"));
    ASSERT_EQ(wb->sheetCount(), 4u);
    EXPECT_EQ(wb->sheetName(4), "Plano de Contas");
    EXPECT_EQ(wb->rowCount(1), 6u);
    EXPECT_EQ(wb->cell(1, 1, 1).kind, WorkbookCell::Kind::Text);
    EXPECT_EQ(cellText(wb->cell(1, 2, 1)), "2018");
    EXPECT_EQ(cellText(wb->cell(1, 4, 3)), "Taxa nova do exercício");
    EXPECT_EQ(wb->cell(1, 5, 1).kind, WorkbookCell::Kind::Empty);
    EXPECT_EQ(wb->cell(9, 1, 1).kind, WorkbookCell::Kind::Empty);

    // Row 5 of the revenue sheet is empty, so reading keeps rows 2 to 4, giving three items.
    const CourtWorkbookTables tables = readCourtWorkbook(*wb, nullptr);
    EXPECT_EQ(tables.revenueItems.rowCount(), 3u);
    EXPECT_EQ(tables.revenueItems.text(2, "TIPO"), "A");
    EXPECT_EQ(tables.sources.text(1, "CODIGO"), "100");
    const DataPacket& c = tables.chart;
    ASSERT_EQ(c.rowCount(), 4u);
    const char* first[] = {"01", "", "", ""};
    const char* second[] = {"00", "00", "10", ""};
    const bool taxes[] = {false, true, true, false};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(c.text(i, "FONCODIGO1"), first[i]) << i;
        EXPECT_EQ(c.text(i, "FONCODIGO2"), second[i]) << i;
        EXPECT_EQ(c.value(i, "IMPOSTOS"), Cell(Value{taxes[i]})) << i;
    }
}

TEST(XlsWorkbook, FormulaCellsGiveTheirKeptValueOrNameTheCell) {
    const auto wb = openXlsWorkbook(workbookFile("formulas.xls"));
    // A formula cell gives the value stored with it. One stored without a usable value throws when
    // read, naming the sheet and the cell.
    const WorkbookCell year = wb->cell(1, 2, 1);
    EXPECT_EQ(year.kind, WorkbookCell::Kind::Number);
    EXPECT_EQ(cellText(year), "2018");
    EXPECT_EQ(cellText(wb->cell(1, 4, 2)), "1.1.2");
    try {
        wb->cell(1, 4, 3);
        FAIL();
    } catch (const UserError& e) {
        EXPECT_NE(std::string(e.what()).find("Aba 1 (\"Receita\"), célula C4"), std::string::npos)
            << e.what();
    }
    // Reading the sheet stops at that cell, before anything could be written.
    try {
        readCourtWorkbook(*wb, nullptr);
        FAIL();
    } catch (const UserError& e) {
        EXPECT_NE(std::string(e.what()).find("célula C4"), std::string::npos) << e.what();
    }
}

TEST(XlsWorkbook, RefusesWhatIsNotAnXlsWorkbook) {
    const auto folder = std::filesystem::temp_directory_path() / "tcerj-xls-formats";
    std::filesystem::create_directories(folder);
    // A zip signature, a text file named .xls and a missing file each get their own message. The
    // folder is removed at the end.
    const auto zip = folder / "Plano.xlsx";
    {
        std::ofstream out(zip, std::ios::binary);
        out << "PK\x03\x04 rest of a zip";
    }
    const auto text = folder / "Plano.xls";
    {
        std::ofstream out(text, std::ios::binary);
        out << "ANO;CODIGO\n";
    }
    struct Case {
        std::filesystem::path file;
        const char* says;
    };
    const Case cases[] = {
        {zip, "somente planilhas no formato .xls"},
        {text, "não é uma planilha do Excel no formato .xls"},
        {folder / "nenhum.xls", "Arquivo Não Localizado, Importação Cancelada!!!"},
    };
    for (const auto& c : cases) {
        try {
            openXlsWorkbook(c.file);
            ADD_FAILURE() << c.file;
        } catch (const UserError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace tcerj

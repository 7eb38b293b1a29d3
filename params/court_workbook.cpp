/*
 * Turns the court's four-sheet workbook into typed tables. readCourtWorkbook checks the sheet
 * count, then readSheet reads each sheet in position order through a SheetReader. The reader
 * converts and checks every cell, and either throws a UserError or adds a note to the shared
 * findings list. A blank year cell ends a sheet. The chart is read last because accountListOf
 * derives the account list from it, and all tables are built in memory before anything is
 * returned.
 */
#include "params/court_workbook.h"

#include "common/error.h"
#include "common/text_filters.h"
#include "common/upper_case.h"
#include "common/utf8.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace tcerj {

const CourtSheetTexts& courtSheetTexts(CourtSheet sheet) {
    // Ordered by the CourtSheet values 1 to 4; the lookup below subtracts one, so RevenueItems
    // takes the first entry and Chart the last.
    static const CourtSheetTexts texts[kCourtSheetCount] = {
        {"Especificação da Receita", "Inicio da ESPECIFICAÇÃO DA RECEITA",
         "Fim da ESPECIFICAÇÃO DA RECEITA"},
        {"Especificação da Despesa", "Inicio da ESPECIFICAÇÃO DA DESPESAS",
         "Fim da ESPECIFICAÇÃO DA DESPESAS "},
        {"Fonte de Recurso", "Inicio do FONTE DE RECURSO", "Fim do FONTE DE RECURSO "},
        {"Plano de Contas", "Inicio do PLANO DE CONTAS", "Fim do PLANO DE CONTAS"},
    };
    return texts[static_cast<std::size_t>(sheet) - 1];
}

DataPacket emptyCourtItemTable() {
    return DataPacket({stringField("ANO", 4), stringField("CODIGO", 30),
                       stringField("DESCRICAO", 255), stringField("TIPO", 1)});
}

DataPacket emptyCourtSourceTable() {
    return DataPacket(
        {stringField("ANO", 4), stringField("CODIGO", 30), stringField("DESCRICAO", 255)});
}

// SEQ and ATRIB are Int32 fields, which is why SheetReader::integer limits whole numbers to the
// int32 range.
DataPacket emptyCourtChartTable() {
    return DataPacket({stringField("ANO", 4), stringField("CODIGO", 30),
                       stringField("DESCRICAO", 255), integerField("SEQ"), integerField("ATRIB"),
                       stringField("FONCODIGO1", 5), stringField("FONCODIGO2", 5),
                       stringField("DESCRCONTA", 255), stringField("TIPO", 1),
                       booleanField("IMPOSTOS")});
}

// accountListOf never sets CODIGO_TCE, so every list row it builds holds null there.
DataPacket emptyAccountListTable() {
    return DataPacket({stringField("BALCO", 30), stringField("TITCO", 120),
                       stringField("CODIGO_TCE", 255), stringField("TIPO", 1)});
}

// Works on the digits of the cell. Exactly four digits split into two two-digit codes with taxes
// false: "01.22" gives first "01" and second "22". Any other count leaves first empty, keeps at
// most two leading digits as second and sets taxes when there was at least one digit: "5" gives
// second "5" and taxes true. An empty cell gives all empty and false.
ChartSourceFields chartSourceFields(std::string_view sourceCell) {
    const std::string digits = digitsOnly(sourceCell);
    if (digits.size() == 4)
        return {digits.substr(0, 2), digits.substr(2, 2), false};
    return {std::string(), digits.substr(0, 2), !digits.empty()};
}

// Decodes before taking the first character, so a multi-byte letter is kept whole rather than cut
// mid-sequence.
std::string typeOfCell(std::string_view cellText) {
    if (cellText.empty())
        return {};
    const std::u32string chars = utf8::decode(cellText);
    return upperCase(utf8::encode(chars.substr(0, 1)));
}

std::string accountOfChartCode(std::string_view code) {
    return removeSpaces(digitsOnly(code));
}

namespace {

// One-based columns shared by all four sheets; the sheet-specific columns 4 to 8 appear as
// literals in readSheet.
constexpr std::size_t kColumnYear = 1;
constexpr std::size_t kColumnCode = 2;
constexpr std::size_t kColumnDescription = 3;

// One sheet being read: where a message points and how a cell becomes a field value.
class SheetReader {
public:
    // index_ is the sheet's CourtSheet value, used directly as the workbook's sheet number, so
    // sheets are found by position and not by name.
    SheetReader(const Workbook& book, CourtSheet sheet, std::vector<std::string>& findings)
        : book_(book), sheet_(sheet), index_(static_cast<std::size_t>(sheet)), findings_(findings) {
    }

    std::size_t usedRows() const { return book_.rowCount(index_); }

    // A row counts as blank when its year cell is blank, whatever its other columns hold.
    bool blankRow(std::size_t row) const { return isBlank(text(row, kColumnYear)); }

    std::string text(std::size_t row, std::size_t column) const {
        return cellText(book_.cell(index_, row, column));
    }

    // Must be exactly four digits after trimming: " 2018 " passes, while "18" and "2018a" throw.
    std::string year(std::size_t row) const {
        const std::string value = trim(text(row, kColumnYear));
        if (value.size() != 4 || digitsOnly(value) != value)
            fail(row, kColumnYear, "ANO",
                 "\"" + value + "\" não é um ano de quatro algarismos (por exemplo 2018)");
        return value;
    }

    std::string code(std::size_t row) const {
        const WorkbookCell cell = book_.cell(index_, row, kColumnCode);
        const std::string value = trim(cellText(cell));
        if (value.empty())
            fail(row, kColumnCode, "CODIGO", "o código está vazio");
        // A numeric cell whose text shows a comma holds a number with decimals, not a dotted code,
        // so it stops the import instead of being stored.
        if (cell.kind == WorkbookCell::Kind::Number && value.find(',') != std::string::npos)
            fail(row, kColumnCode, "CODIGO",
                 "o código " + value +
                     " foi digitado como número com casas decimais; formate a coluna como "
                     "texto e digite o código como o TCE o publica");
        // Only digits and dots pass, and the 30-character cap matches the CODIGO width of every
        // court table.
        for (const char c : value)
            if (!(c >= '0' && c <= '9') && c != '.')
                fail(row, kColumnCode, "CODIGO",
                     "\"" + value + "\" não é um código do TCE (somente algarismos e pontos)");
        if (value.size() > 30)
            fail(row, kColumnCode, "CODIGO", "o código \"" + value + "\" passa de 30 caracteres");
        return value;
    }

    // A text field of the given width: longer texts are cut, and the cut is a finding.
    std::string fitted(std::size_t row, std::size_t column, const char* field,
                       std::size_t width) const {
        const std::string value = text(row, column);
        const std::u32string chars = utf8::decode(value);
        // Width is counted in decoded characters, not bytes. A 300-character description keeps its
        // first 255 and adds one finding naming 300 and 255.
        if (chars.size() <= width)
            return value;
        findings_.push_back(where(row, column, field) + ": texto com " +
                            std::to_string(chars.size()) + " caracteres cortado em " +
                            std::to_string(width) + ".");
        return utf8::encode(chars.substr(0, width));
    }

    // Empty for an empty cell; a whole number otherwise.
    Cell integer(std::size_t row, std::size_t column, const char* field) const {
        const WorkbookCell cell = book_.cell(index_, row, column);
        // Numeric cells must be finite whole numbers within int32 magnitude: 3.0 is taken as 3,
        // and 3.5 throws.
        if (cell.kind == WorkbookCell::Kind::Number) {
            const double x = cell.number;
            if (std::isfinite(x) && x == std::floor(x) &&
                std::fabs(x) <= std::numeric_limits<std::int32_t>::max())
                return Value{static_cast<std::int64_t>(x)};
            fail(row, column, field, cellText(cell) + " não é um número inteiro");
        }
        const std::string value = trim(cellText(cell));
        if (value.empty())
            return std::nullopt;
        // Text allows one leading minus and 1 to 9 digits, which always fits int32 before stoll
        // runs: "-12" gives -12, and a ten-digit text throws.
        const std::string_view digits =
            value[0] == '-' ? std::string_view(value).substr(1) : std::string_view(value);
        if (digits.empty() || digits.size() > 9 || digitsOnly(digits) != digits)
            fail(row, column, field, "\"" + value + "\" não é um número inteiro");
        return Value{static_cast<std::int64_t>(std::stoll(value))};
    }

    std::string type(std::size_t row, std::size_t column) const {
        const std::string value = typeOfCell(text(row, column));
        // Anything other than "0" or "1", an empty cell included, is stored unchanged and only
        // noted as a finding.
        if (value != "0" && value != "1")
            findings_.push_back(where(row, column, "TIPO") + ": tipo \"" + value +
                                "\" gravado como está (0 é sintética, 1 analítica).");
        return value;
    }

    std::string where(std::size_t row, std::size_t column, const char* field) const {
        return sheetLabel() + ", linha " + std::to_string(row) + ", coluna " +
               columnLetters(column) + " (" + field + ")";
    }

    // Never returns, so each check above reaches its return only when the value passed.
    [[noreturn]] void fail(std::size_t row, std::size_t column, const char* field,
                           const std::string& problem) const {
        throw UserError(where(row, column, field) + ": " + problem +
                        ". Corrija a planilha e importe novamente; nenhum arquivo foi gravado.");
    }

private:
    std::string sheetLabel() const {
        // Gives "Aba 4 (Plano de Contas)", with the workbook's own sheet name added in quotes when
        // it has one.
        std::string label = "Aba " + std::to_string(index_) + " (" + courtSheetTexts(sheet_).title;
        const std::string name = book_.sheetName(index_);
        if (!name.empty())
            label += ", \"" + name + "\"";
        return label + ")";
    }

    const Workbook& book_;
    CourtSheet sheet_;
    std::size_t index_;
    std::vector<std::string>& findings_;
};

DataPacket readSheet(const Workbook& book, CourtSheet sheet, CourtWorkbookProgress* progress,
                     std::vector<std::string>& findings) {
    const CourtSheetTexts& texts = courtSheetTexts(sheet);
    if (progress)
        progress->phase(texts.start);
    SheetReader reader(book, sheet, findings);
    DataPacket table = sheet == CourtSheet::Chart     ? emptyCourtChartTable()
                       : sheet == CourtSheet::Sources ? emptyCourtSourceTable()
                                                      : emptyCourtItemTable();
    // Row 1 is the heading; the used range counts it, so the data are rows 2 .. N.
    const std::size_t used = reader.usedRows();
    if (progress)
        progress->rowsStarted(used + 1);
    // Reading stops at the first blank row even if rows below it hold data; rowsEnded is called
    // only on that early stop.
    for (std::size_t row = 2; row <= used; ++row) {
        if (reader.blankRow(row)) {
            if (progress)
                progress->rowsEnded();
            break;
        }
        // The row is appended before its cells are checked, but a failing check throws out of
        // readCourtWorkbook, so a partly filled table is never returned.
        const std::size_t r = table.appendRow();
        table.setValue(r, "ANO", Value{reader.year(row)});
        table.setValue(r, "CODIGO", Value{reader.code(row)});
        const std::string description = reader.fitted(row, kColumnDescription, "DESCRICAO", 255);
        table.setValue(r, "DESCRICAO", Value{description});
        switch (sheet) {
        case CourtSheet::RevenueItems:
        case CourtSheet::ExpenseItems:
            table.setValue(r, "TIPO", Value{reader.type(row, 4)});
            break;
        case CourtSheet::Sources:
            break;
        case CourtSheet::Chart: {
            // Chart columns: 4 SEQ, 5 ATRIB, 6 the source cell split into FONCODIGO1, FONCODIGO2
            // and IMPOSTOS, 7 DESCRCONTA and 8 TIPO.
            table.setValue(r, "SEQ", reader.integer(row, 4, "SEQ"));
            table.setValue(r, "ATRIB", reader.integer(row, 5, "ATRIB"));
            const ChartSourceFields source = chartSourceFields(reader.text(row, 6));
            table.setValue(r, "FONCODIGO1", Value{source.first});
            table.setValue(r, "FONCODIGO2", Value{source.second});
            table.setValue(r, "IMPOSTOS", Value{source.taxes});
            table.setValue(r, "DESCRCONTA", Value{reader.fitted(row, 7, "DESCRCONTA", 255)});
            table.setValue(r, "TIPO", Value{reader.type(row, 8)});
            break;
        }
        }
        if (progress)
            progress->rowTaken(description);
    }
    if (progress)
        progress->phase(texts.end);
    return table;
}

} // namespace

// Each chart row gives one list row at the same position. BALCO comes from the code's digits,
// TITCO is the description cut to 120 characters, and TIPO is copied.
DataPacket accountListOf(const DataPacket& chart, CourtWorkbookProgress* progress) {
    if (progress) {
        progress->phase(kAccountListStart);
        progress->rowsStarted(chart.rowCount());
    }
    DataPacket list = emptyAccountListTable();
    for (std::size_t i = 0; i < chart.rowCount(); ++i) {
        const std::size_t r = list.appendRow();
        const std::string title = chart.text(i, "DESCRICAO");
        const std::u32string chars = utf8::decode(title);
        // TITCO is 120 characters wide; the chart's description may be longer.
        const std::string fitted = chars.size() > 120 ? utf8::encode(chars.substr(0, 120)) : title;
        list.setValue(r, "BALCO", Value{accountOfChartCode(chart.text(i, "CODIGO"))});
        list.setValue(r, "TITCO", Value{fitted});
        list.setValue(r, "TIPO", Value{chart.text(i, "TIPO")});
        if (progress)
            progress->rowTaken(fitted);
    }
    if (progress)
        progress->phase(kAccountListEnd);
    return list;
}

CourtWorkbookTables readCourtWorkbook(const Workbook& book, CourtWorkbookProgress* progress) {
    // Only too few sheets is an error; extra sheets are ignored. The message names the first
    // absent sheet: a two-sheet workbook is told that sheet 3, Fonte de Recurso, is missing.
    if (book.sheetCount() < kCourtSheetCount) {
        const auto missing = static_cast<CourtSheet>(book.sheetCount() + 1);
        throw UserError("A planilha tem " + std::to_string(book.sheetCount()) +
                        " aba(s); falta a aba " + std::to_string(book.sheetCount() + 1) + " (" +
                        courtSheetTexts(missing).title +
                        "). São lidas quatro abas, pela posição: Especificação da Receita, "
                        "Especificação da Despesa, Fonte de Recurso e Plano de Contas. Nenhum "
                        "arquivo foi gravado.");
    }
    CourtWorkbookTables tables;
    // The sheets fill one shared findings list in sheet order, then row order; the account list
    // comes last because it is derived from the finished chart.
    tables.revenueItems = readSheet(book, CourtSheet::RevenueItems, progress, tables.findings);
    tables.expenseItems = readSheet(book, CourtSheet::ExpenseItems, progress, tables.findings);
    tables.sources = readSheet(book, CourtSheet::Sources, progress, tables.findings);
    tables.chart = readSheet(book, CourtSheet::Chart, progress, tables.findings);
    tables.accountList = accountListOf(tables.chart, progress);
    return tables;
}

} // namespace tcerj

// The court's code tables as a support user pastes them into one workbook: revenue items,
// expense items, resource sources and the chart of accounts, one sheet each, by position.
// Every sheet is read and checked in memory before any file is touched; a sheet that is
// missing or a row whose year, code or integer column is malformed stops the import with a
// message naming the sheet, the row and the column.
#pragma once

#include "params/datapacket.h"
#include "params/workbook.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj {

enum class CourtSheet { RevenueItems = 1, ExpenseItems = 2, Sources = 3, Chart = 4 };
inline constexpr std::size_t kCourtSheetCount = 4;

// The status line's texts around each sheet, as the window shows them (two of the closing
// texts end in a space).
struct CourtSheetTexts {
    const char* title; // how messages name the sheet: "Especificação da Receita"
    const char* start; // "Inicio da ESPECIFICAÇÃO DA RECEITA"
    const char* end;   // "Fim da ESPECIFICAÇÃO DA RECEITA"
};
const CourtSheetTexts& courtSheetTexts(CourtSheet sheet);

inline constexpr const char* kAccountListStart = "Inicio do CONFIG PLANO DE CONTAS";
inline constexpr const char* kAccountListEnd = "Fim do CONFIG PLANO DE CONTAS";

// What a run shows while it works: the status line names the phase, the bar counts the rows of
// the current table and the status bar shows the description of the row just taken.
class CourtWorkbookProgress {
public:
    virtual ~CourtWorkbookProgress() = default;
    virtual void phase(const std::string& text) = 0;
    // The bar restarts at 0 of total.
    virtual void rowsStarted(std::size_t total) = 0;
    virtual void rowTaken(const std::string& description) = 0;
    // The status bar is cleared (a blank row ended the sheet).
    virtual void rowsEnded() = 0;
};

// The five tables the workbook turns into, with the fields of the court's files.
struct CourtWorkbookTables {
    DataPacket revenueItems;
    DataPacket expenseItems;
    DataPacket sources;
    DataPacket chart;
    DataPacket accountList; // every chart row as a local account, for the chart relationship
    // What was taken although it is doubtful (a type other than "0" and "1", a text cut to
    // its field's width): the files are still written.
    std::vector<std::string> findings;
};

DataPacket emptyCourtItemTable();   // ANO, CODIGO, DESCRICAO, TIPO
DataPacket emptyCourtSourceTable(); // ANO, CODIGO, DESCRICAO
DataPacket emptyCourtChartTable();  // ANO ... IMPOSTOS
DataPacket emptyAccountListTable(); // BALCO, TITCO, CODIGO_TCE, TIPO

// The resource source fields of a chart row from the text of its source cell.
struct ChartSourceFields {
    std::string first;  // FONCODIGO1
    std::string second; // FONCODIGO2
    bool taxes = false; // IMPOSTOS
};
ChartSourceFields chartSourceFields(std::string_view sourceCell);

// The first character of the cell, upper-cased; empty for an empty cell.
std::string typeOfCell(std::string_view cellText);

// The account-list row of a chart code: its digits, no spaces ("1.1.1.1.1.01.00" ->
// "111110100").
std::string accountOfChartCode(std::string_view code);

// Reads the four sheets. A malformed workbook is a UserError whose text names the sheet, row
// and column and ends saying nothing was written. progress may be null.
CourtWorkbookTables readCourtWorkbook(const Workbook& book, CourtWorkbookProgress* progress);

// The account list of a chart, row for row in the chart's order.
DataPacket accountListOf(const DataPacket& chart, CourtWorkbookProgress* progress);

} // namespace tcerj

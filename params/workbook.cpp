/*
 * Reads .xls workbooks into memory and serves their cells by 1-based sheet, row and column.
 * openXlsWorkbook checks that the file exists and starts with the compound-document signature,
 * then reads every cell through FreeXL into an XlsWorkbook. It then reads the whole file again and
 * hands the bytes to xlsFormulaCells, so formula cells get their kept values or are marked as
 * lacking one. MemoryWorkbook serves rows given by the caller. cellText and columnLetters turn
 * cells and column numbers into the texts that fields and messages use.
 */
#include "params/workbook.h"

#include "common/error.h"
#include "common/utf8_path.h"
#include "params/xls_formulas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <freexl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <utility>

namespace tcerj {

std::string cellText(const WorkbookCell& cell) {
    switch (cell.kind) {
    case WorkbookCell::Kind::Empty:
        return {};
    case WorkbookCell::Kind::Text:
        return cell.text;
    case WorkbookCell::Kind::Number:
        break;
    }
    const double x = cell.number;
    char buffer[64];
    // Whole numbers below 1e15 in magnitude print with no decimals, so 2018.0 gives "2018".
    // Infinities, NaN and any number with a fraction take the %.15g path below.
    if (std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.0f", x);
        return buffer;
    }
    // Fifteen significant digits and the decimal comma, as the spreadsheet shows a number
    // on a Brazilian workstation.
    std::snprintf(buffer, sizeof buffer, "%.15g", x);
    std::string text = buffer;
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

std::string columnLetters(std::size_t column) {
    std::string letters;
    while (column > 0) {
        // Bijective base 26: subtracting 1 before each step makes Z the last digit instead of a
        // zero. Example: 28 gives 27 % 26 = B, then column 1 gives A, so "AB". Column 0 gives an
        // empty string.
        const std::size_t digit = (column - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

std::string MemoryWorkbook::sheetName(std::size_t sheet) const {
    // Sheets count from 1; any number outside 1 to the count gives an empty name instead of an
    // error.
    return sheet >= 1 && sheet <= sheets_.size() ? sheets_[sheet - 1].name : std::string();
}

std::size_t MemoryWorkbook::rowCount(std::size_t sheet) const {
    return sheet >= 1 && sheet <= sheets_.size() ? sheets_[sheet - 1].rows.size() : 0;
}

WorkbookCell MemoryWorkbook::cell(std::size_t sheet, std::size_t row, std::size_t column) const {
    if (sheet < 1 || sheet > sheets_.size())
        return {};
    const auto& rows = sheets_[sheet - 1].rows;
    // Rows may differ in length, so the column is checked against that row; a cell past the end of
    // its row reads as empty.
    if (row < 1 || row > rows.size() || column < 1 || column > rows[row - 1].size())
        return {};
    return rows[row - 1][column - 1];
}

namespace {

constexpr unsigned char kCompoundFileMagic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// What the first bytes say the file is, as a refusal text; empty for a compound document
// (the container of the .xls format).
std::string formatRefusal(const std::filesystem::path& file) {
    // A file shorter than eight bytes leaves gcount below 8 and falls through to the refusal
    // texts.
    std::ifstream in(file, std::ios::binary);
    char head[8] = {};
    in.read(head, sizeof head);
    const auto got = in.gcount();
    const std::string name = pathToUtf8(file.filename());
    if (got == 8 && std::equal(head, head + 8, reinterpret_cast<const char*>(kCompoundFileMagic)))
        return {};
    // These four bytes begin a zip archive, the container of .xlsx and other zipped formats. That
    // case gets the longer message telling the user to save as .xls.
    if (got >= 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4)
        return "O arquivo " + name +
               " está no formato novo do Excel (.xlsx) ou em outro formato compactado: "
               "somente planilhas no formato .xls (Excel 97-2003) são lidas. Salve a planilha "
               "como \"Pasta de Trabalho do Excel 97-2003 (*.xls)\" e importe novamente.";
    return "O arquivo " + name +
           " não é uma planilha do Excel no formato .xls (Excel 97-2003): somente esse "
           "formato é lido.";
}

// The date texts the reader gives ("YYYY-MM-DD", with a time after it or a time alone)
// in the form the spreadsheet shows them on a Brazilian workstation.
std::string brazilianDateText(const std::string& text) {
    // Example: "2018-03-05 10:30:00" becomes "05/03/2018 10:30:00". A time alone lacks the dashes
    // at 4 and 7 and is returned unchanged.
    if (text.size() >= 10 && text[4] == '-' && text[7] == '-') {
        std::string out = text.substr(8, 2) + "/" + text.substr(5, 2) + "/" + text.substr(0, 4);
        if (text.size() > 10)
            out += text.substr(10);
        return out;
    }
    return text;
}

// Owns the FreeXL handle, so every throw in openXlsWorkbook still closes the file, including the
// ones from damaged.
class FreexlHandle {
public:
    ~FreexlHandle() {
        if (handle_)
            freexl_close(handle_);
    }
    // Gives freexl_open the address to store the new handle in.
    const void** out() { return &handle_; }
    const void* get() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

// Every cell of every sheet read at opening; the file is closed before the first cell is
// asked for.
class XlsWorkbook : public Workbook {
public:
    std::size_t sheetCount() const override { return sheets_.size(); }
    std::string sheetName(std::size_t sheet) const override {
        return sheet >= 1 && sheet <= sheets_.size() ? sheets_[sheet - 1].name : std::string();
    }
    std::size_t rowCount(std::size_t sheet) const override {
        return sheet >= 1 && sheet <= sheets_.size() ? sheets_[sheet - 1].rows : 0;
    }
    WorkbookCell cell(std::size_t sheet, std::size_t row, std::size_t column) const override {
        if (sheet < 1 || sheet > sheets_.size())
            return {};
        // This check runs before the cell map is consulted. A formula without a kept value
        // therefore raises this error, naming the sheet and the cell in A1 form, and never reads
        // as empty.
        if (sheets_[sheet - 1].uncomputed.count({row, column}))
            throw UserError("Aba " + std::to_string(sheet) + " (\"" + sheets_[sheet - 1].name +
                            "\"), célula " + columnLetters(column) + std::to_string(row) +
                            ": a fórmula não tem valor calculado gravado no arquivo (ou o "
                            "resultado é um erro). Abra a planilha no Excel ou no LibreOffice, "
                            "confira a célula, salve e importe novamente; nenhum arquivo foi "
                            "gravado.");
        const auto& cells = sheets_[sheet - 1].cells;
        const auto it = cells.find({row, column});
        return it == cells.end() ? WorkbookCell{} : it->second;
    }

    // Cells are keyed by (row, column), both from 1. rows is the last used row, and takeFormulas
    // can raise it.
    struct Sheet {
        std::string name;
        std::size_t rows = 0;
        std::map<std::pair<std::size_t, std::size_t>, WorkbookCell> cells; // non-empty only
        // Formula cells whose value the file does not keep.
        std::set<std::pair<std::size_t, std::size_t>> uncomputed;
    };

    // The reader gives formula cells as empty: their kept values come from the workbook
    // stream itself, and a formula without one is marked so that reading it says which.
    void takeFormulas(const std::vector<XlsFormulaSheet>& formulas) {
        // Only worksheet entries are kept, so the fallback by position counts worksheets alone.
        std::vector<const XlsFormulaSheet*> worksheets;
        for (const auto& f : formulas)
            if (f.worksheet)
                worksheets.push_back(&f);
        for (std::size_t i = 0; i < sheets_.size(); ++i) {
            // A sheet matches the formula sheet of the same name. Failing that, it takes the
            // worksheet at its own position.
            const XlsFormulaSheet* match = i < worksheets.size() ? worksheets[i] : nullptr;
            for (const auto* f : worksheets)
                if (f->name == sheets_[i].name) {
                    match = f;
                    break;
                }
            if (!match)
                continue;
            Sheet& sheet = sheets_[i];
            for (const auto& cell : match->cells) {
                const auto key = std::make_pair(cell.row, cell.column);
                // A kept value replaces whatever the reader stored for that cell. Formula rows
                // also raise rows, so a formula in the last row still counts.
                if (cell.cached)
                    sheet.cells[key] = *cell.cached;
                else
                    sheet.uncomputed.insert(key);
                sheet.rows = std::max(sheet.rows, cell.row);
            }
        }
    }
    std::vector<Sheet> sheets_;
};

[[noreturn]] void damaged(const std::filesystem::path& file, int code) {
    throw UserError("A planilha " + pathToUtf8(file.filename()) +
                    " não pôde ser lida (arquivo danificado ou protegido por senha; código " +
                    std::to_string(code) + ").");
}

} // namespace

std::unique_ptr<Workbook> openXlsWorkbook(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload makes a path that cannot be examined count as missing instead of
    // throwing.
    if (!std::filesystem::is_regular_file(file, ec))
        throw UserError("Arquivo Não Localizado, Importação Cancelada!!!");
    // The format is checked before FreeXL sees the file, so an .xlsx gets a message naming its
    // format rather than a damaged-file code.
    if (auto refusal = formatRefusal(file); !refusal.empty())
        throw UserError(refusal);

    FreexlHandle handle;
    int rc = freexl_open(pathToUtf8(file).c_str(), handle.out());
    if (rc != FREEXL_OK)
        damaged(file, rc);
    unsigned int password = 0;
    // A password-protected workbook is refused with its own message. If the info query itself
    // fails, the check is skipped.
    if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
        password == FREEXL_BIFF_OBFUSCATED)
        throw UserError("A planilha " + pathToUtf8(file.filename()) +
                        " está protegida por senha: retire a senha e importe novamente.");
    unsigned int sheets = 0;
    rc = freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheets);
    if (rc != FREEXL_OK)
        damaged(file, rc);

    auto book = std::make_unique<XlsWorkbook>();
    for (unsigned int s = 0; s < sheets; ++s) {
        XlsWorkbook::Sheet sheet;
        const char* name = nullptr;
        // A sheet whose name cannot be read keeps an empty name.
        if (freexl_get_worksheet_name(handle.get(), static_cast<unsigned short>(s), &name) ==
                FREEXL_OK &&
            name)
            sheet.name = name;
        rc = freexl_select_active_worksheet(handle.get(), static_cast<unsigned short>(s));
        if (rc != FREEXL_OK)
            damaged(file, rc);
        unsigned int rows = 0;
        unsigned short columns = 0;
        rc = freexl_worksheet_dimensions(handle.get(), &rows, &columns);
        if (rc != FREEXL_OK)
            damaged(file, rc);
        sheet.rows = rows;
        // FreeXL counts rows and columns from 0; the keys at the emplace below are shifted to
        // start at 1.
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value{};
                rc = freexl_get_cell_value(handle.get(), r, c, &value);
                if (rc != FREEXL_OK)
                    damaged(file, rc);
                WorkbookCell cell;
                switch (value.type) {
                case FREEXL_CELL_INT:
                    cell = WorkbookCell::ofNumber(value.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell = WorkbookCell::ofNumber(value.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    cell =
                        WorkbookCell::ofText(value.value.text_value ? value.value.text_value : "");
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    cell = WorkbookCell::ofText(
                        brazilianDateText(value.value.text_value ? value.value.text_value : ""));
                    break;
                // Any other type, such as an empty cell, is skipped by continue, so the map holds
                // only cells with content.
                default:
                    continue;
                }
                sheet.cells.emplace(std::make_pair(r + 1, std::size_t{c} + 1), std::move(cell));
            }
        }
        book->sheets_.push_back(std::move(sheet));
    }
    // Reads the file a second time, as raw bytes for the formula scan. If the scan finds nothing,
    // the cells keep what FreeXL gave.
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    book->takeFormulas(xlsFormulaCells(bytes));
    return book;
}

} // namespace tcerj

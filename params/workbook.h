// A spreadsheet workbook as the court's code tables arrive in it: sheets by position, rows and
// columns numbered from 1, each cell empty, a text or a number. The legacy Excel format
// (.xls, BIFF) is read; any other format is refused by name before anything is read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tcerj {

struct WorkbookCell {
    enum class Kind { Empty, Text, Number };
    Kind kind = Kind::Empty;
    std::string text; // Text: UTF-8 as stored
    double number = 0;

    static WorkbookCell empty() { return {}; }
    static WorkbookCell ofText(std::string value) { return {Kind::Text, std::move(value), 0}; }
    static WorkbookCell ofNumber(double value) { return {Kind::Number, {}, value}; }
};

// What a cell reads as in a text field: the text as stored; a whole number without
// decimals ("2018"); any other number in the Brazilian form ("1,5"); empty for an empty cell.
std::string cellText(const WorkbookCell& cell);

// "A" for column 1, "AA" for column 27.
std::string columnLetters(std::size_t column);

class Workbook {
public:
    virtual ~Workbook() = default;
    virtual std::size_t sheetCount() const = 0;
    // The name on the sheet's tab (sheets from 1); empty when the file gives none.
    virtual std::string sheetName(std::size_t sheet) const = 0;
    // The last used row of the sheet (0 for a sheet with nothing in it).
    virtual std::size_t rowCount(std::size_t sheet) const = 0;
    // Outside the used range a cell is empty. A formula cell whose computed value the file
    // does not keep is a UserError naming the sheet and the cell.
    virtual WorkbookCell cell(std::size_t sheet, std::size_t row, std::size_t column) const = 0;
};

// A workbook held in memory, for tests and for callers that build one.
class MemoryWorkbook : public Workbook {
public:
    struct Sheet {
        std::string name;
        std::vector<std::vector<WorkbookCell>> rows; // rows[0] is row 1
    };
    explicit MemoryWorkbook(std::vector<Sheet> sheets) : sheets_(std::move(sheets)) {}

    std::size_t sheetCount() const override { return sheets_.size(); }
    std::string sheetName(std::size_t sheet) const override;
    std::size_t rowCount(std::size_t sheet) const override;
    WorkbookCell cell(std::size_t sheet, std::size_t row, std::size_t column) const override;

private:
    std::vector<Sheet> sheets_;
};

// Opens an .xls file (read whole into memory, the file is closed on return). A missing file,
// another format (.xlsx, .ods, text) or a damaged workbook is a UserError naming the file.
std::unique_ptr<Workbook> openXlsWorkbook(const std::filesystem::path& file);

} // namespace tcerj

// A banded report declared as data: what each band prints, how the rows group, what sums.
// Nothing here knows how to draw; report_layout and report_paint turn a Report and a Table
// into pages. Texts are UTF-8; sizes and positions are millimetres.
//
// Printing order: the page header on top of every page and the page footer at its bottom;
// the report header once; then for every row the footers of the groups that end, the
// headers of the groups that begin (outermost first) and the detail; after the last row the
// remaining group footers and the summary. Without rows the page says noDataText instead,
// unless printWhenEmpty is set (then headers and summary print with no rows).
//
// Text templates: {NAME} is a value of `values` or else a field of the current row, {PAGE}
// and {PAGES} the page number and count, {SUM:name} a declared sum, {COUNT} the number of
// rows, "{{" and "}}" a brace. Sums and counts are those of the innermost group in a group
// footer, of the whole report in the summary and, in page bands, the running ones so far.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tcerj::report {

enum class Paper { A4, Letter };
enum class Orientation { Portrait, Landscape };
enum class Align { Left, Center, Right };

struct Margins {
    double left = 6.35;
    double top = 6.35;
    double right = 6.35;
    double bottom = 6.35;
};

struct PageSetup {
    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Portrait;
    Margins margins;
};

struct Font {
    double points = 9;
    bool bold = false;
    bool italic = false;
    bool fixedPitch = false;
};

// How values put into a template print. Decimals < 0 leaves them as they are; otherwise a
// value that reads as a number prints with that many decimals and thousands dots.
struct NumberFormat {
    int decimals = -1;
    bool parenthesesForNegative = false;
    std::string prefix; // "R$ " for currency
};

// One thing a band prints, placed from the band's top-left corner (the left margin).
// A width of 0 reaches the right margin.
struct Element {
    enum class Kind { Text, Line, Box, Image };
    Kind kind = Kind::Text;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0; // Line: 0 is horizontal; Text: ignored (the lines decide)
    std::string text;  // Text: the template
    Font font;
    Align align = Align::Left;
    bool wrap = true; // Text: break into lines within the width
    NumberFormat number;
    // Image: encoded bytes (PNG, JPEG, BMP); when empty, `text` is a template giving them,
    // such as "{LOGO}" for a field that holds a picture.
    std::string image;
    double lineWidth = 0.25; // Line and Box
};

// A strip of the page as tall as its tallest element (at least minHeight).
struct Band {
    std::vector<Element> elements;
    double minHeight = 0;
};
// Bands printed one under the other and kept on one page when they fit on one.
using Bands = std::vector<Band>;

// Consecutive rows with the same value of `field` form one group.
struct Group {
    std::string field;
    Bands header;
    Bands footer;
    bool startOnNewPage = false;
};

struct Sum {
    std::string name;
    std::string field; // every row's value of this field, read as an exact number
};

struct Report {
    std::string title; // window caption and document title
    PageSetup page;
    std::map<std::string, std::string> values; // constants for the templates
    Bands pageHeader;
    Bands reportHeader;
    std::vector<Group> groups; // outermost first
    Bands detail;
    Bands summary;
    Bands pageFooter;
    std::vector<Sum> sums;
    // When set, the detail prints only for rows whose value of this field is not blank: a list
    // that must show its headers and total with no lines carries one blank row.
    std::string detailWhen;
    std::string noDataText = "Não há dados para imprimir.";
    bool printWhenEmpty = false;
};

// The rows a report prints: named fields, every value as UTF-8 text (binary for images).
class Table {
public:
    Table() = default;
    explicit Table(std::vector<std::string> fields);

    const std::vector<std::string>& fields() const { return fields_; }
    // -1 when there is no such field (names compare without regard to ASCII case).
    int fieldIndex(const std::string& name) const;

    // Throws std::invalid_argument when the row has not one value per field.
    void addRow(std::vector<std::string> values);
    std::size_t rowCount() const { return rows_.size(); }
    const std::string& value(std::size_t row, int field) const;

private:
    std::vector<std::string> fields_;
    std::vector<std::vector<std::string>> rows_;
};

// Shorthands for declaring bands.
Element text(double x, double width, std::string content, Font font = {},
             Align align = Align::Left);
Element textAt(double x, double y, double width, std::string content, Font font = {},
               Align align = Align::Left);
Element line(double x, double y, double width, double lineWidth = 0.25);
Element box(double x, double y, double width, double height, double lineWidth = 0.25);
Element image(double x, double y, double width, double height, std::string bytes,
              Align align = Align::Left);
// A band with no content that leaves vertical space.
Band spacer(double height);

} // namespace tcerj::report

/*
 * Implements Table's rows and the shorthands that build Elements and Bands. Each shorthand sets
 * only the fields its kind uses and leaves the rest at their defaults.
 */
#include "report/report_model.h"

#include "common/ascii.h"

#include <stdexcept>

namespace tcerj::report {

Table::Table(std::vector<std::string> fields) : fields_(std::move(fields)) {}

int Table::fieldIndex(const std::string& name) const {
    // A linear scan; when two names differ only in case, the first one wins.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (equalsIgnoringCase(fields_[i], name))
            return static_cast<int>(i);
    return -1;
}

void Table::addRow(std::vector<std::string> values) {
    // A row of the wrong length is rejected here, so every stored row has one value per field.
    if (values.size() != fields_.size())
        throw std::invalid_argument("report row with " + std::to_string(values.size()) +
                                    " values for " + std::to_string(fields_.size()) + " fields");
    rows_.push_back(std::move(values));
}

const std::string& Table::value(std::size_t row, int field) const {
    // Both at() calls throw std::out_of_range on a bad row or field, and -1 from fieldIndex turns
    // into a huge index that also throws.
    return rows_.at(row).at(static_cast<std::size_t>(field));
}

Element text(double x, double width, std::string content, Font font, Align align) {
    return textAt(x, 0, width, std::move(content), font, align);
}

Element textAt(double x, double y, double width, std::string content, Font font, Align align) {
    Element e;
    e.kind = Element::Kind::Text;
    e.x = x;
    e.y = y;
    e.width = width;
    e.text = std::move(content);
    e.font = font;
    e.align = align;
    return e;
}

Element line(double x, double y, double width, double lineWidth) {
    Element e;
    e.kind = Element::Kind::Line;
    e.x = x;
    e.y = y;
    e.width = width;
    e.lineWidth = lineWidth;
    return e;
}

Element box(double x, double y, double width, double height, double lineWidth) {
    // A box reuses line's setup, then changes the kind and adds a height.
    Element e = line(x, y, width, lineWidth);
    e.kind = Element::Kind::Box;
    e.height = height;
    return e;
}

Element image(double x, double y, double width, double height, std::string bytes, Align align) {
    Element e;
    e.kind = Element::Kind::Image;
    e.x = x;
    e.y = y;
    e.width = width;
    e.height = height;
    e.image = std::move(bytes);
    e.align = align;
    return e;
}

Band spacer(double height) {
    Band b;
    b.minHeight = height;
    return b;
}

} // namespace tcerj::report

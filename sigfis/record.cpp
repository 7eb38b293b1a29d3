/*
 * Holds a record's field values by position in its layout, renders them as one checked fixed-width
 * line, and copies query columns into fields. ColumnCopy decides once per query which column feeds
 * which field and how it is read; apply then fills a Record for each row before the row function
 * sets the rest.
 */
#include "sigfis/record.h"

#include "common/utf8.h"

#include <stdexcept>

namespace tcerj::sigfis {

// One slot per layout field, so slot i always belongs to fields()[i].
Record::Record(const FileLayout& layout) : layout_(&layout), values_(layout.fields().size()) {}

Record& Record::set(std::string_view field, FieldValue value) {
    values_[layout_->indexOf(field)] = std::move(value);
    return *this;
}

Record& Record::set(std::string_view field, std::optional<std::string> value) {
    // A default FieldValue is the empty field, the same state that clear and a NULL column leave.
    return set(field, value ? FieldValue(std::move(*value)) : FieldValue());
}

Record& Record::set(std::string_view field, std::optional<Decimal> value) {
    return set(field, value ? FieldValue(*value) : FieldValue());
}

Record& Record::set(std::string_view field, std::optional<Date> value) {
    return set(field, value ? FieldValue(*value) : FieldValue());
}

void Record::clear() {
    for (auto& v : values_)
        v = std::monostate{};
}

std::string Record::render() const {
    std::string line;
    const auto& fields = layout_->fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string piece = formatField(fields[i], values_[i]);
        // Width is measured with utf8::length, not in bytes, so a formatter that pads or cuts
        // wrongly fails here, naming the field.
        if (utf8::length(piece) != static_cast<std::size_t>(fields[i].width))
            throw std::logic_error(layout_->fileName() + ": campo " + fields[i].name +
                                   " fora da largura");
        line += piece;
    }
    // The widths must also add up to recordLength, which catches a layout whose widths disagree
    // with its declared length.
    if (utf8::length(line) != static_cast<std::size_t>(layout_->recordLength()))
        throw std::logic_error(layout_->fileName() + ": registro fora do tamanho do layout");
    // A CR or LF in stored text would split the written line, so it is refused even when every
    // width is right.
    if (line.find_first_of("\r\n") != std::string::npos)
        throw std::logic_error(layout_->fileName() + ": quebra de linha dentro do registro");
    return line;
}

namespace {

bool isText(const db::Column& c) {
    return c.type == db::ColumnType::Char || c.type == db::ColumnType::Varchar;
}

bool isNumber(const db::Column& c) {
    return c.isExact() || c.type == db::ColumnType::Float || c.type == db::ColumnType::Double;
}

} // namespace

// Each field reads its column only as the column's type allows, so that the copy never fails
// on a row: a field whose column cannot be read by its format is left to the row function.
ColumnCopy::ColumnCopy(const FileLayout& layout, const db::ResultSet& row) {
    const auto& fields = layout.fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldLayout& field = fields[i];
        // Unnamed fields, blanks and constants take nothing from the query.
        if (field.name.empty() || field.format == Format::Blank || field.format == Format::Constant)
            continue;
        const std::string& columnName = field.column.empty() ? field.name : field.column;
        const auto column = row.findColumn(columnName);
        // An absent column with the field's own name is left to the row function; only a column
        // named explicitly must exist.
        if (!column) {
            if (!field.column.empty())
                throw std::logic_error(layout.fileName() + ": campo " + field.name +
                                       " copiado da coluna " + field.column +
                                       ", inexistente na consulta");
            continue;
        }
        const db::Column& c = row.columns()[*column];
        std::optional<Read> read;
        // An amount reads a number exactly, or text; a date reads only Date or Timestamp columns;
        // every other format reads char, varchar, exact numbers or text blobs as text.
        switch (field.format) {
        case Format::Amount:
            // A text holding an amount is read when the field is made, a number exactly.
            if (isNumber(c))
                read = Read::Number;
            else if (isText(c))
                read = Read::Text;
            break;
        case Format::Date:
            if (c.type == db::ColumnType::Date || c.type == db::ColumnType::Timestamp)
                read = Read::Date;
            break;
        default:
            if (isText(c) || c.isExact() || c.isTextBlob())
                read = Read::Text;
            break;
        }
        // A column with no fitting read is skipped quietly, unless it was named explicitly, which
        // means the layout and the query disagree.
        if (read)
            sources_.push_back({i, *column, *read});
        else if (!field.column.empty())
            throw std::logic_error(layout.fileName() + ": campo " + field.name +
                                   " sem leitura para a coluna " + field.column);
    }
}

void ColumnCopy::apply(const db::ResultSet& row, Record& record) const {
    for (const Source& source : sources_) {
        // Starts empty, so a NULL read overwrites the slot with an empty field.
        FieldValue value;
        switch (source.read) {
        case Read::Text:
            if (auto t = row.text(source.column))
                value = std::move(*t);
            break;
        case Read::Number:
            if (auto d = row.decimal(source.column))
                value = *d;
            break;
        case Read::Date:
            if (auto d = row.date(source.column))
                value = *d;
            break;
        }
        record.setAt(source.field, std::move(value));
    }
}

} // namespace tcerj::sigfis

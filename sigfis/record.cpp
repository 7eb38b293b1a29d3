#include "sigfis/record.h"

#include "common/utf8.h"

#include <stdexcept>

namespace tcerj::sigfis {

Record::Record(const FileLayout& layout) : layout_(&layout), values_(layout.fields().size()) {}

Record& Record::set(std::string_view field, FieldValue value) {
    values_[layout_->indexOf(field)] = std::move(value);
    return *this;
}

Record& Record::set(std::string_view field, std::optional<std::string> value) {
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
        if (utf8::length(piece) != static_cast<std::size_t>(fields[i].width))
            throw std::logic_error(layout_->fileName() + ": campo " + fields[i].name +
                                   " fora da largura");
        line += piece;
    }
    if (utf8::length(line) != static_cast<std::size_t>(layout_->recordLength()))
        throw std::logic_error(layout_->fileName() + ": registro fora do tamanho do layout");
    if (line.find_first_of("\r\n") != std::string::npos)
        throw std::logic_error(layout_->fileName() + ": quebra de linha dentro do registro");
    return line;
}

} // namespace tcerj::sigfis

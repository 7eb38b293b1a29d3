// Values of data-packet fields as text: the XML form's spelling (what the layer writes in
// a ROW attribute), the display text for people, and conversion to a field's type.
#pragma once

#include "params/datapacket.h"

#include <optional>
#include <string>
#include <string_view>

namespace tcerj {

// The fieldtype spelling of the XML form, and back (any case).
std::string_view xmlTypeName(FieldType type);
std::optional<FieldType> fieldTypeFromXmlName(std::string_view name);

// As the layer writes it: dates yyyymmdd, date-times yyyymmddThh:nn:ssmmm (date only at
// midnight), times hh:nn:ssmmm, booleans TRUE/FALSE, numbers with '.', binary blobs in
// base64. Text comes back unescaped; escaping is the writer's job.
std::string formatXmlValue(const FieldDef& field, const Value& value);
// The value the XML text holds, or nullopt when it is not a value of the field's type.
std::optional<Value> parseXmlValue(const FieldDef& field, std::string_view text);

// For people: dates dd/mm/yyyy, decimals with ',', booleans Sim/Não, binary blobs as
// their size. Null shows as empty.
std::string displayText(const FieldDef& field, const Cell& cell);

// The value converted to the field's type (an int into a string field, "2018" into an
// integer field, ...), or nullopt when it does not convert. Text holding a NUL or
// malformed UTF-8 does not convert.
std::optional<Value> convertToField(const FieldDef& field, const Value& value);

// The same value: decimals by value, floats by bits (NaN equals NaN).
bool sameCell(const Cell& a, const Cell& b);
// Order for orderedBy: null first, then by value; NaN after every other float.
int compareCells(const Cell& a, const Cell& b);

// Shortest text that reads back to the same double, '.' separator, "1.5E-7" style.
std::string formatDouble(double value);
std::optional<double> parseDouble(std::string_view text);

} // namespace tcerj

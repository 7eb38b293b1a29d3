// A data packet as text for people: an aligned table for the terminal, or CSV for a
// spreadsheet. Both are UTF-8.
#pragma once

#include "params/datapacket.h"

#include <string>

namespace tcerj {

// Header of field names, a dashed rule, one line per row. Column widths count characters;
// numeric columns are aligned right. Line breaks and tabs inside values show as spaces so
// each row stays on one line. Lines end in LF and carry no trailing spaces.
std::string alignedListing(const DataPacket& packet);

// RFC 4180: a header of field names, CR LF line ends, fields holding a comma, a quote or
// a line break are quoted with quotes doubled. Values keep their line breaks.
std::string csvListing(const DataPacket& packet);

} // namespace tcerj

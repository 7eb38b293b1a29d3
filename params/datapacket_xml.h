// The XML form of the data packet: every file this system writes, and most of what the
// suite delivers.
#pragma once

#include "params/datapacket.h"

#include <string>
#include <string_view>

namespace tcerj {

// The current rows of the packet (RowState and CHANGE_LOG applied). A file with no
// encoding declaration holds Windows-1252 bytes, as the layer writes them; one that
// declares UTF-8 holds UTF-8. Damaged content raises PacketFormatError.
DataPacket readXmlPacket(std::string_view bytes);

// The file as the layer writes it: `<?xml version="1.0" standalone="yes"?>`, two spaces,
// then the DATAPACKET on one line, with no change log. The bytes are Windows-1252 with no
// encoding declared, like the suite's own files; only when some text holds a character
// that Windows-1252 lacks is the whole file UTF-8 with encoding="UTF-8" declared, so
// nothing is lost. Both forms load in the suite's programs.
std::string writeXmlPacket(const DataPacket& packet);

} // namespace tcerj

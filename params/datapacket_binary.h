// The binary form of the data packet (magic 96 19 E0 BD). The suite may deliver the
// court's tables this way; this system only reads it.
#pragma once

#include "params/datapacket.h"

#include <string_view>

namespace tcerj {

bool isBinaryPacket(std::string_view bytes);

// The current rows of the packet (the change log applied). Damaged, truncated or
// unsupported content (nested datasets, arrays, composite fields) raises
// PacketFormatError.
DataPacket readBinaryPacket(std::string_view bytes);

} // namespace tcerj

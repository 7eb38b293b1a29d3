// Adding a field read from a file: a field the table cannot take (no name, a repeated
// name) makes the packet damaged, not the caller wrong.
#pragma once

#include "common/error.h"
#include "params/datapacket.h"
#include "params/packet_format_error.h"

namespace tcerj {

inline void addLoadedField(DataPacket& packet, FieldDef field) {
    if (field.name.empty())
        throw PacketFormatError("há um campo sem nome");
    const auto name = field.name;
    try {
        packet.addField(std::move(field));
    } catch (const UserError&) {
        throw PacketFormatError("o campo \"" + name + "\" aparece duas vezes");
    }
}

} // namespace tcerj

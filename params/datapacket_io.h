// Loading and saving data-packet files. The form is told by the content, never by the
// name; every save is the XML form.
#pragma once

#include "params/datapacket.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tcerj {

// Binary when the bytes start with the binary magic, XML otherwise. A damaged packet is
// a UserError naming sourceName (the file name, for the message).
DataPacket loadDataPacket(std::string_view bytes, std::string_view sourceName);
// Files above kMaxDataPacketFileBytes are refused unread (a UserError naming the file).
inline constexpr std::uintmax_t kMaxDataPacketFileBytes = std::uintmax_t{128} * 1024 * 1024;
DataPacket loadDataPacketFile(const std::filesystem::path& path);

// The XML form (see writeXmlPacket), whatever the name's extension: this system never
// writes the binary form. Atomic: a failed save leaves the old file as it was.
void saveDataPacketFile(const DataPacket& packet, const std::filesystem::path& path);

} // namespace tcerj

// A minimal Windows executable carrying a version resource. The demo installation ships
// sibling programs built this way so the start-up version checks have something real to
// read, and the tests of the version reader build their samples with it.
#pragma once

#include "common/pe_version.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tcerj {

// The image layout, shared with the tests that damage images on purpose.
namespace pe_layout {

// A minimal PE image laid out like a linker would: headers in the first 0x200 bytes, a .text
// section, then .rsrc whose tree holds a named type, RT_ICON (empty) and RT_VERSION.
// The .rsrc section's RVA (0x2000) differs from its file offset (0x400), so RVA mapping is
// exercised. Offsets below are file offsets shared by the PE32 and PE32+ forms.
constexpr std::size_t kPeOffset = 0x40;
constexpr std::size_t kCoffAt = kPeOffset + 4;
constexpr std::size_t kOptionalAt = kCoffAt + 20;
constexpr std::size_t kRsrcFileAt = 0x400;
constexpr std::uint32_t kRsrcRva = 0x2000;
constexpr std::size_t kRsrcSize = 0x200;
constexpr std::size_t kRootAt = kRsrcFileAt;            // named 1 + ids 2
constexpr std::size_t kEmptyDirAt = kRsrcFileAt + 0x28; // shared by the named type and RT_ICON
constexpr std::size_t kNameDirAt = kRsrcFileAt + 0x38;  // RT_VERSION -> id 1
constexpr std::size_t kLangDirAt = kRsrcFileAt + 0x50;  // id 1 -> language 0x0416
constexpr std::size_t kDataEntryAt = kRsrcFileAt + 0x68;
constexpr std::size_t kTypeNameAt = kRsrcFileAt + 0x78;
constexpr std::size_t kVersionAt = kRsrcFileAt + 0x80;
constexpr std::size_t kVersionSize = 92; // header, key, padding, VS_FIXEDFILEINFO
constexpr std::size_t kImageSize = kRsrcFileAt + kRsrcSize;

inline void put16(std::vector<std::uint8_t>& img, std::size_t at, std::uint16_t v) {
    img.at(at) = static_cast<std::uint8_t>(v);
    img.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

inline void put32(std::vector<std::uint8_t>& img, std::size_t at, std::uint32_t v) {
    put16(img, at, static_cast<std::uint16_t>(v));
    put16(img, at + 2, static_cast<std::uint16_t>(v >> 16));
}

inline std::size_t optionalHeaderSize(bool pe32Plus) {
    return pe32Plus ? 240 : 224;
}
inline std::size_t dataDirectoriesAt(bool pe32Plus) {
    return kOptionalAt + (pe32Plus ? 112 : 96);
}
inline std::size_t resourceDirectoryAt(bool pe32Plus) {
    return dataDirectoriesAt(pe32Plus) + 2 * 8;
}
inline std::size_t sectionTableAt(bool pe32Plus) {
    return kOptionalAt + optionalHeaderSize(pe32Plus);
}

inline void putDirectory(std::vector<std::uint8_t>& img, std::size_t at, std::uint16_t named,
                         std::uint16_t ids) {
    put16(img, at + 12, named);
    put16(img, at + 14, ids);
}

inline void putEntry(std::vector<std::uint8_t>& img, std::size_t directoryAt, std::size_t index,
                     std::uint32_t name, std::uint32_t target) {
    put32(img, directoryAt + 16 + 8 * index, name);
    put32(img, directoryAt + 20 + 8 * index, target);
}

inline std::uint32_t subdirectory(std::size_t fileAt) {
    return 0x80000000u | static_cast<std::uint32_t>(fileAt - kRsrcFileAt);
}

} // namespace pe_layout

struct PeOptions {
    bool pe32Plus = false;
    FileVersion version{8, 2, 11, 6445};
    bool withVersionType = true;
};

std::vector<std::uint8_t> buildVersionedPe(const PeOptions& options);

} // namespace tcerj

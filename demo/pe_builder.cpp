/*
 * Builds a small PE executable in memory whose only meaningful resource is a version block, placed
 * at the fixed file offsets of pe_layout. buildVersionedPe zero-fills the image, so every header
 * field it leaves alone reads 0. It then writes the DOS pointer, the COFF and optional headers,
 * two section headers, the resource tree and, last, the version block through putVersionInfo.
 * Every write goes through img.at, so an offset past the 0x600-byte image throws instead of
 * writing.
 */
#include "demo/pe_builder.h"

#include <cstddef>

namespace tcerj {
namespace {

using namespace pe_layout;

// Writes one 40-byte section header. The name gets no padding of its own and relies on the
// zero-filled image. VirtualSize equals SizeOfRawData, so the section maps exactly its raw bytes.
void putSection(std::vector<std::uint8_t>& img, std::size_t at, const char* name, std::uint32_t rva,
                std::uint32_t fileAt, std::uint32_t size, std::uint32_t characteristics) {
    for (std::size_t i = 0; name[i] != '\0'; ++i)
        img.at(at + i) = static_cast<std::uint8_t>(name[i]);
    put32(img, at + 8, size); // VirtualSize
    put32(img, at + 12, rva);
    put32(img, at + 16, size); // SizeOfRawData
    put32(img, at + 20, fileAt);
    put32(img, at + 36, characteristics);
}

void putVersionInfo(std::vector<std::uint8_t>& img, const FileVersion& v) {
    // The 52-byte value is the fixed block, so 40 + 52 = 92 matches kVersionSize, which is written
    // as wLength.
    put16(img, kVersionAt, kVersionSize); // wLength
    put16(img, kVersionAt + 2, 52);       // wValueLength
    put16(img, kVersionAt + 4, 0);        // wType: binary
    // sizeof key counts the terminator, so 16 UTF-16 units fill offsets 6 to 38, and the two zero
    // bytes up to 40 align the fixed block that follows.
    const char key[] = "VS_VERSION_INFO";
    for (std::size_t i = 0; i < sizeof key; ++i)
        put16(img, kVersionAt + 6 + 2 * i, static_cast<std::uint8_t>(key[i]));
    const std::size_t fixed = kVersionAt + 40;
    put32(img, fixed, 0xFEEF04BD);
    put32(img, fixed + 4, 0x00010000); // dwStrucVersion
    // Each version is packed as two 16-bit halves per DWORD, so {8, 2, 11, 6445} gives 0x00080002
    // and 0x000B192D; the product version repeats the file version.
    put32(img, fixed + 8, static_cast<std::uint32_t>(v[0]) << 16 | v[1]);
    put32(img, fixed + 12, static_cast<std::uint32_t>(v[2]) << 16 | v[3]);
    put32(img, fixed + 16, static_cast<std::uint32_t>(v[0]) << 16 | v[1]); // product version
    put32(img, fixed + 20, static_cast<std::uint32_t>(v[2]) << 16 | v[3]);
    put32(img, fixed + 24, 0x3F); // dwFileFlagsMask
    put32(img, fixed + 32, 0x4);  // VOS__WINDOWS32
    put32(img, fixed + 36, 0x1);  // VFT_APP
}

} // namespace

std::vector<std::uint8_t> buildVersionedPe(const PeOptions& o) {
    std::vector<std::uint8_t> img(kImageSize, 0);
    img[0] = 'M';
    img[1] = 'Z';
    // Offset 0x3C holds the PE header's file offset; the last two signature bytes stay zero from
    // the fill.
    put32(img, 0x3C, kPeOffset);
    img[kPeOffset] = 'P';
    img[kPeOffset + 1] = 'E';

    put16(img, kCoffAt, o.pe32Plus ? 0x8664 : 0x014C); // Machine
    put16(img, kCoffAt + 2, 2);                        // NumberOfSections
    put16(img, kCoffAt + 16, static_cast<std::uint16_t>(optionalHeaderSize(o.pe32Plus)));
    put16(img, kCoffAt + 18, o.pe32Plus ? 0x0022 : 0x0102); // executable image

    const std::size_t opt = kOptionalAt;
    put16(img, opt, o.pe32Plus ? 0x20B : 0x10B);
    put32(img, opt + 4, 0x200);     // SizeOfCode
    put32(img, opt + 8, kRsrcSize); // SizeOfInitializedData
    put32(img, opt + 16, 0x1000);   // AddressOfEntryPoint
    put32(img, opt + 20, 0x1000);   // BaseOfCode
    // PE32+ has no BaseOfData and keeps a 64-bit ImageBase at +24, written as low 0x40000000 and
    // high 0x1. PE32 keeps BaseOfData at +24 and a 32-bit ImageBase at +28.
    if (o.pe32Plus) {
        put32(img, opt + 24, 0x40000000); // ImageBase, low half of 0x140000000
        put32(img, opt + 28, 0x1);
    } else {
        put32(img, opt + 24, kRsrcRva); // BaseOfData
        put32(img, opt + 28, 0x400000); // ImageBase
    }
    put32(img, opt + 32, 0x1000);                      // SectionAlignment
    put32(img, opt + 36, 0x200);                       // FileAlignment
    put16(img, opt + 40, 6);                           // MajorOperatingSystemVersion
    put16(img, opt + 48, 6);                           // MajorSubsystemVersion
    put32(img, opt + 56, 0x3000);                      // SizeOfImage
    put32(img, opt + 60, 0x200);                       // SizeOfHeaders
    put16(img, opt + 68, 2);                           // IMAGE_SUBSYSTEM_WINDOWS_GUI
    put32(img, dataDirectoriesAt(o.pe32Plus) - 4, 16); // NumberOfRvaAndSizes
    put32(img, resourceDirectoryAt(o.pe32Plus), kRsrcRva);
    put32(img, resourceDirectoryAt(o.pe32Plus) + 4, static_cast<std::uint32_t>(kRsrcSize));

    // The section table follows the optional header, at 0x58 + 224 = 0x138 or 0x58 + 240 = 0x148,
    // so both 40-byte headers end before 0x200.
    const std::size_t sections = sectionTableAt(o.pe32Plus);
    putSection(img, sections, ".text", 0x1000, 0x200, 0x200, 0x60000020);
    putSection(img, sections + 40, ".rsrc", kRsrcRva, kRsrcFileAt, kRsrcSize, 0x40000040);
    img[0x200] = 0xC3; // ret

    // Tree offsets are relative to the section start, hence fileAt - kRsrcFileAt. The named entry
    // comes before the ID entries, which go in ascending order (3 before 16). Without
    // withVersionType the root lists two entries, and the name and language directories are still
    // written but cannot be reached.
    putDirectory(img, kRootAt, 1, o.withVersionType ? 2 : 1);
    putEntry(img, kRootAt, 0, 0x80000000u | static_cast<std::uint32_t>(kTypeNameAt - kRsrcFileAt),
             subdirectory(kEmptyDirAt));
    putEntry(img, kRootAt, 1, 3, subdirectory(kEmptyDirAt)); // RT_ICON
    if (o.withVersionType)
        putEntry(img, kRootAt, 2, 16, subdirectory(kNameDirAt)); // RT_VERSION
    putDirectory(img, kEmptyDirAt, 0, 0);
    putDirectory(img, kNameDirAt, 0, 1);
    putEntry(img, kNameDirAt, 0, 1, subdirectory(kLangDirAt));
    putDirectory(img, kLangDirAt, 0, 1);
    putEntry(img, kLangDirAt, 0, 0x0416, static_cast<std::uint32_t>(kDataEntryAt - kRsrcFileAt));
    // OffsetToData is an RVA, not a file offset: 0x2000 + (0x480 - 0x400) = 0x2080.
    put32(img, kDataEntryAt, kRsrcRva + static_cast<std::uint32_t>(kVersionAt - kRsrcFileAt));
    put32(img, kDataEntryAt + 4, kVersionSize);
    put32(img, kDataEntryAt + 8, 1252);
    put16(img, kTypeNameAt, 1);
    put16(img, kTypeNameAt + 2, 'X');
    putVersionInfo(img, o.version);
    return img;
}

} // namespace tcerj

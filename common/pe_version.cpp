/*
 * Reads the fixed file version from a Windows PE image, taken either from a file or from a buffer
 * in memory, through ByteSource so both share one parser. locateResources reads the headers and
 * section table, and mapRva turns an RVA into a bounded file region. findVersionDataEntry walks
 * the resource tree to the version's data entry, and readFixedVersion checks VS_VERSIONINFO and
 * takes the four version numbers. Each read states its size and fails rather than run past the
 * file or region, so a malformed image yields nullopt.
 */
#include "common/pe_version.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace tcerj {
namespace {

// Executables can be large; the reader only ever asks for a few small pieces, so a file is
// read piecewise and a buffer is read in place.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills `out` with the bytes at `offset`; false unless every byte is there.
    virtual bool read(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
};

class BufferSource final : public ByteSource {
public:
    explicit BufferSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool read(std::uint64_t offset, std::span<std::uint8_t> out) override {
        // Size is compared first so the subtraction cannot wrap: with 100 bytes, a 16-byte read at
        // offset 90 fails since 90 > 84.
        if (out.size() > bytes_.size() || offset > bytes_.size() - out.size())
            return false;
        std::memcpy(out.data(), bytes_.data() + offset, out.size());
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

class FileSource final : public ByteSource {
public:
    FileSource(std::ifstream& in, std::uint64_t size) : in_(in), size_(size) {}

    bool read(std::uint64_t offset, std::span<std::uint8_t> out) override {
        if (out.size() > size_ || offset > size_ - out.size())
            return false;
        // clear() comes first because an earlier read that hit the end leaves the stream failed,
        // and seekg would then do nothing.
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
        return in_ && static_cast<std::size_t>(in_.gcount()) == out.size();
    }

private:
    std::ifstream& in_;
    std::uint64_t size_;
};

template <std::size_t N> using Bytes = std::array<std::uint8_t, N>;

template <std::size_t N> std::uint16_t le16(const Bytes<N>& b, std::size_t at) {
    static_assert(N >= 2);
    // Bytes are combined little-endian whatever the host order; at() throws if an offset reaches
    // past N.
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}

template <std::size_t N> std::uint32_t le32(const Bytes<N>& b, std::size_t at) {
    return static_cast<std::uint32_t>(le16(b, at)) |
           (static_cast<std::uint32_t>(le16(b, at + 2)) << 16);
}

template <std::size_t N> std::optional<Bytes<N>> readAt(ByteSource& source, std::uint64_t offset) {
    Bytes<N> b{};
    if (!source.read(offset, b))
        return std::nullopt;
    return b;
}

constexpr std::uint32_t kPeSignature = 0x00004550; // "PE\0\0"
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::size_t kCoffHeaderSize = 20;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::uint32_t kRtVersion = 16;
constexpr std::uint32_t kHighBit = 0x80000000;
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;

// VS_VERSIONINFO: three WORDs, the key L"VS_VERSION_INFO" with its terminator (32 bytes),
// two bytes of padding to the next DWORD, then VS_FIXEDFILEINFO (13 DWORDs).
constexpr std::size_t kKeyOffset = 6;
constexpr std::size_t kFixedInfoOffset = 40;
constexpr std::size_t kFixedInfoSize = 52;
constexpr std::size_t kVersionHeadSize = kFixedInfoOffset + kFixedInfoSize;
constexpr char kVersionKey[] = "VS_VERSION_INFO";

struct Section {
    std::uint32_t virtualAddress;
    std::uint32_t extent; // bytes both mapped in memory and present in the file
    std::uint32_t rawOffset;
};

// File bytes behind an RVA, up to the end of its section's raw data.
struct Region {
    std::uint64_t offset;
    std::uint64_t length;
};

struct ResourceLocation {
    std::uint32_t resourceRva;
    std::vector<Section> sections;
};

std::optional<ResourceLocation> locateResources(ByteSource& source) {
    const auto dos = readAt<64>(source, 0);
    if (!dos || (*dos)[0] != 'M' || (*dos)[1] != 'Z')
        return std::nullopt;
    // Offset 0x3C of the DOS header holds the file offset of the PE signature.
    const std::uint64_t peOffset = le32(*dos, 0x3C);

    const auto pe = readAt<4 + kCoffHeaderSize>(source, peOffset);
    if (!pe || le32(*pe, 0) != kPeSignature)
        return std::nullopt;
    // In the COFF header after the 4-byte signature, offset 2 holds the section count and offset
    // 16 the optional header's size.
    const std::uint16_t sectionCount = le16(*pe, 4 + 2);
    const std::uint16_t optionalSize = le16(*pe, 4 + 16);
    const std::uint64_t optionalOffset = peOffset + 4 + kCoffHeaderSize;

    const auto magicBytes = readAt<2>(source, optionalOffset);
    if (!magicBytes)
        return std::nullopt;
    std::size_t countField = 0; // NumberOfRvaAndSizes
    const std::uint16_t magic = le16(*magicBytes, 0);
    // NumberOfRvaAndSizes sits at offset 92 in a PE32 optional header and at 108 in PE32+, whose
    // image base field is wider.
    if (magic == kPe32Magic)
        countField = 92;
    else if (magic == kPe32PlusMagic)
        countField = 108;
    else
        return std::nullopt;
    // Data directories of 8 bytes each follow the count; the resource directory is the third,
    // index 2, so it begins 4 + 16 bytes after the count.
    const std::size_t resourceEntry = countField + 4 + kResourceDirectoryIndex * 8;
    if (optionalSize < resourceEntry + 8)
        return std::nullopt;
    const auto count = readAt<4>(source, optionalOffset + countField);
    const auto directory = readAt<8>(source, optionalOffset + resourceEntry);
    // The resource directory must lie inside the declared optional header size and inside the
    // declared directory count, and must have a nonzero address and size.
    if (!count || !directory || le32(*count, 0) <= kResourceDirectoryIndex)
        return std::nullopt;
    ResourceLocation location{le32(*directory, 0), {}};
    if (location.resourceRva == 0 || le32(*directory, 4) == 0)
        return std::nullopt;

    const std::uint64_t sectionTable = optionalOffset + optionalSize;
    for (std::uint32_t i = 0; i < sectionCount; ++i) {
        const auto header =
            readAt<kSectionHeaderSize>(source, sectionTable + i * kSectionHeaderSize);
        if (!header)
            return std::nullopt;
        // Section header fields: virtual size at 8, virtual address at 12, raw size at 16, raw
        // offset at 20. A zero virtual size falls back to the raw size; otherwise the smaller of
        // the two bounds what mapRva may reach, so bytes beyond the raw data are never read as
        // section content.
        const std::uint32_t virtualSize = le32(*header, 8);
        const std::uint32_t rawSize = le32(*header, 16);
        location.sections.push_back({le32(*header, 12),
                                     virtualSize == 0 ? rawSize : std::min(virtualSize, rawSize),
                                     le32(*header, 20)});
    }
    return location;
}

std::optional<Region> mapRva(const std::vector<Section>& sections, std::uint32_t rva) {
    for (const Section& s : sections) {
        // Written as a difference so an RVA near the top of the range cannot overflow. The region
        // runs from the RVA to the end of the extent: virtual address 0x2000, extent 0x400 and RVA
        // 0x2100 give raw offset + 0x100 and length 0x300.
        if (rva >= s.virtualAddress && rva - s.virtualAddress < s.extent) {
            const std::uint32_t delta = rva - s.virtualAddress;
            return Region{std::uint64_t{s.rawOffset} + delta, std::uint64_t{s.extent} - delta};
        }
    }
    return std::nullopt;
}

// Reads inside one region only, so a resource offset cannot wander out of its section.
template <std::size_t N>
std::optional<Bytes<N>> readIn(ByteSource& source, const Region& region, std::uint64_t at) {
    // N is compared first so region.length - N cannot wrap.
    if (N > region.length || at > region.length - N)
        return std::nullopt;
    return readAt<N>(source, region.offset + at);
}

struct DirectoryEntry {
    std::uint32_t name;
    std::uint32_t target;
};

std::optional<std::uint32_t> entryCount(ByteSource& source, const Region& tree,
                                        std::uint32_t directory) {
    const auto head = readIn<16>(source, tree, directory);
    if (!head)
        return std::nullopt;
    // A directory header is 16 bytes; its last two words count named and id entries, and the
    // entries follow it at 8 bytes apiece.
    return std::uint32_t{le16(*head, 12)} + le16(*head, 14); // named + id entries
}

std::optional<DirectoryEntry> entryAt(ByteSource& source, const Region& tree,
                                      std::uint32_t directory, std::uint32_t index) {
    // index * 8ull widens before multiplying, so a large index cannot wrap the offset.
    const auto entry = readIn<8>(source, tree, std::uint64_t{directory} + 16 + index * 8ull);
    if (!entry)
        return std::nullopt;
    return DirectoryEntry{le32(*entry, 0), le32(*entry, 4)};
}

// The tree is always type -> name -> language, so the walk is exactly three levels deep
// and each level reads a bounded number of entries: a cyclic tree cannot loop.
std::optional<std::uint32_t> findVersionDataEntry(ByteSource& source, const Region& tree) {
    const auto types = entryCount(source, tree, 0);
    if (!types)
        return std::nullopt;
    std::optional<DirectoryEntry> type;
    for (std::uint32_t i = 0; i < *types && !type; ++i) {
        const auto entry = entryAt(source, tree, 0, i);
        if (!entry)
            return std::nullopt;
        // Type 16 is the version resource; a named entry has its high bit set and so never equals
        // it.
        if (entry->name == kRtVersion)
            type = entry;
    }
    // A set high bit marks a subdirectory, whose offset from the start of the tree is the low 31
    // bits; the type and name levels must both be directories.
    if (!type || !(type->target & kHighBit))
        return std::nullopt;

    const std::uint32_t names = type->target & ~kHighBit;
    const auto nameCount = entryCount(source, tree, names);
    if (!nameCount || *nameCount == 0)
        return std::nullopt;
    // Only the first name and the first language are used.
    const auto name = entryAt(source, tree, names, 0);
    if (!name || !(name->target & kHighBit))
        return std::nullopt;

    const std::uint32_t languages = name->target & ~kHighBit;
    const auto languageCount = entryCount(source, tree, languages);
    if (!languageCount || *languageCount == 0)
        return std::nullopt;
    const auto language = entryAt(source, tree, languages, 0);
    // The language level must point to a data entry, not to a further directory.
    if (!language || (language->target & kHighBit))
        return std::nullopt;
    return language->target;
}

std::optional<FileVersion> readFixedVersion(ByteSource& source, const Region& data,
                                            std::uint32_t dataSize) {
    const auto head = readIn<kVersionHeadSize>(source, data, 0);
    if (!head)
        return std::nullopt;
    const std::uint16_t length = le16(*head, 0);
    const std::uint16_t valueLength = le16(*head, 2);
    // length is the size of the whole structure and must cover the header read here while fitting
    // within the data entry's size; valueLength must cover VS_FIXEDFILEINFO.
    if (length < kVersionHeadSize || length > dataSize || valueLength < kFixedInfoSize)
        return std::nullopt;
    // Each key character is stored as a 16-bit little-endian code unit and compared here with the
    // ASCII key.
    for (std::size_t i = 0; i < sizeof kVersionKey; ++i) // includes the terminator
        if (le16(*head, kKeyOffset + 2 * i) != static_cast<unsigned char>(kVersionKey[i]))
            return std::nullopt;
    if (le32(*head, kFixedInfoOffset) != kFixedInfoSignature)
        return std::nullopt;
    // FileVersionMS and FileVersionLS each hold two 16-bit parts, high word first: 0x00010002 and
    // 0x0003000F give 1, 2, 3, 15.
    const std::uint32_t ms = le32(*head, kFixedInfoOffset + 8);
    const std::uint32_t ls = le32(*head, kFixedInfoOffset + 12);
    return FileVersion{static_cast<std::uint16_t>(ms >> 16), static_cast<std::uint16_t>(ms),
                       static_cast<std::uint16_t>(ls >> 16), static_cast<std::uint16_t>(ls)};
}

std::optional<FileVersion> readFileVersion(ByteSource& source) {
    const auto location = locateResources(source);
    if (!location)
        return std::nullopt;
    const auto tree = mapRva(location->sections, location->resourceRva);
    if (!tree)
        return std::nullopt;
    const auto dataEntryOffset = findVersionDataEntry(source, *tree);
    if (!dataEntryOffset)
        return std::nullopt;
    // The data entry holds the data's RVA at offset 0 and its size at offset 4; the RVA is mapped
    // again because the data may lie in another section.
    const auto dataEntry = readIn<16>(source, *tree, *dataEntryOffset);
    if (!dataEntry)
        return std::nullopt;
    const auto data = mapRva(location->sections, le32(*dataEntry, 0));
    if (!data)
        return std::nullopt;
    return readFixedVersion(source, *data, le32(*dataEntry, 4));
}

} // namespace

std::optional<FileVersion> readFileVersionFromBytes(std::span<const std::uint8_t> image) {
    BufferSource source(image);
    return readFileVersion(source);
}

std::optional<FileVersion> readFileVersion(const std::filesystem::path& file) {
    std::error_code error;
    // The size is taken up front so FileSource can refuse reads past it without seeking.
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    FileSource source(in, size);
    return readFileVersion(source);
}

std::string versionDigits(const FileVersion& version) {
    std::string digits;
    for (std::uint16_t part : version)
        digits += std::to_string(part);
    return digits;
}

std::string fileVersionDigits(const std::filesystem::path& file) {
    const auto version = readFileVersion(file);
    // A file that cannot be read, or has no version, gives "0".
    return version ? versionDigits(*version) : "0";
}

} // namespace tcerj

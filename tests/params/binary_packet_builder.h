// Builds binary data packets byte by byte for the reader's tests, so each case shows the
// exact bytes it feeds.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tcerj::test {

// Emits the low size bytes of v, least significant first: le(0x1234, 2) gives 0x34 then 0x12. Any
// higher bytes are dropped, and size 0 gives an empty string.
inline std::string le(std::uint64_t v, int size) {
    std::string out;
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}
inline std::string u8(unsigned v) {
    return le(v, 1);
}
inline std::string u16(unsigned v) {
    return le(v, 2);
}
inline std::string u32(std::uint32_t v) {
    return le(v, 4);
}
// Copies the double's bit pattern into a 64-bit integer so that le can write it as eight
// little-endian bytes. The static_assert keeps the copy from reading or writing past either
// object.
inline std::string f64(double d) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof d);
    std::memcpy(&bits, &d, sizeof d);
    return le(bits, 8);
}

// A property: name, size, type word, then the value bytes as given.
inline std::string property(const std::string& name, unsigned size, unsigned type,
                            const std::string& value) {
    // Only the low byte of the name length is written, since u8 keeps one byte.
    return u8(static_cast<unsigned>(name.size())) + name + u16(size) + u16(type) + value;
}
inline std::string widthProp(unsigned w) {
    return property("WIDTH", 2, 0x02, u16(w));
}
inline std::string decimalsProp(unsigned d) {
    return property("DECIMALS", 2, 0x02, u16(d));
}
inline std::string subtypeProp(const std::string& s) {
    // The value is a 16-bit length that counts the added NUL, followed by the string and that NUL:
    // "Text" gives length 5 and five bytes.
    const std::string z = s + std::string(1, '\0');
    return property("SUBTYPE", 2, 0x49, u16(static_cast<unsigned>(z.size())) + z);
}
inline std::string changeLogProp(const std::vector<std::uint32_t>& triples) {
    // The value is the u32 count of entries followed by each entry as a u32: {1, 0, 4} gives 3, 1,
    // 0, 4, sixteen bytes in all.
    std::string v = u32(static_cast<std::uint32_t>(triples.size()));
    for (auto t : triples)
        v += u32(t);
    return property("CHANGE_LOG", 4, 0x82, v);
}

// One field descriptor as build writes it; props hold property strings that are already encoded
// and are copied as they are.
struct BinaryField {
    std::string name;
    unsigned size;
    unsigned type;
    unsigned attrs = 0;
    std::vector<std::string> props;
};

// Field types as the layer stores them.
inline BinaryField zstring(const std::string& name, unsigned width) {
    return {name, 1, 0x49, 0, {widthProp(width)}};
}
inline BinaryField int32Field(const std::string& name) {
    return {name, 4, 0x01, 0, {}};
}
inline BinaryField bcdField(const std::string& name, unsigned precision, unsigned decimals) {
    // Two header bytes plus two digits per byte, rounded up: precision 15 gives 2 + 8 = 10 bytes,
    // precision 6 gives 5.
    return {name, 2 + (precision + 1) / 2, 0x05, 0, {decimalsProp(decimals), widthProp(precision)}};
}
inline BinaryField memo(const std::string& name) {
    return {name, 4, 0x4B, 0, {subtypeProp("Text")}};
}

// status is written as the record's first byte.
struct BinaryRecord {
    unsigned status = 0;
    std::vector<unsigned> flags; // per field: 0 value, 1 null, 2 unchanged
    std::string values;          // the bytes of the present values, in field order
};

class BinaryPacketBuilder {
public:
    std::vector<BinaryField> fields;
    std::vector<std::string> datasetProps;
    std::vector<BinaryRecord> records;

    // Writes a 24-byte header, then each field with its properties, the dataset properties, and
    // then each record as its status byte, its flag bytes and its value bytes.
    std::string build() const {
        std::string meta;
        for (const auto& f : fields) {
            meta += u8(static_cast<unsigned>(f.name.size())) + f.name + u16(f.size) + u16(f.type) +
                    u16(f.attrs) + u16(static_cast<unsigned>(f.props.size()));
            for (const auto& p : f.props)
                meta += p;
        }
        meta += u16(static_cast<unsigned>(datasetProps.size()));
        for (const auto& p : datasetProps)
            meta += p;
        // The header is 4 + 4 + 4 + 2 + 4 + 4 + 2 = 24 bytes, so the size written in the last
        // header word covers the header as well as the metadata.
        const auto metaSize = 24 + meta.size();
        std::string out = "\x96\x19\xE0\xBD" + u32(1) + u32(24) +
                          u16(static_cast<unsigned>(fields.size())) +
                          u32(static_cast<std::uint32_t>(records.size())) + u32(3) +
                          u16(static_cast<unsigned>(metaSize));
        out += meta;
        for (const auto& r : records) {
            out += u8(r.status);
            // Two flag bits per field, four fields per byte, rounded up: six fields take two
            // bytes. For flags {0,1,1,0,1,1}, byte 0 is 0x14 and byte 1 is 0x05.
            std::string flags((fields.size() + 3) / 4, '\0');
            for (std::size_t i = 0; i < r.flags.size(); ++i)
                flags[i / 4] = static_cast<char>(flags[i / 4] | (r.flags[i] << ((i % 4) * 2)));
            out += flags + r.values;
        }
        return out;
    }
};

// Value bytes.
inline std::string str1(const std::string& s) {
    // One-byte length prefix; 123 uses a four-byte one.
    return u8(static_cast<unsigned>(s.size())) + s;
}
inline std::string blob(const std::string& s) {
    return u32(static_cast<std::uint32_t>(s.size())) + s;
}

} // namespace tcerj::test

/*
 * Parses the binary data-packet form into a DataPacket. readBinaryPacket checks the magic, the
 * version and the header length, then reads one descriptor per field (name, size, type word,
 * attribute bits, properties). fieldFromDescriptor turns each descriptor into a StoredField, whose
 * FieldDef is registered with addLoadedField. Dataset properties follow: CHANGE_LOG is kept aside,
 * and other properties that give text become PARAMS. Each record then holds a status byte and two
 * flag bits per field; the flags decide whether readValue decodes a cell, reading it with the
 * StoredField at the same position. The records and the change log go through currentRows before
 * the rows are appended to the packet.
 */
#include "params/datapacket_binary.h"

#include "common/cp1252.h"
#include "common/utf8.h"
#include "params/byte_reader.h"
#include "params/change_log.h"
#include "params/loaded_field.h"
#include "params/xml_names.h"

#include <cmath>
#include <cstring>

namespace tcerj {
namespace {

constexpr std::string_view kMagic = "\x96\x19\xE0\xBD";
// The header's own length field must equal this: 4 magic + 4 version + 4 length + 2 field count +
// 4 record count + 4 unused + 2 metadata size = 24.
constexpr std::uint32_t kHeaderSize = 24;

// Type word: base type in the low 6 bits, then modifiers.
enum BaseType : unsigned {
    kInt = 1,
    kUInt = 2,
    kBool = 3,
    kFloat = 4,
    kBcd = 5,
    kDate = 6,
    kTime = 7,
    kTimestamp = 8,
    kZString = 9,
    kUnicode = 10,
    kBytes = 11,
    kAdt = 12,
    kArray = 13,
    kEmbedded = 14,
    kRef = 15,
    kFmtBcd = 18,
};
// A varying type is preceded by a length whose width is the descriptor's size. An array type
// carries a count of size-byte entries. Composite types are rejected for fields.
constexpr unsigned kBaseMask = 0x3F;
constexpr unsigned kVarying = 0x40;
constexpr unsigned kArrayFlag = 0x80;
constexpr unsigned kComposite = 0x100;

// Field attribute bits.
constexpr unsigned kAttrReadOnly = 0x02;
// Only fieldFromDescriptor reads these bits. FixedChar takes effect only on ZString fields that
// have no SUBTYPE property.
constexpr unsigned kAttrRequired = 0x04;
constexpr unsigned kAttrFixedChar = 0x20;

// Day number of 30/12/1899 when 01/01/0001 is day 1.
constexpr std::int64_t kDayOfZeroDate = 693594;
// Upper bound for both plain dates and timestamps. Day numbers run from 1 up to this value.
constexpr std::int64_t kLastDay = 3652059; // 31/12/9999
// Timestamps are doubles counting milliseconds on the same day numbering as dates.
constexpr double kMsPerDay = 86400000.0;

// Widest decimal that the XML form reads back (Decimal::parse).
constexpr int kMaxDecimalDigits = 37;

// One name, size, type and value entry from a descriptor. For arrays, value holds count entries of
// size bytes each. For varying properties, size is the width of the length prefix and not the
// width of the value.
struct Property {
    std::string name;
    std::uint16_t size = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0; // arrays
    std::string_view value;
};

// How a Blob field's bytes become a cell: kept raw, decoded as CP1252 up to the first NUL, or
// decoded as UTF-16LE.
enum class BlobText { None, Ansi, Utf16 };

// The FieldDef given to the packet, plus what readValue needs to decode each cell. size is the
// value's width for fixed fields and the length-prefix width for varying ones.
struct StoredField {
    FieldDef def;
    unsigned base = 0;
    bool varying = false;
    std::size_t size = 0;
    BlobText blobText = BlobText::None;
};

std::string ansiText(std::string_view bytes) {
    // The layer's strings end at the first NUL; an empty one is stored as a lone NUL.
    const auto nul = bytes.find('\0');
    // When there is no NUL, find returns npos and substr keeps the whole view.
    return cp1252::toUtf8(bytes.substr(0, nul));
}

// Decodes little-endian UTF-16 into UTF-8 and stops at the first zero unit. An odd trailing byte
// is dropped by the i + 1 < size test.
std::string utf16Text(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t unit = static_cast<unsigned char>(bytes[i]) |
                        static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (unit == 0)
            break;
        // A high surrogate is paired only when two more bytes exist and they hold a low surrogate.
        // For example, D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and i skips
        // the consumed pair.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = static_cast<unsigned char>(bytes[i + 2]) |
                                 static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 3]))
                                     << 8;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // Any unit still in the surrogate range after pairing (an unmatched high or a stray low)
        // becomes U+FFFD.
        if (unit >= 0xD800 && unit <= 0xDFFF)
            unit = 0xFFFD; // a lone surrogate
        utf8::append(out, unit);
    }
    return out;
}

// Reads the low size bytes as two's complement by flipping the sign bit and subtracting it. For
// size 1, v 0xFF gives 0x7F − 0x80 = −1, and v 0x7F gives 0xFF − 0x80 = 127. Eight bytes are
// already full width.
std::int64_t signExtend(std::uint64_t v, std::size_t size) {
    if (size >= 8)
        return static_cast<std::int64_t>(v);
    const std::uint64_t sign = std::uint64_t{1} << (size * 8 - 1);
    return static_cast<std::int64_t>(v ^ sign) - static_cast<std::int64_t>(sign);
}

// Builds the value from the last byte down, so byte 0 ends up lowest. With more than eight bytes,
// only the first eight would survive the shifts.
std::uint64_t littleEndian(std::string_view bytes) {
    std::uint64_t v = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        v = (v << 8) | static_cast<unsigned char>(bytes[i]);
    return v;
}

// Four bytes are read as an IEEE float and widened to double; any other size is read as an
// eight-byte double. Float fields are limited to 4 or 8 bytes, and timestamps to 8.
double doubleOf(std::string_view bytes) {
    if (bytes.size() == 4) {
        const auto bits = static_cast<std::uint32_t>(littleEndian(bytes));
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    const std::uint64_t bits = littleEndian(bytes);
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Layout: a length byte and a CP1252 name, then a u16 size and a u16 type, then a value whose form
// depends on the array and varying bits.
Property readProperty(ByteReader& in) {
    Property p;
    p.name = cp1252::toUtf8(in.bytes(in.u8()));
    p.size = in.u16();
    p.type = in.u16();
    if (p.type & kArrayFlag) {
        p.count = in.u32();
        // The product is computed in 64 bits so count × size cannot wrap. It is passed to need,
        // capped at SIZE_MAX, before the bytes are taken.
        const std::uint64_t total = std::uint64_t{p.count} * p.size;
        in.need(static_cast<std::size_t>(std::min<std::uint64_t>(total, SIZE_MAX)));
        p.value = in.bytes(static_cast<std::size_t>(total));
    } else if (p.type & kVarying) {
        // For a varying property, size is the width of the length prefix, so only 1, 2 or 4 is
        // accepted. unsignedOf reads that many bytes as the length.
        if (p.size != 1 && p.size != 2 && p.size != 4)
            throw PacketFormatError("a propriedade \"" + p.name + "\" tem um tamanho inválido");
        p.value = in.bytes(static_cast<std::size_t>(in.unsignedOf(p.size)));
    } else {
        p.value = in.bytes(p.size);
    }
    return p;
}

// Only plain (not array, not varying) Int or UInt properties of 1 to 8 bytes give a number;
// anything else gives none.
std::optional<std::int64_t> propertyInteger(const Property& p) {
    const unsigned base = p.type & kBaseMask;
    if ((p.type & (kArrayFlag | kVarying)) || (base != kInt && base != kUInt) || p.size == 0 ||
        p.size > 8)
        return std::nullopt;
    const auto v = littleEndian(p.value);
    return base == kInt ? signExtend(v, p.size) : static_cast<std::int64_t>(v);
}

// Dataset properties become the XML form's PARAMS attributes; arrays as space-separated
// numbers, as CHANGE_LOG is written there.
std::optional<std::string> propertyText(const Property& p) {
    // An array is cut into count slices of size bytes at offset i × size. For example, count 3 and
    // size 4 read 12 bytes, which become text such as "1 2 3". Float, date and Unicode properties
    // give none, and the caller drops them.
    const unsigned base = p.type & kBaseMask;
    if (p.type & kArrayFlag) {
        if ((base != kInt && base != kUInt) || p.size == 0 || p.size > 8)
            return std::nullopt;
        std::string text;
        for (std::uint32_t i = 0; i < p.count; ++i) {
            const auto v = littleEndian(p.value.substr(std::size_t{i} * p.size, p.size));
            if (i > 0)
                text += ' ';
            text += base == kInt ? std::to_string(signExtend(v, p.size)) : std::to_string(v);
        }
        return text;
    }
    if (base == kZString)
        return ansiText(p.value);
    if (base == kBool && !(p.type & kVarying))
        return std::string(littleEndian(p.value.substr(0, 8)) ? "TRUE" : "FALSE");
    if (const auto v = propertyInteger(p))
        return std::to_string(*v);
    return std::nullopt;
}

// CHANGE_LOG must be an array of 4-byte entries. readProperty has already taken count × 4 bytes,
// so each slice exists, and the whole list goes to currentRows.
std::vector<std::uint32_t> changeLogOf(const Property& p) {
    if (!(p.type & kArrayFlag) || p.size != 4)
        throw PacketFormatError("a lista de alterações (CHANGE_LOG) tem um formato inválido");
    std::vector<std::uint32_t> out;
    out.reserve(p.count);
    for (std::uint32_t i = 0; i < p.count; ++i)
        out.push_back(
            static_cast<std::uint32_t>(littleEndian(p.value.substr(std::size_t{i} * 4, 4))));
    return out;
}

[[noreturn]] void badField(const std::string& name, const std::string& what) {
    throw PacketFormatError("o campo \"" + name + "\" " + what);
}

// Rejects nested, array and composite types. It then applies the WIDTH, DECIMALS and SUBTYPE
// properties, maps the attribute bits, checks the size against the base type and picks the
// FieldType. Other property names are ignored, and a repeated property is overwritten by the later
// one.
StoredField fieldFromDescriptor(const std::string& name, std::uint16_t size, std::uint16_t type,
                                std::uint16_t attrs, const std::vector<Property>& props) {
    StoredField f;
    f.def.name = name;
    f.base = type & kBaseMask;
    f.varying = (type & kVarying) != 0;
    f.size = size;
    if ((type & (kArrayFlag | kComposite)) || f.base == kAdt || f.base == kArray ||
        f.base == kEmbedded || f.base == kRef)
        badField(name, "é de um tipo não suportado (tabela aninhada, vetor ou campo composto)");

    for (const auto& p : props) {
        if (p.name == "WIDTH" || p.name == "DECIMALS") {
            const auto v = propertyInteger(p);
            // The 0 to 1,000,000 bound keeps the cast to int within range, and it rejects negative
            // or non-integer properties.
            if (!v || *v < 0 || *v > 1'000'000)
                badField(name, "tem a propriedade " + p.name + " inválida");
            (p.name == "WIDTH" ? f.def.width : f.def.decimals) = static_cast<int>(*v);
        } else if (p.name == "SUBTYPE") {
            f.def.subtype = ansiText(p.value);
        }
    }
    f.def.readonly = (attrs & kAttrReadOnly) != 0;
    f.def.required = (attrs & kAttrRequired) != 0;
    if ((attrs & kAttrFixedChar) && f.def.subtype.empty() && f.base == kZString)
        f.def.subtype = "FixedChar";

    // Throws unless the field's size is one of the listed values.
    auto needSize = [&](std::initializer_list<std::size_t> allowed) {
        for (const auto s : allowed)
            if (f.size == s)
                return;
        badField(name, "tem um tamanho inválido (" + std::to_string(f.size) + ")");
    };
    auto noVarying = [&] {
        if (f.varying)
            badField(name, "tem um tipo inválido");
    };
    switch (f.base) {
    case kInt:
        noVarying();
        // Int allows 8 bytes but UInt stops at 4, so every unsigned value read later fits the
        // int64 that readValue returns.
        needSize({1, 2, 4, 8});
        f.def.type = f.size == 1   ? FieldType::Int8
                     : f.size == 2 ? FieldType::Int16
                     : f.size == 4 ? FieldType::Int32
                                   : FieldType::Int64;
        break;
    case kUInt:
        noVarying();
        needSize({1, 2, 4});
        f.def.type = f.size == 1   ? FieldType::UInt8
                     : f.size == 2 ? FieldType::UInt16
                                   : FieldType::UInt32;
        break;
    case kBool:
        noVarying();
        needSize({1, 2, 4});
        f.def.type = FieldType::Boolean;
        break;
    case kFloat:
        noVarying();
        needSize({4, 8});
        f.def.type = FieldType::Float;
        break;
    case kBcd:
    case kFmtBcd:
        noVarying();
        // bcdValue reads two header bytes (precision, then sign and places), so at least 2 bytes
        // are needed. Up to 32 further bytes hold 64 digit nibbles.
        if (f.size < 2 || f.size > 34)
            badField(name, "tem um tamanho inválido (" + std::to_string(f.size) + ")");
        f.def.type = f.base == kBcd ? FieldType::Fixed : FieldType::FixedFmt;
        break;
    case kDate:
    case kTime:
        noVarying();
        needSize({4});
        f.def.type = f.base == kDate ? FieldType::Date : FieldType::Time;
        break;
    case kTimestamp:
        noVarying();
        needSize({8});
        f.def.type = FieldType::DateTime;
        break;
    case kZString:
    case kUnicode:
    case kBytes:
        // Only a varying field's size is a prefix width; a fixed field's size is the value width
        // and is not restricted here.
        if (f.varying)
            needSize({1, 2, 4});
        if (f.base == kZString) {
            f.def.type = FieldType::String;
        } else if (f.base == kUnicode) {
            f.def.type = FieldType::WideString;
            // For example, WIDTH 40 on a Unicode field becomes 20 characters.
            f.def.width /= 2; // stored in bytes
        } else {
            f.def.type = FieldType::Blob;
            // A fixed-size blob without WIDTH takes its byte size as its width.
            if (!f.varying && f.def.width == 0)
                f.def.width = static_cast<int>(f.size);
            // When the FieldDef counts as text, subtype WideText decodes as UTF-16 and any other
            // subtype as CP1252.
            if (f.def.isText())
                f.blobText = f.def.subtype == "WideText" ? BlobText::Utf16 : BlobText::Ansi;
        }
        break;
    default:
        badField(name, "tem um tipo desconhecido (código " + std::to_string(f.base) + ")");
    }
    return f;
}

// bytes[0] is the digit count and bytes[1] holds the sign bit 0x80 and the decimal places in its
// low 6 bits. Digits are packed two per byte, high nibble first. For example, 04 02 12 34 gives
// units 1234 at scale 2, which is 12.34. At most the stored nibbles are read, even when precision
// claims more.
Decimal bcdValue(std::string_view bytes, const std::string& name) {
    const unsigned precision = static_cast<unsigned char>(bytes[0]);
    const unsigned signPlaces = static_cast<unsigned char>(bytes[1]);
    const bool negative = (signPlaces & 0x80) != 0;
    const int places = static_cast<int>(signPlaces & 0x3F);
    const std::size_t stored = (bytes.size() - 2) * 2;
    const std::size_t present = std::min<std::size_t>(precision, stored);
    Int128 units = 0;
    int significant = 0;
    for (std::size_t i = 0; i < present; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[2 + i / 2]);
        const unsigned digit = i % 2 == 0 ? byte >> 4 : byte & 0x0F;
        if (digit > 9)
            badField(name, "tem um valor decimal inválido");
        // Digits are counted from the first nonzero one, so leading zeros never count against
        // kMaxDecimalDigits.
        if (units != 0 || digit != 0)
            ++significant;
        if (significant > kMaxDecimalDigits)
            badField(name, "tem um valor decimal grande demais");
        units = units * 10 + digit;
    }
    // Digits the precision counts but the field's size leaves out are trailing zeros.
    int scale = places - static_cast<int>(precision - present);
    // For example, precision 6 with only 4 nibbles stored and places 1 gives scale 1 − 2 = −1, so
    // units is multiplied by 10 once and scale reaches 0.
    for (; scale < 0; ++scale) {
        if (units != 0 && ++significant > kMaxDecimalDigits)
            badField(name, "tem um valor decimal grande demais");
        units *= 10;
    }
    if (scale > Decimal::kMaxScale)
        badField(name, "tem um valor decimal com casas demais");
    return Decimal::fromScaled(negative ? -units : units, scale);
}

// Day 1 is 01/01/0001. Subtracting kDayOfZeroDate gives Date's serial numbering, so day 693594
// becomes serial 0. Days outside 1 to kLastDay are rejected.
Date dateOfDayNumber(std::int64_t day, const std::string& name) {
    if (day < 1 || day > kLastDay)
        badField(name, "tem uma data inválida");
    return Date::fromSerial(day - kDayOfZeroDate);
}

// A varying field first reads a length of size bytes, then that many bytes. A Bytes field decodes
// them according to blobText; without blobText, the raw bytes become the cell.
Value readValue(ByteReader& in, const StoredField& f) {
    const auto& name = f.def.name;
    if (f.varying) {
        const auto length = static_cast<std::size_t>(in.unsignedOf(f.size));
        const auto bytes = in.bytes(length);
        switch (f.base) {
        case kZString:
            return ansiText(bytes);
        case kUnicode:
            return utf16Text(bytes);
        default:
            if (f.blobText == BlobText::Ansi)
                return ansiText(bytes);
            if (f.blobText == BlobText::Utf16)
                return utf16Text(bytes);
            return std::string(bytes);
        }
    }
    const auto bytes = in.bytes(f.size);
    switch (f.base) {
    case kInt:
        return signExtend(littleEndian(bytes), f.size);
    case kUInt:
        return static_cast<std::int64_t>(littleEndian(bytes));
    case kBool:
        return littleEndian(bytes) != 0;
    case kFloat:
        return doubleOf(bytes);
    case kBcd:
    case kFmtBcd:
        return bcdValue(bytes, name);
    case kDate:
        // A date is a signed 4-byte day number checked by dateOfDayNumber.
        return dateOfDayNumber(signExtend(littleEndian(bytes), 4), name);
    case kTime: {
        // A time is signed 4-byte milliseconds since midnight and must lie within 0 to 86,399,999.
        const auto ms = signExtend(littleEndian(bytes), 4);
        if (ms < 0 || ms >= 86400000)
            badField(name, "tem uma hora inválida");
        return TimeOfDay{static_cast<std::int32_t>(ms)};
    }
    case kTimestamp: {
        const double ms = doubleOf(bytes);
        // The value must fall on day 1 or later and before day kLastDay + 1. For example,
        // 86,400,000 + 3,600,000 ms gives day 1 at 3,600,000 ms.
        if (!std::isfinite(ms) || ms < kMsPerDay || ms >= (kLastDay + 1) * kMsPerDay)
            badField(name, "tem uma data e hora inválida");
        const auto total = std::llround(ms);
        const auto day = total / 86400000;
        return DateTime{dateOfDayNumber(day, name), static_cast<std::int32_t>(total % 86400000)};
    }
    case kZString:
        // ansiText stops at the first NUL, so padding after the text is dropped.
        return ansiText(bytes);
    case kUnicode:
        return utf16Text(bytes);
    // Fixed-size Bytes fields are returned raw; blobText applies only to varying ones.
    default:
        return std::string(bytes);
    }
}

} // namespace

bool isBinaryPacket(std::string_view bytes) {
    // substr clips short input, so anything under four bytes compares unequal.
    return bytes.substr(0, 4) == kMagic;
}

DataPacket readBinaryPacket(std::string_view data) {
    ByteReader in(data);
    if (in.bytes(4) != kMagic)
        throw PacketFormatError("não é um pacote de dados binário");
    const auto version = in.u32();
    // Versions 1 and 2 are both accepted and read the same way.
    if (version < 1 || version > 2)
        throw PacketFormatError("versão " + std::to_string(version) +
                                " do pacote binário não suportada");
    if (in.u32() != kHeaderSize)
        throw PacketFormatError("cabeçalho do pacote binário inválido");
    const auto fieldCount = in.u16();
    const auto recordCount = in.u32();
    in.u32(); // always 3; meaning unknown
    const auto metadataSize = in.u16();

    std::vector<StoredField> stored;
    stored.reserve(fieldCount);
    DataPacket packet;
    for (unsigned i = 0; i < fieldCount; ++i) {
        const auto name = cp1252::toUtf8(in.bytes(in.u8()));
        const auto size = in.u16();
        const auto type = in.u16();
        const auto attrs = in.u16();
        // Read one by one: a damaged count must not allocate before the bytes run out.
        std::vector<Property> props;
        for (unsigned n = in.u16(); n > 0; --n)
            props.push_back(readProperty(in));
        // stored and the packet's fields grow together, so position i in stored matches field i in
        // each record's flags.
        stored.push_back(fieldFromDescriptor(name, size, type, attrs, props));
        addLoadedField(packet, stored.back().def);
    }

    std::vector<std::uint32_t> changeLog;
    const auto datasetProps = in.u16();
    // A repeated CHANGE_LOG replaces the earlier one. Other properties become PARAMS attributes
    // only when propertyText gives text and the name is a valid XML name.
    for (unsigned i = 0; i < datasetProps; ++i) {
        const auto p = readProperty(in);
        if (p.name == "CHANGE_LOG")
            changeLog = changeLogOf(p);
        else if (auto text = propertyText(p); text && isXmlName(p.name))
            packet.params().emplace_back(p.name, std::move(*text));
    }
    // The header keeps the metadata size in 16 bits.
    if ((in.position() & 0xFFFF) != metadataSize)
        throw PacketFormatError("o tamanho dos metadados não confere com o cabeçalho");

    // Two flag bits per field, four fields per byte. For example, 5 fields need (5 + 3) / 4 = 2
    // bytes.
    const std::size_t flagBytes = (fieldCount + 3) / 4;
    // Each record takes at least a status byte plus its flag bytes. This minimum is checked
    // against the remaining input before the vector of recordCount records is allocated, so a
    // count too large for the data reaches need first.
    if (std::uint64_t{recordCount} * (1 + flagBytes) > in.remaining())
        in.need(static_cast<std::size_t>(
            std::min<std::uint64_t>(std::uint64_t{recordCount} * (1 + flagBytes), SIZE_MAX)));
    std::vector<StoredRecord> records(recordCount);
    for (auto& rec : records) {
        rec.status = in.u8();
        const auto flags = in.bytes(flagBytes);
        rec.cells.resize(fieldCount);
        rec.unchanged.assign(fieldCount, false);
        for (std::size_t f = 0; f < fieldCount; ++f) {
            // Field f's flag is the 2 bits at shift (f % 4) × 2 of byte f / 4; field 5, for
            // example, is byte 1, shift 2. Flag 0 reads a value, 1 leaves the cell empty, 2 marks
            // it unchanged, and 3 is rejected.
            const unsigned flag = (static_cast<unsigned char>(flags[f / 4]) >> ((f % 4) * 2)) & 3;
            if (flag == 0)
                rec.cells[f] = readValue(in, stored[f]);
            else if (flag == 2)
                rec.unchanged[f] = true;
            else if (flag == 3)
                throw PacketFormatError("indicador de campo inválido no registro");
        }
    }
    // Every byte must belong to a record; anything left over is an error.
    if (!in.atEnd())
        throw PacketFormatError("sobram " + std::to_string(in.remaining()) +
                                " bytes depois do último registro");

    // Only the rows currentRows returns after applying the change log reach the packet.
    for (auto& row : currentRows(std::move(records), changeLog))
        packet.appendLoadedRow(std::move(row));
    return packet;
}

} // namespace tcerj

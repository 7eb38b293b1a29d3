/*
 * bind encodes each value into a wanted slot plus data, and compares those slots with the ones the
 * current input metadata carries. It rebuilds the metadata from the prepared one only when the two
 * differ. It then writes null indicators and values at the offsets fieldsOf reports. Exact numbers
 * reuse the slot's decimals, and text lengths grow in steps, so repeated binds of similar rows
 * keep one metadata.
 */
#include "db/firebird/client.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

// Filling a statement's input message from the bound values. The message is built from the
// values themselves (text as VARCHAR, exact numbers as scaled 64-bit integers...), so the
// database converts them to the parameters' types exactly, whatever those are.
namespace tcerj::db::detail {

using namespace Firebird;

namespace {

// At more decimals, a scaled int64 cannot hold even one unit.
constexpr int kMaxInt64Decimals = 18;

Int128 pow10(int n) {
    Int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

bool fitsInt64(Int128 v) {
    return v >= std::numeric_limits<std::int64_t>::min() &&
           v <= std::numeric_limits<std::int64_t>::max();
}

// An exact value as a scaled 64-bit integer, at the decimals already in use for the slot
// when they hold it (so a column of amounts does not rebuild the message row after row).
struct Scaled {
    std::int64_t units = 0;
    int decimals = 0;
};

std::optional<Scaled> scale(const Decimal& value, int preferred) {
    // Tries the slot's decimals first, never fewer than the value's own, then the value's own
    // decimals. When neither fits in int64, the caller falls back to text.
    for (int decimals : {std::max(preferred, value.scale()), value.scale()}) {
        if (decimals > kMaxInt64Decimals)
            continue;
        // Rescales from the value's own decimals. For example, 12.5 is units 125 at scale 1, and
        // at preferred 2 this gives 125 × 10 = 1250 at 2 decimals.
        const Int128 units = value.units() * pow10(decimals - value.scale());
        if (fitsInt64(units))
            return Scaled{static_cast<std::int64_t>(units), decimals};
    }
    return std::nullopt;
}

Slot varcharSlot(unsigned bytes, const Slot& natural, const Slot& sent) {
    // Starts from the VARCHAR length already sent and, for a text parameter, at least its declared
    // length. An INTEGER parameter given 5 bytes gets max(64, bit_ceil(5)) = 64, and given 100
    // bytes gets 128. A VARCHAR(10) given 15 bytes gets exactly 15.
    unsigned length = sent.type == SQL_VARYING ? sent.length : 0;
    if (isTextType(natural.type))
        length = std::max(length, natural.length);
    // Beyond the parameter's own length the exact size goes, so the database's truncation
    // message states it; elsewhere room grows in steps to spare rebuilding the message.
    if (bytes > length)
        length = isTextType(natural.type)
                     ? bytes
                     : std::min(kMaxVarchar, std::max(64u, std::bit_ceil(bytes)));
    return {SQL_VARYING, 0, length, 0, kCharsetWin1252};
}

Slot exactSlot(int decimals) {
    return {SQL_INT64, -decimals, sizeof(std::int64_t), 0, 0};
}

// The decimals a slot already carries, when it is an exact number the value may reuse.
int reusableDecimals(const Slot& natural, const Slot& sent) {
    // Reuses the decimals only when the parameter itself is exact and the slot already sends
    // INT64. Otherwise it returns 0, which lets scale use the value's own decimals.
    return isExactType(natural.type) && sent.type == SQL_INT64 ? -sent.scale : 0;
}

struct Encoded {
    Slot slot;
    std::string text;       // VARCHAR or blob content, in Windows-1252
    std::int64_t exact = 0; // INT64 units
};

Encoded encode(const Param& param, const Slot& natural, const Slot& sent) {
    Encoded e;
    const auto& v = param.value();
    if (std::holds_alternative<std::monostate>(v)) {
        // A NULL keeps the current slot, so it never forces a metadata rebuild.
        e.slot = sent;
    } else if (const auto* s = std::get_if<std::string>(&v)) {
        e.text = toDbText(*s);
        // The limit applies to the converted Windows-1252 bytes. Longer text goes as a text blob
        // (subtype 1).
        if (e.text.size() > kMaxVarchar)
            e.slot = {SQL_BLOB, 0, sizeof(ISC_QUAD), 1, kCharsetWin1252};
        else
            e.slot = varcharSlot(static_cast<unsigned>(e.text.size()), natural, sent);
    } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
        const auto scaled = scale(Decimal(*i), reusableDecimals(natural, sent));
        e.slot = exactSlot(scaled->decimals);
        e.exact = scaled->units;
    } else if (const auto* d = std::get_if<Decimal>(&v)) {
        if (const auto scaled = scale(*d, reusableDecimals(natural, sent))) {
            e.slot = exactSlot(scaled->decimals);
            e.exact = scaled->units;
        } else {
            // Beyond 64 bits: the database parses the text exactly (or reports overflow).
            e.text = d->toPlainString();
            e.slot = varcharSlot(static_cast<unsigned>(e.text.size()), natural, sent);
        }
    } else if (std::holds_alternative<Date>(v)) {
        e.slot = {SQL_TYPE_DATE, 0, sizeof(ISC_DATE), 0, 0};
    } else if (std::holds_alternative<DateTime>(v)) {
        e.slot = {SQL_TIMESTAMP, 0, sizeof(ISC_TIMESTAMP), 0, 0};
    } else if (const auto* b = std::get_if<bool>(&v)) {
        // A boolean bound to an exact-number parameter is sent as 0 or 1; otherwise it is sent as
        // BOOLEAN.
        if (isExactType(natural.type)) {
            e.slot = exactSlot(0);
            e.exact = *b ? 1 : 0;
        } else {
            e.slot = {SQL_BOOLEAN, 0, 1, 0, 0};
        }
    } else {
        e.slot = {SQL_DOUBLE, 0, sizeof(double), 0, 0};
    }
    return e;
}

template <typename T> void put(std::vector<unsigned char>& buffer, unsigned offset, T value) {
    std::memcpy(buffer.data() + offset, &value, sizeof value);
}

ISC_DATE encodeDate(const Date& d) {
    // Rejects impossible dates and years outside 1 to 9999 before encoding.
    if (!Date::isValid(d.year, d.month, d.day) || d.year < 1 || d.year > 9999)
        throw layerError("Data inválida para o banco de dados: " + d.toIso());
    return util()->encodeDate(static_cast<unsigned>(d.year), static_cast<unsigned>(d.month),
                              static_cast<unsigned>(d.day));
}

ISC_QUAD writeBlob(IAttachment* att, ITransaction* tra, const std::string& bytes) {
    constexpr std::size_t kSegment = 32768;
    Status st;
    ISC_QUAD id{};
    IBlob* blob = att->createBlob(st.get(), tra, &id, 0, nullptr);
    try {
        // Writes the content in pieces of at most 32768 bytes. Empty content gives an empty blob.
        for (std::size_t pos = 0; pos < bytes.size(); pos += kSegment) {
            const std::size_t n = std::min(kSegment, bytes.size() - pos);
            blob->putSegment(st.get(), static_cast<unsigned>(n), bytes.data() + pos);
        }
        blob->close(st.get());
    } catch (...) {
        // On failure the blob is released without being closed, and the error propagates.
        blob->release();
        throw;
    }
    return id;
}

} // namespace

void StatementState::bind(const Params& params, ITransaction* tra) {
    // Values line up with the prepared parameters by position, so the counts must match.
    if (params.size() != natural.size())
        throw layerError("A instrução espera " + std::to_string(natural.size()) +
                         " parâmetro(s) e recebeu " + std::to_string(params.size()) + ": " + sql);
    std::vector<Encoded> values;
    values.reserve(params.size());
    std::vector<Slot> wanted;
    wanted.reserve(params.size());
    // Encoding comes first because the wanted slots decide whether the metadata must change.
    for (std::size_t i = 0; i < params.size(); ++i) {
        values.push_back(encode(params[i], natural[i], sent[i]));
        wanted.push_back(values.back().slot);
    }
    Status st;
    // When the slot lists are equal, the current metadata and buffer are reused; the comparison
    // covers all five Slot members.
    if (wanted != sent) {
        IMetadataBuilder* builder = naturalMeta->getBuilder(st.get());
        try {
            for (unsigned i = 0; i < wanted.size(); ++i) {
                const Slot& w = wanted[i];
                builder->setType(st.get(), i, w.type);
                builder->setSubType(st.get(), i, w.subType);
                builder->setLength(st.get(), i, w.length);
                builder->setCharSet(st.get(), i, w.charset);
                builder->setScale(st.get(), i, w.scale);
            }
            IMessageMetadata* built = builder->getMetadata(st.get());
            builder->release();
            builder = nullptr;
            // The new metadata is fully built before the old one is released, so a failure while
            // building leaves inMeta untouched.
            if (inMeta)
                inMeta->release();
            inMeta = built;
        } catch (...) {
            if (builder)
                builder->release();
            throw;
        }
        sent = wanted;
        inFields = fieldsOf(inMeta);
        inBuffer.assign(inMeta->getMessageLength(st.get()), 0);
    }

    for (std::size_t i = 0; i < values.size(); ++i) {
        const Field& f = inFields[i];
        const Encoded& e = values[i];
        const auto& v = params[i].value();
        const bool null = std::holds_alternative<std::monostate>(v);
        // The null indicator is -1 for NULL and 0 otherwise. A NULL writes no data.
        put<std::int16_t>(inBuffer, f.nullOffset, null ? -1 : 0);
        if (null)
            continue;
        switch (f.type) {
        case SQL_VARYING:
            put<std::uint16_t>(inBuffer, f.offset, static_cast<std::uint16_t>(e.text.size()));
            std::memcpy(inBuffer.data() + f.offset + 2, e.text.data(), e.text.size());
            break;
        case SQL_BLOB:
            // The blob is created and filled inside the transaction now, before the statement
            // runs, and only its id goes in the message.
            put<ISC_QUAD>(inBuffer, f.offset, writeBlob(session->att(), tra, e.text));
            break;
        case SQL_INT64:
            put<std::int64_t>(inBuffer, f.offset, e.exact);
            break;
        case SQL_TYPE_DATE:
            put<ISC_DATE>(inBuffer, f.offset, encodeDate(std::get<Date>(v)));
            break;
        case SQL_TIMESTAMP: {
            const DateTime& dt = std::get<DateTime>(v);
            // ISC_TIME counts ten-thousandths of a second, so milliseconds are multiplied by 10.
            // Times outside one day are refused.
            if (dt.msecOfDay < 0 || dt.msecOfDay >= 86'400'000)
                throw layerError("Hora inválida para o banco de dados.");
            ISC_TIMESTAMP ts{encodeDate(dt.date), static_cast<ISC_TIME>(dt.msecOfDay) * 10};
            put<ISC_TIMESTAMP>(inBuffer, f.offset, ts);
            break;
        }
        case SQL_BOOLEAN:
            put<unsigned char>(inBuffer, f.offset, std::get<bool>(v) ? 1 : 0);
            break;
        case SQL_DOUBLE:
            put<double>(inBuffer, f.offset, std::get<double>(v));
            break;
        default:
            throw layerError("Tipo de parâmetro não suportado: " + sql);
        }
    }
}

} // namespace tcerj::db::detail

// Bounds-checked little-endian reads over a byte buffer: every read of a damaged packet
// past its end becomes a PacketFormatError instead of a stray memory access.
#pragma once

#include "params/packet_format_error.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tcerj {

class ByteReader {
public:
    explicit ByteReader(std::string_view data) : data_(data) {}

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ == data_.size(); }

    std::string_view bytes(std::size_t n) {
        need(n);
        const auto out = data_.substr(pos_, n);
        pos_ += n;
        return out;
    }
    // Unsigned little-endian integer of 1 to 8 bytes.
    std::uint64_t unsignedOf(std::size_t size) {
        const auto b = bytes(size);
        std::uint64_t v = 0;
        for (std::size_t i = size; i-- > 0;)
            v = (v << 8) | static_cast<unsigned char>(b[i]);
        return v;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(unsignedOf(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(unsignedOf(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(unsignedOf(4)); }

    void need(std::size_t n) const {
        if (n > remaining())
            throw PacketFormatError("o pacote termina antes do esperado (byte " +
                                    std::to_string(pos_) + " de " + std::to_string(data_.size()) +
                                    ")");
    }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

} // namespace tcerj

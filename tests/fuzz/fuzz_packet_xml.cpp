// The XML reader over arbitrary bytes: it must reject or load, never crash. What loads
// must also survive a save: the written bytes load back to the same packet, and saving
// that gives the same bytes.
#include "common/error.h"
#include "params/datapacket_io.h"
#include "params/datapacket_values.h"
#include "params/datapacket_xml.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void require(bool ok) {
    if (!ok)
        std::abort();
}

void requireSame(const tcerj::DataPacket& a, const tcerj::DataPacket& b) {
    require(a.fieldCount() == b.fieldCount() && a.rowCount() == b.rowCount());
    require(a.params() == b.params());
    for (std::size_t f = 0; f < a.fieldCount(); ++f) {
        const auto& x = a.fields()[f];
        const auto& y = b.fields()[f];
        require(x.name == y.name && x.displayName == y.displayName && x.type == y.type &&
                x.width == y.width && x.decimals == y.decimals && x.subtype == y.subtype &&
                x.required == y.required && x.readonly == y.readonly &&
                x.extraAttributes == y.extraAttributes && x.params == y.params);
    }
    for (std::size_t r = 0; r < a.rowCount(); ++r)
        for (std::size_t f = 0; f < a.fieldCount(); ++f)
            require(tcerj::sameCell(a.value(r, f), b.value(r, f)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tcerj::DataPacket packet;
    try {
        packet = tcerj::loadDataPacket(bytes, "fuzz.xml");
    } catch (const tcerj::UserError&) {
        return 0;
    }
    const auto saved = tcerj::writeXmlPacket(packet);
    tcerj::DataPacket reloaded;
    try {
        reloaded = tcerj::loadDataPacket(saved, "fuzz.xml");
    } catch (const tcerj::UserError&) {
        std::abort(); // what the program writes must load
    }
    requireSame(packet, reloaded);
    require(tcerj::writeXmlPacket(reloaded) == saved);
    return 0;
}

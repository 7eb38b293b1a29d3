// The binary reader over arbitrary bytes: it must reject or load, never crash or read
// past the buffer. Inputs get the magic in front so the fuzzer stays on the binary path.
#include "common/error.h"
#include "params/datapacket_binary.h"
#include "params/datapacket_io.h"
#include "params/datapacket_xml.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!tcerj::isBinaryPacket(bytes))
        bytes.insert(0, "\x96\x19\xE0\xBD");
    tcerj::DataPacket packet;
    try {
        packet = tcerj::loadDataPacket(bytes, "fuzz.cds");
    } catch (const tcerj::UserError&) {
        return 0;
    }
    // What the binary form holds must be writable as XML and load back.
    try {
        const auto reloaded = tcerj::loadDataPacket(tcerj::writeXmlPacket(packet), "fuzz.xml");
        if (reloaded.rowCount() != packet.rowCount())
            std::abort();
    } catch (const tcerj::UserError&) {
        std::abort();
    }
    return 0;
}

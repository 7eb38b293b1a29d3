/*
 * Loads a packet file by its content: the binary reader when the magic is present, the XML reader
 * otherwise. A PacketFormatError from either reader is rethrown as a UserError naming the source.
 * Saving always writes the XML form through an atomic file write.
 */
#include "params/datapacket_io.h"

#include "common/error.h"
#include "common/file_io.h"
#include "common/utf8_path.h"
#include "params/datapacket_binary.h"
#include "params/datapacket_xml.h"
#include "params/packet_format_error.h"

namespace tcerj {

DataPacket loadDataPacket(std::string_view bytes, std::string_view sourceName) {
    const auto prefix = "O arquivo \"" + std::string(sourceName) + "\" ";
    if (bytes.empty())
        throw UserError(prefix + "está vazio; era esperado um pacote de dados.");
    try {
        return isBinaryPacket(bytes) ? readBinaryPacket(bytes) : readXmlPacket(bytes);
    } catch (const PacketFormatError& e) {
        throw UserError(prefix + "não é um pacote de dados válido: " + e.what() + ".");
    }
}

DataPacket loadDataPacketFile(const std::filesystem::path& path) {
    // Reading a packet takes several times its size in memory: a file far beyond any table
    // or log the system keeps is refused before it is read.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // If file_size fails, ec is set, the check is skipped and the file is read anyway. The MB
    // figures in the message are rounded down by integer division.
    if (!ec && size > kMaxDataPacketFileBytes)
        throw UserError("O arquivo \"" + pathToUtf8(path) + "\" tem " +
                        std::to_string(size / (1024 * 1024)) + " MB, mais do que os " +
                        std::to_string(kMaxDataPacketFileBytes / (1024 * 1024)) +
                        " MB que uma tabela ou log deste sistema pode ter: não é um pacote de "
                        "dados do sistema, ou está danificado.");
    return loadDataPacket(readFileBytes(path), pathToUtf8(path));
}

void saveDataPacketFile(const DataPacket& packet, const std::filesystem::path& path) {
    writeFileAtomically(path, writeXmlPacket(packet));
}

} // namespace tcerj

/*
 * Checks and builds XML attribute names by a reduced byte rule: a name starts with an ASCII
 * letter, '_' or any byte of 0x80 and above, and then holds only those, digits, '-' or '.'.
 */
#include "params/xml_names.h"

namespace tcerj {
namespace {

// Bytes of non-ASCII characters are accepted as they are, as the XML parser does.
bool isStartChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool isNameChar(unsigned char c) {
    return isStartChar(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

} // namespace

bool isXmlName(std::string_view name) {
    if (name.empty() || !isStartChar(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!isNameChar(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Each input byte is kept or replaced one for one, so the result is never empty: "" gives "_", and
// "1a" gives "_1a".
std::string xmlSafeName(std::string_view name) {
    std::string out;
    if (name.empty() || !isStartChar(static_cast<unsigned char>(name[0])))
        out.push_back('_');
    for (char c : name)
        out.push_back(isNameChar(static_cast<unsigned char>(c)) ? c : '_');
    return out;
}

} // namespace tcerj

// Raised by the packet readers for a damaged or unsupported packet. The text says what is
// wrong in Portuguese; the loader adds the file name and turns it into a UserError.
#pragma once

#include <stdexcept>
#include <string>

namespace tcerj {

class PacketFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tcerj

// Any byte string fed to the PE version reader must give a version or nothing: no crash,
// no leak, no read outside the buffer.
#include "common/pe_version.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto version = tcerj::readFileVersionFromBytes({data, size});
    if (version)
        (void)tcerj::versionDigits(*version);
    return 0;
}

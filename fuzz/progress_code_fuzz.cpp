// A progress code typed or carried in an address, on any text: what it accepts is progress
// the game could hold, and that progress written again reads back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "state/ProgressCode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zv::ProgressCode;
    const Decoded d = decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!d.progress) {
        if (d.problem.empty()) std::abort();
        return 0;
    }
    if (invalid(*d.progress)) std::abort();
    const Decoded again = decode(encode(*d.progress));
    if (!again.progress || !(*again.progress == *d.progress)) std::abort();
    return 0;
}

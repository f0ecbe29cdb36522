// Any byte string given to the forms-block reader either parses or is rejected with nothing kept;
// what parses is exactly what the writer makes of the result.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "forms_block.h"

namespace {

// Quillmoor's own: the core library with the window kind, the kit with four kinds, one handler.
const forms::Limits kLimits{{1, 4}, 1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A private copy, so that AddressSanitizer sees the block's true end.
    std::vector<std::uint8_t> block(data, data + size);
    std::vector<forms::WindowForm> out;
    out.push_back({});  // must be dropped whatever the outcome
    if (!forms::Read(block.data(), block.size(), kLimits, &out)) {
        if (!out.empty()) std::abort();
        return 0;
    }
    const auto again = forms::Write(out);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
    for (const auto& w : out) {
        if (w.kind != forms::kWindowKind) std::abort();
        for (const auto& c : w.controls)
            if (c.kind == forms::kWindowKind || forms::KindLibrary(c.kind) != 2) std::abort();
    }
    return 0;
}

// The libFuzzer entry of every target: DEEPER_FUZZ_TARGET names the parser and
// DEEPER_FUZZ_DATA the data folder that nested prefabs are read from
// (scripts/fuzz.sh sets both).
#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

namespace {
const deeper::fuzz::Target* chosen = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("DEEPER_FUZZ_TARGET");
    chosen = name ? deeper::fuzz::findTarget(name) : nullptr;
    if (!chosen) {
        std::fprintf(stderr, "set DEEPER_FUZZ_TARGET to one of:");
        for (const auto& t : deeper::fuzz::targets()) std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    const char* data = std::getenv("DEEPER_FUZZ_DATA");
    deeper::fuzz::prepare(data ? data : "data");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    chosen->run({data, size});
    return 0;
}

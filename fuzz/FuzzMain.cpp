// The libFuzzer entry of one fuzz target, chosen at build time by CHOWLINE_FUZZ_TARGET. The work
// is the target's entry function; an exception it lets out ends the process, which libFuzzer
// records as a crash with the input that caused it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/entries/FuzzTarget.h"

namespace {
const chowline::fuzz::FuzzTarget* target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);  // the readers report damage on every other input
    target = chowline::fuzz::FindFuzzTarget(CHOWLINE_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s\n", CHOWLINE_FUZZ_TARGET);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    target->run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

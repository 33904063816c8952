// The libFuzzer entry points of one fuzz program; the build names its target in APPBOX_FUZZ_TARGET.
#include "platform/Log.h"
#include "tests/fuzz/FuzzTargets.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setLogSink([](const std::string&) {});  // refusals are expected by the thousand
    if (!findFuzzTarget(APPBOX_FUZZ_TARGET)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzTarget* target = findFuzzTarget(APPBOX_FUZZ_TARGET);
    return target->run(data, size);
}

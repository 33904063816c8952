// Feeds arbitrary bytes to the PVR header check and level split; every level found must lie
// inside the input. The first byte picks the driver: bit 0 non-power-of-two, bit 1 BGRA.
#include "engine/core/VXConfiguration.h"
#include "engine/core/VXTexturePVR.h"
#include "platform/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
Ref<VXConfiguration> driver(int flags) {
    VXConfiguration::GLFacts facts;
    facts.extensions = std::string(flags & 1 ? "GL_ARB_texture_non_power_of_two " : "") + (flags & 2 ? "GL_EXT_bgra" : "");
    facts.version = "1.1";
    Ref<VXConfiguration> c = makeRef<VXConfiguration>();
    c->initWithFacts(facts, "4.3");
    return c;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setLogSink([](const std::string&) {});  // refusals are expected by the thousand
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Ref<VXConfiguration> drivers[4] = {driver(0), driver(1), driver(2), driver(3)};
    if (size < 1) return 0;
    VXConfiguration::setSharedConfiguration(drivers[data[0] & 3]);
    // A buffer of exactly the input's size, so any read past it is caught.
    std::vector<unsigned char> file(data + 1, data + size);
    VXTexturePVR pvr;
    if (!pvr.unpackPVRData(file.data(), uint32_t(file.size()))) return 0;
    const unsigned char* end = file.data() + file.size();
    for (int i = 0; i < pvr.numberOfMipmaps(); ++i) {
        const VXPVRMipmap& level = pvr.mipmap(i);
        if (level.address < file.data() || level.address + level.len > end) std::abort();
        volatile unsigned sum = 0;
        for (uint32_t b = 0; b < level.len; ++b) sum = sum + level.address[b];
    }
    return 0;
}

// Feeds arbitrary bytes, as a map file, to the TMX reader; every layer it answers must hold one
// tile per cell.
#include "engine/extras/VXTMXMapInfo.h"
#include "platform/Log.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/vx-tmx-fuzz-" + std::to_string(getpid()) + ".tmx";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    Ref<VXTMXMapInfo> info = VXTMXMapInfo::formatWithTMXFile(path);
    if (info) {
        for (const Ref<VXTMXLayerInfo>& layer : info->layers()) {
            CGSize s = layer->layerSize();
            if (layer->hasTiles() && layer->tiles().size() != size_t(s.width) * size_t(s.height)) std::abort();
        }
    }
    return 0;
}

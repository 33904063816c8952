// Feeds arbitrary bytes, as a file, to the TGA reader; a loaded image must be readable over its
// whole size, and a failed load must carry a failure status.
#include "engine/extras/VXImageTGA.h"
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
    static const std::string path = "/tmp/vx-tga-fuzz-" + std::to_string(getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    sImageTGA* image = tgaLoadFile(path.c_str());
    if (!image) return 0;
    if (image->status == TGA_OK) {
        if (!image->imageData || image->width <= 0 || image->height <= 0) std::abort();
        size_t bytes = size_t(image->width) * size_t(image->height) * (image->pixelDepth / 8);
        volatile unsigned sum = 0;
        for (size_t i = 0; i < bytes; ++i) sum = sum + image->imageData[i];
    }
    tgaFreeImage(image);
    return 0;
}

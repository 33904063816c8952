// Feeds arbitrary bytes to the in-memory inflate (first two bytes: the size hint) and, through a
// scratch file, to the VXZ and gzip file readers. Every answer must be a buffer of the length
// answered, and failures must come back without one.
#include "engine/core/VXZipUtils.h"
#include "platform/Log.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
void touch(const unsigned char* p, size_t n) {
    volatile unsigned sum = 0;
    for (size_t i = 0; i < n; ++i) sum = sum + p[i];
}

void checkFileReader(int32_t (*reader)(const char*, unsigned char**), const std::string& path) {
    unsigned char* out = nullptr;
    int32_t n = reader(path.c_str(), &out);
    if (n < 0 && out) std::abort();
    if (n >= 0) touch(out, size_t(n));
    std::free(out);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setLogSink([](const std::string&) {});  // refusals are expected by the thousand
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    unsigned hint = (unsigned(data[0]) << 8 | data[1]) + 1;
    unsigned char* out = nullptr;
    unsigned n = inflateBufferWithHint(data + 2, unsigned(size - 2), &out, hint);
    if (n == 0 && out) std::abort();
    if (n) touch(out, n);
    std::free(out);

    static const std::string path = "/tmp/vx-zlib-fuzz-" + std::to_string(getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data + 2, 1, size - 2, f);
    std::fclose(f);
    checkFileReader(inflateVxzFile, path);
    checkFileReader(inflateGzipFile, path);
    return 0;
}

/*
 * Decompresses data through zlib in three ways: a VXZ file is read whole, its header checked and
 * its payload inflated into a block of the size the header states; a gzip file is read through
 * zlib's gz stream into a growing block; an in-memory zlib or gzip stream is inflated into a
 * buffer that doubles as it fills. Each failure path frees what it allocated and leaves *out null.
 */
#include "engine/core/VXZipUtils.h"

#include "engine/core/VXFileUtils.h"
#include "platform/Log.h"

#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
constexpr unsigned kDefaultHint = 256 * 1024;
constexpr unsigned kGzipFirstRead = 512 * 1024;
constexpr size_t kVxzHeaderLength = 16;
// Deflate cannot expand its input more than about 1032 times (plus a few header bytes).
constexpr uint64_t kMaxDeflateRatio = 1032;

// Reads bytes as one big-endian number, e.g. 0x01 0x02 gives 258; bytes must be at most 4 to fit.
uint32_t bigEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
    return v;
}

int32_t failVxz(const char* path, const char* reason, unsigned char* file) {
    std::free(file);
    vxLog("inflateVxzFile: %s: %s", path, reason);
    return -1;
}
}  // namespace

int32_t inflateVxzFile(const char* path, unsigned char** out) {
    *out = nullptr;
    unsigned char* file = nullptr;
    int32_t fileLength = readWholeFile(path, &file);
    if (fileLength < 0) return -1;
    // The 16-byte header holds the tag at 0, the type at 4, the version at 6 and the uncompressed
    // length at 12.
    if (size_t(fileLength) < kVxzHeaderLength) return failVxz(path, "shorter than its header", file);
    if (std::memcmp(file, "VXZ!", 4) != 0) return failVxz(path, "no VXZ! tag", file);
    if (bigEndian(file + 4, 2) != 0) return failVxz(path, "unknown compression type", file);
    if (bigEndian(file + 6, 2) >= 3) return failVxz(path, "unsupported version", file);
    uint32_t length = bigEndian(file + 12, 4);
    if (length > uint32_t(INT32_MAX)) return failVxz(path, "uncompressed length too large", file);
    // Refuses lengths the payload cannot inflate to, before allocating. Example: a 100-byte file
    // has 84 payload bytes, so at most 84 * 1032 + 64 = 86752 bytes are accepted.
    if (length > (uint64_t(fileLength) - kVxzHeaderLength) * kMaxDeflateRatio + 64) {
        return failVxz(path, "uncompressed length beyond what the data can hold", file);
    }

    // A zero length still allocates one byte, so a non-null block can be answered.
    auto* result = static_cast<unsigned char*>(std::malloc(length ? length : 1));
    if (!result) return failVxz(path, "out of memory", file);
    uLongf produced = length;
    // zlib fails instead of writing past length when the data inflates to more.
    int status = uncompress(result, &produced, file + kVxzHeaderLength, uLong(size_t(fileLength) - kVxzHeaderLength));
    std::free(file);
    if (status != Z_OK) {
        std::free(result);
        vxLog("inflateVxzFile: %s: zlib error %d", path, status);
        return -1;
    }
    // Only the bytes zlib really wrote are answered, whatever the header claimed.
    *out = result;
    return int32_t(produced);
}

int32_t inflateGzipFile(const char* path, unsigned char** out) {
    *out = nullptr;
    gzFile gz = gzopen(path, "rb");
    if (!gz) return -1;
    // Each full read doubles the next request and grows the block to hold it: 512 KB, then 1 MB
    // more (1.5 MB), then 2 MB more (3.5 MB); a short read means the end of the data.
    size_t request = kGzipFirstRead, total = 0, capacity = request;
    auto* buffer = static_cast<unsigned char*>(std::malloc(capacity));
    bool failed = buffer == nullptr;
    while (!failed) {
        int got = gzread(gz, buffer + total, unsigned(request));
        if (got < 0) {
            failed = true;
            break;
        }
        total += size_t(got);
        if (size_t(got) < request) break;
        request *= 2;
        // The cap keeps total within the int32_t that is answered.
        if (capacity + request > size_t(INT32_MAX)) {
            failed = true;
            break;
        }
        auto* grown = static_cast<unsigned char*>(std::realloc(buffer, capacity + request));
        if (!grown) {
            failed = true;
            break;
        }
        buffer = grown;
        capacity += request;
    }
    int errnum = Z_OK;
    // The error is read before gzclose, which frees the state gzerror reads.
    gzerror(gz, &errnum);
    gzclose(gz);
    // A stream cut short reads as far as it goes and then reports the missing end.
    if (failed || (errnum != Z_OK && errnum != Z_STREAM_END)) {
        std::free(buffer);
        vxLog("inflateGzipFile: %s: unreadable or corrupt", path);
        return -1;
    }
    *out = buffer;
    return int32_t(total);
}

unsigned inflateBufferWithHint(const unsigned char* in, unsigned inLength, unsigned char** out, unsigned outLengthHint) {
    *out = nullptr;
    size_t capacity = outLengthHint ? outLengthHint : 1;
    auto* buffer = static_cast<unsigned char*>(std::malloc(capacity));
    if (!buffer) return 0;
    z_stream stream{};
    stream.next_in = const_cast<unsigned char*>(in);
    stream.avail_in = inLength;
    stream.next_out = buffer;
    stream.avail_out = unsigned(capacity);
    // 15 + 32 asks zlib for a 32 KB window and automatic detection of a zlib or gzip header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        std::free(buffer);
        return 0;
    }
    for (;;) {
        int status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            unsigned length = unsigned(capacity - stream.avail_out);
            if (inflateEnd(&stream) != Z_OK) break;
            *out = buffer;
            return length;
        }
        // A need-dictionary, data or memory error, or input that ends before the stream does.
        bool progressing = status == Z_OK || status == Z_BUF_ERROR;
        // Room left with no input, or a buffer error with room to write, means the input ran out
        // before the stream ended.
        if (!progressing || (stream.avail_out != 0 && (stream.avail_in == 0 || status == Z_BUF_ERROR))) {
            inflateEnd(&stream);
            break;
        }
        if (stream.avail_out != 0) continue;
        // avail_out and the answer are unsigned, so the buffer stops growing before UINT_MAX.
        if (capacity * 2 > UINT_MAX) {
            inflateEnd(&stream);
            break;
        }
        auto* grown = static_cast<unsigned char*>(std::realloc(buffer, capacity * 2));
        if (!grown) {
            inflateEnd(&stream);
            break;
        }
        buffer = grown;
        // Output resumes where the old block ended; bytes already written stay in place.
        stream.next_out = buffer + capacity;
        stream.avail_out = unsigned(capacity);
        capacity *= 2;
    }
    std::free(buffer);
    return 0;
}

unsigned inflateBuffer(const unsigned char* in, unsigned inLength, unsigned char** out) {
    return inflateBufferWithHint(in, inLength, out, kDefaultHint);
}

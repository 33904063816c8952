#pragma once
// Decompression over zlib: gzip files, the engine's VXZ container, and zlib or gzip streams
// in memory. Every buffer answered is a heap block the caller frees with free().
#include <cstdint>

/// Reads a VXZ file ("VXZ!", type 0, version below 3, big-endian length, zlib data) and
/// answers the uncompressed length, or -1 with *out null when the file is unreadable or invalid.
int32_t inflateVxzFile(const char* path, unsigned char** out);
/// Reads a gzip file whole; answers its uncompressed length, or -1 with *out null.
int32_t inflateGzipFile(const char* path, unsigned char** out);
/// Inflates a zlib or gzip stream (detected from its header), starting with a buffer of
/// outLengthHint bytes and doubling it; answers the length, or 0 with *out null when the
/// stream is corrupt or cut short.
unsigned inflateBufferWithHint(const unsigned char* in, unsigned inLength, unsigned char** out, unsigned outLengthHint);
/// inflateBufferWithHint with a hint of 256 KB.
unsigned inflateBuffer(const unsigned char* in, unsigned inLength, unsigned char** out);

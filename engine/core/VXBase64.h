#pragma once
// Base64 decoding (standard alphabet of RFC 4648) for the payloads of particle files and tile maps.
// "=" ends the input; bytes outside the alphabet (line breaks, spaces) are skipped.
#include <cstddef>

/// The number of bytes base64DecodeAlloc reserves for `inLength` input bytes: enough for any input.
size_t base64DecodedCapacity(size_t inLength);
/// Decodes `in` into `out`, which holds `outCapacity` bytes, and sets `*outLength` to the bytes written.
/// Answers the number of errors (0 = success): one for a final group missing bits (one character before
/// "=", or one to three characters left over at the end without "="), one when `out` is too small
/// (decoding stops there; nothing is written past `outCapacity`). Each error is logged.
int base64DecodeInto(const unsigned char* in, size_t inLength, unsigned char* out, size_t outCapacity,
                     size_t* outLength);
/// Decodes `in` into a new buffer handed to the caller in `*out` (free it with std::free) and answers
/// the decoded length. On a decoding error it prints "Base64Utils: error decoding", sets `*out` to null
/// and answers 0; when memory runs out it answers 0 with `*out` null.
size_t base64DecodeAlloc(const unsigned char* in, size_t inLength, unsigned char** out);

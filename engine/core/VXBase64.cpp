/*
 * Decodes base64 text into a caller's buffer or a fresh heap buffer. Characters map to 6-bit
 * values through a 256-entry table built at compile time; four values fill a 24-bit accumulator
 * that is flushed as three bytes through a bounded Output writer, which records overflow instead
 * of writing past the buffer. An '=' stops the scan, and finishPaddedGroup flushes the values left
 * over.
 */
#include "engine/core/VXBase64.h"

#include "platform/Log.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr int8_t kNotInAlphabet = -1;

constexpr std::array<int8_t, 256> makeDecodeTable() {
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::array<int8_t, 256> table{};
    for (auto& v : table) v = kNotInAlphabet;
    // Every byte outside the alphabet keeps -1, which the decoder skips.
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> kDecode = makeDecodeTable();

// Appends bytes to a bounded buffer; refuses (and remembers) any byte that would not fit.
struct Output {
    unsigned char* out;
    size_t capacity;
    size_t length = 0;
    bool overflow = false;

    void put(uint32_t byte) {
        // The decode loop stops after the first refused byte, so overflow marks a truncated
        // result.
        if (length == capacity) {
            overflow = true;
            return;
        }
        out[length++] = static_cast<unsigned char>(byte);
    }
};

// Writes the bytes of a final group cut short by "="; `acc` holds its `pending` values followed
// by six zero bits. Answers the errors.
int finishPaddedGroup(Output& o, uint32_t acc, int pending) {
    // Example: values 1, 2, 3 give acc = 270528; acc >> 16 is 4, and acc >> 8 is 1056, of which
    // put writes the low byte 32.
    if (pending == 3) {
        o.put(acc >> 16);
        o.put(acc >> 8);
    } else if (pending == 2) {
        o.put(acc >> 10);
    } else if (pending == 1) {
        vxLog("base64Decode: encoding incomplete: at least 2 bits missing");
        return 1;
    }
    return 0;
}
}  // namespace

// floor(3n / 4) + 1: for 10 input bytes, 6 + 1 + 1 = 8.
size_t base64DecodedCapacity(size_t inLength) { return inLength / 4 * 3 + inLength % 4 * 3 / 4 + 1; }

int base64DecodeInto(const unsigned char* in, size_t inLength, unsigned char* out, size_t outCapacity,
                     size_t* outLength) {
    Output o{out, outCapacity};
    uint32_t acc = 0;
    int pending = 0;
    bool padded = false;
    // The input is indexed as unsigned char, so every byte is a valid index into the 256-entry
    // table.
    for (size_t i = 0; i < inLength && !o.overflow; ++i) {
        if (in[i] == '=') {
            padded = true;
            break;
        }
        int8_t value = kDecode[in[i]];
        if (value == kNotInAlphabet) continue;
        acc |= static_cast<uint32_t>(value);
        // The accumulator is shifted after each of the first three values only, so after the
        // fourth it holds exactly 24 bits.
        if (++pending < 4) {
            acc <<= 6;
            continue;
        }
        // put keeps only the low 8 bits, so these shifts pick the three bytes of the group from
        // high to low.
        o.put(acc >> 16);
        o.put(acc >> 8);
        o.put(acc);
        acc = 0;
        pending = 0;
    }
    int errors = 0;
    if (padded) {
        errors += finishPaddedGroup(o, acc, pending);
    } else if (pending > 0 && !o.overflow) {
        vxLog("base64 encoding incomplete: at least %d bits truncated", (4 - pending) * 6);
        ++errors;
    }
    if (o.overflow) {
        vxLog("base64Decode: output buffer too small: %zu bytes", outCapacity);
        ++errors;
    }
    *outLength = o.length;
    return errors;
}

size_t base64DecodeAlloc(const unsigned char* in, size_t inLength, unsigned char** out) {
    size_t capacity = base64DecodedCapacity(inLength);
    *out = static_cast<unsigned char*>(std::malloc(capacity));
    if (!*out) return 0;
    size_t length = 0;
    if (base64DecodeInto(in, inLength, *out, capacity, &length) != 0) {
        std::fputs("Base64Utils: error decoding\n", stdout);
        std::fflush(stdout);
        std::free(*out);
        *out = nullptr;
        return 0;
    }
    return length;
}

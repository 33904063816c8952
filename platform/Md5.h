#pragma once
// A running MD5 digest (the published algorithm): bytes are fed in pieces, then the digest is
// finished once.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class Md5 {
public:
    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;

    /// Starts a new digest, forgetting what was fed.
    void reset();
    void update(const void* bytes, size_t length);
    void update(std::string_view text) { update(text.data(), text.size()); }
    /// The 16 bytes of the digest of everything fed since the last reset.
    std::array<uint8_t, 16> finish();
    /// The digest as 32 lower-case hexadecimal digits.
    std::string finishHex();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

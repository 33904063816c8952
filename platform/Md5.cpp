/*
 * Wraps Qt's MD5 hasher behind the Md5 interface: update feeds bytes into the hidden Impl, finish
 * reads the digest out, and finishHex formats that digest.
 */
#include "platform/Md5.h"

#include <QCryptographicHash>

#include <cstring>

struct Md5::Impl {
    QCryptographicHash hash{QCryptographicHash::Md5};
};

Md5::Md5() : impl_(std::make_unique<Impl>()) {}
Md5::~Md5() = default;

void Md5::reset() { impl_->hash.reset(); }

void Md5::update(const void* bytes, size_t length) {
    impl_->hash.addData(QByteArrayView(static_cast<const char*>(bytes), qsizetype(length)));
}

std::array<uint8_t, 16> Md5::finish() {
    QByteArray digest = impl_->hash.result();
    std::array<uint8_t, 16> out{};
    // Copies at most 16 bytes, so a shorter result leaves the remaining bytes zero.
    std::memcpy(out.data(), digest.constData(), std::min<size_t>(out.size(), size_t(digest.size())));
    return out;
}

std::string Md5::finishHex() {
    static const char* kDigits = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : finish()) {
        // High nibble first, so the byte 0x3c becomes "3c".
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

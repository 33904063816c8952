#include "platform/ImageReader.h"

#include "platform/InputLimits.h"
#include "platform/Log.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Outcome = ImageReader::Outcome;

constexpr char kPngSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
constexpr uint32_t kMaxPngChunkLength = 0x7FFFFFFF;  // the format's own bound
constexpr int kChunkFrameBytes = 12;                  // length, type and CRC around the data

bool isPng(const QByteArray& bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.constData(), kPngSignature, 8) == 0;
}

uint32_t bigEndian32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | u[3];
}

bool isTextChunk(const char* type) {
    return std::memcmp(type, "tEXt", 4) == 0 || std::memcmp(type, "zTXt", 4) == 0 || std::memcmp(type, "iTXt", 4) == 0;
}

// Walks the chunks of a PNG file and answers it without its text chunks, or nothing with the
// reason when a chunk claims more bytes than follow, an ancillary chunk is over its limit or the
// header declares dimensions over the picture limits.
std::optional<QByteArray> checkedPng(const QByteArray& bytes, std::string& reason) {
    std::vector<std::pair<qsizetype, qsizetype>> dropped;  // text chunks as (offset, length)
    qsizetype at = 8;
    while (at + 8 <= bytes.size()) {
        const char* chunk = bytes.constData() + at;
        const uint32_t length = bigEndian32(chunk);
        const qsizetype left = bytes.size() - at;
        if (length > kMaxPngChunkLength || qsizetype(length) + kChunkFrameBytes > left) {
            reason = stringWithFormat("a PNG chunk claims %u bytes where %lld remain", length, (long long)left);
            return std::nullopt;
        }
        const bool ancillary = (chunk[4] & 0x20) != 0;
        if (ancillary && length > InputLimits::kMaxPngAncillaryChunkBytes) {
            reason = stringWithFormat("a PNG ancillary chunk of %u bytes is over the limit of %u", length,
                                      InputLimits::kMaxPngAncillaryChunkBytes);
            return std::nullopt;
        }
        if (std::memcmp(chunk + 4, "IHDR", 4) == 0 && length >= 8) {
            const uint32_t w = bigEndian32(chunk + 8), h = bigEndian32(chunk + 12);
            if (!InputLimits::pictureSizeAllowed(w, h)) {
                reason = stringWithFormat("%u x %u pixels is over the limit", w, h);
                return std::nullopt;
            }
        }
        if (isTextChunk(chunk + 4)) dropped.emplace_back(at, qsizetype(length) + kChunkFrameBytes);
        at += qsizetype(length) + kChunkFrameBytes;
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) break;
    }
    if (dropped.empty()) return bytes;
    QByteArray kept;
    kept.reserve(bytes.size());
    qsizetype from = 0;
    for (const auto& [offset, length] : dropped) {
        kept.append(bytes.constData() + from, offset - from);
        from = offset + length;
    }
    kept.append(bytes.constData() + from, bytes.size() - from);
    return kept;
}

// A JPEG stream ends with the end-of-image marker; the decoder fills a cut-off picture with grey instead of failing.
bool jpegIsComplete(const QByteArray& bytes) {
    bool isJpeg = bytes.size() >= 3 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8;
    if (!isJpeg) return true;
    return bytes.right(64).contains("\xFF\xD9");
}

QImage refuse(const std::string& name, const std::string& reason, Outcome* outcome) {
    vxLog("ImageReader: refused the picture \"%s\": %s", name.c_str(), reason.c_str());
    if (outcome) *outcome = Outcome::Refused;
    return {};
}

bool sizeAllowed(QSize size) { return InputLimits::pictureSizeAllowed(uint64_t(size.width()), uint64_t(size.height())); }

// The refusal of a picture of size pixels.
std::string sizeOverLimit(QSize size) {
    return stringWithFormat("%d x %d pixels is over the limit", size.width(), size.height());
}

// Decodes whole pictures only, after checking the dimensions the header declares; why says what
// was wrong when the bytes are not a picture.
QImage readChecked(const QByteArray& bytes, const std::string& name, Outcome* outcome, std::string& why) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(int(InputLimits::kMaxPictureDecodedBytes >> 20) + 1);
    const QSize size = reader.size();
    if (size.isValid() && !sizeAllowed(size))
        return refuse(name, sizeOverLimit(size), outcome);
    QImage image;
    if (!reader.read(&image)) {
        why = reader.errorString().toStdString();
        return {};
    }
    if (!sizeAllowed(image.size()))
        return refuse(name, sizeOverLimit(image.size()), outcome);
    if (outcome) *outcome = Outcome::Decoded;
    return image;
}

// decode, with why set to what was wrong when the bytes are not a whole picture (nothing logged then).
QImage decodeBytes(const QByteArray& bytes, const std::string& name, Outcome* outcome, std::string& why) {
    if (outcome) *outcome = Outcome::Failed;
    if (size_t(bytes.size()) > InputLimits::kMaxPictureFileBytes)
        return refuse(name, stringWithFormat("%lld bytes are over the limit", (long long)bytes.size()), outcome);
    if (bytes.isEmpty()) {
        why = "it is empty";
        return {};
    }
    if (!jpegIsComplete(bytes)) {
        why = "the JPEG data ends before its end-of-image marker";
        return {};
    }
    if (!isPng(bytes)) return readChecked(bytes, name, outcome, why);
    std::string reason;
    std::optional<QByteArray> png = checkedPng(bytes, reason);
    if (!png) return refuse(name, reason, outcome);
    return readChecked(*png, name, outcome, why);
}

}  // namespace

QImage ImageReader::decode(const QByteArray& bytes, const std::string& name, Outcome* outcome) {
    std::string why;
    return decodeBytes(bytes, name, outcome, why);
}

QImage ImageReader::decodeFile(const std::string& path, Outcome* outcome, std::string* openError) {
    if (outcome) *outcome = Outcome::Failed;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (openError) *openError = file.errorString().toStdString();
        return {};
    }
    const qint64 size = file.size();
    if (size > qint64(InputLimits::kMaxPictureFileBytes))
        return refuse(path, stringWithFormat("the file's %lld bytes are over the limit", (long long)size), outcome);
    const QByteArray bytes = file.read(size);  // never more than was checked, should the file grow
    std::string why;
    Outcome ended = Outcome::Failed;
    QImage image = decodeBytes(bytes, path, &ended, why);
    if (ended == Outcome::Failed) {
        vxLog("ImageReader: cannot decode the picture \"%s\": %s", path.c_str(), why.c_str());
        ended = Outcome::Undecodable;
    }
    if (outcome) *outcome = ended;
    return image;
}

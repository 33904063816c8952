#pragma once
// The limits on pictures and archives read from outside the application: logos and ads from the
// catalogue server, the own ad and the theme archive from the shared keychain store (other
// applications write it), the theme folder's frames, particle and tile-map files. Each is checked
// before anything is decoded or allocated; what breaks one is refused with one log line and
// treated as missing. Every limit is stated here once, with its reason.
#include <cstddef>
#include <cstdint>

namespace InputLimits {

/// Bytes of one picture file or buffer (PNG, JPEG). The largest picture the application draws is
/// a full-screen "-hd" frame of 960 x 640 pixels, under 3 MB even stored without compression.
inline constexpr size_t kMaxPictureFileBytes = 16u << 20;

/// Pixels along either side of a picture. Textures are at most 2048 pixels on a side on the
/// devices the engine targets; twice that leaves room for pictures scaled down before use.
inline constexpr uint32_t kMaxPictureSide = 4096;

/// Bytes of one decoded picture at 4 bytes a pixel: a whole 4096 x 4096 picture, no more.
inline constexpr size_t kMaxPictureDecodedBytes = size_t(kMaxPictureSide) * kMaxPictureSide * 4;

/// Bytes of one PNG ancillary chunk (colour profile, gamma, physical size, ...). Profiles are a
/// few KB and the application reads no other metadata; text chunks are skipped before decoding.
inline constexpr uint32_t kMaxPngAncillaryChunkBytes = 1u << 20;

/// Bytes of one zip archive file. The first-start seed archive and theme archives are a few MB.
inline constexpr size_t kMaxArchiveFileBytes = 64u << 20;

/// Entries (files and folders) of one zip archive; the seed archive holds a few hundred.
inline constexpr size_t kMaxArchiveEntries = 4096;

/// Uncompressed bytes of one archive entry: the catalogue database or one picture.
inline constexpr uint64_t kMaxArchiveEntryBytes = 32u << 20;

/// Uncompressed bytes of a whole archive, so that a small archive cannot fill the disk.
inline constexpr uint64_t kMaxArchiveTotalBytes = 128u << 20;

/// Bytes of one item of the shared keychain store, all fields together. The largest item is a
/// theme archive; an item over the limit reads as missing.
inline constexpr size_t kMaxKeychainItemBytes = kMaxArchiveFileBytes;

/// True when a picture of width x height pixels is within the side and decoded-size limits.
constexpr bool pictureSizeAllowed(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height * 4 <= kMaxPictureDecodedBytes;
}

}  // namespace InputLimits

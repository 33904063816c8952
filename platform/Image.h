#pragma once
// Decoded bitmap images: PNG and JPEG files or data, in-memory pixels, PNG and JPEG
// encoding, and drawing into the byte layouts textures upload.
#include "platform/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Image : public Object {
public:
    /// Decodes a PNG or JPEG file; null when it is missing, and null with a log line saying why
    /// when it is empty, truncated, not an image or breaks the picture limits (platform/ImageReader.h).
    static Ref<Image> imageWithContentsOfFile(const std::string& path);
    /// Decodes PNG or JPEG bytes; null when they are not a whole image or break the picture limits.
    static Ref<Image> imageWithData(const std::vector<uint8_t>& data);
    /// An image of w x h pixels from bytes R, G, B, A (straight alpha), top row first.
    static Ref<Image> imageWithRGBA(unsigned w, unsigned h, const std::vector<uint8_t>& rgba, bool hasAlpha = true);
    /// A mask image (alpha only, no colour space) of w x h coverage bytes, top row first.
    static Ref<Image> maskWithAlpha(unsigned w, unsigned h, const std::vector<uint8_t>& alpha);

    unsigned width() const;
    unsigned height() const;
    /// True when the pixels carry alpha.
    bool hasAlpha() const;
    /// Bits per colour component of the decoded pixels (8 for most files, 5 for 16-bit RGB, 1 for bitmaps).
    int bitsPerComponent() const;
    /// True for a mask: alpha only, no colour space.
    bool isMask() const;

    /// The image encoded as PNG; empty when encoding fails.
    std::vector<uint8_t> pngRepresentation() const;
    /// The image encoded as JPEG at a quality of 0 to 1; empty when encoding fails.
    std::vector<uint8_t> jpegRepresentation(float quality) const;

    /// Draws the image at the top-left of a cleared w x h bitmap with bytes R, G, B, A,
    /// top row first, its last column and row repeated once into the padding beside them. With
    /// keepAlpha the colours are premultiplied by alpha; without it the image is flattened onto
    /// black and every drawn pixel's alpha byte is 255.
    std::vector<uint8_t> drawRGBA(unsigned w, unsigned h, bool keepAlpha) const;
    /// The same pixels as drawRGBA without the padding: use is called once with the image's
    /// width() x height() pixels, top row first, rows bytesPerRow apart (a multiple of 4). No
    /// padded copy is made, so a large picture costs one converted copy at most.
    void withRGBA(bool keepAlpha, const std::function<void(const uint8_t* rows, size_t bytesPerRow)>& use) const;
    /// Draws the image's alpha at the top-left of a cleared w x h bitmap of one byte per pixel,
    /// its last column and row repeated once into the padding beside them.
    std::vector<uint8_t> drawAlpha(unsigned w, unsigned h) const;
    /// A new w x h image holding this one scaled to fill it, clipped to a rectangle whose corners
    /// are quarter circles of radius (square corners when radius is not positive) and transparent
    /// outside the clip. Null for an empty size.
    Ref<Image> roundedRectImage(unsigned w, unsigned h, float radius) const;

    ~Image() override;

private:
    friend struct ImageFactory;
    struct Impl;
    Impl* impl_ = nullptr;  // the decoded pixels
};

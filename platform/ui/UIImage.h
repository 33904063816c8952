#pragma once
// Bitmap images for views: loaded from the bundle by name, from a file or from bytes. A name
// without an extension means a PNG. At screen scale 2 the "name@2x.png" file is picked when
// the bundle or folder has one; its size in points is then half its size in pixels.
#include "platform/Geometry.h"
#include "platform/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QImage;

class UIImage : public Object {
public:
    /// The bundle image called name, from a process-wide cache; null when the bundle has none.
    static Ref<UIImage> imageNamed(const std::string& name);
    /// The image of a file path (its "@2x" twin at scale 2); null when missing or not an image.
    static Ref<UIImage> imageWithContentsOfFile(const std::string& path);
    /// The image of PNG or JPEG bytes at scale 1; null when they are not a whole image.
    static Ref<UIImage> imageWithData(const std::vector<uint8_t>& data);
    /// Empties the named-image cache (memory warnings, tests).
    static void purgeNamedImageCache();

    /// Size in points.
    CGSize size() const;
    /// Pixels per point of the bitmap (2 for an "@2x" file).
    float scale() const { return scale_; }

    /// The pixels (Qt side of the layer).
    const QImage& qImage() const;
    /// Wraps pixels taken at scale (Qt side of the layer).
    static Ref<UIImage> imageWithQImage(const QImage& image, float scale);

    ~UIImage() override;

private:
    UIImage();
    std::unique_ptr<QImage> image_;  // the decoded pixels
    float scale_ = 1;                // pixels per point
};

/// The bundle path of an image name (".png" added when it has no extension), preferring the
/// "@2x" file at screen scale 2; "" when the bundle has none. Answers the scale found in scaleOut.
std::string bundlePathForImageName(const std::string& name, float* scaleOut = nullptr);

/*
 * Turns files, bundle names and bytes into UIImage objects that hold premultiplied ARGB pixels and
 * a scale in pixels per point. Named images resolve through bundlePathForImageName and are cached
 * under the name as given. File loads try the "@2x" twin beside the path first. Byte loads are
 * always at scale 1. Every successful load ends in imageWithQImage.
 */
#include "platform/ui/UIImage.h"

#include "platform/Bundle.h"
#include "platform/ImageReader.h"
#include "platform/Screen.h"

#include <QFileInfo>
#include <QImage>

#include <map>

namespace {

std::map<std::string, Ref<UIImage>>& namedCache() {
    // The cache is allocated once and never deleted, so no destructor runs for it at exit.
    static auto* cache = new std::map<std::string, Ref<UIImage>>();
    return *cache;
}

bool hasExtension(const std::string& name) {
    auto slash = name.find_last_of('/');
    auto dot = name.find_last_of('.');
    // A dot before the last slash belongs to a folder, so "a.b/name" counts as having no
    // extension.
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

/// "dir/name.png" -> "dir/name@2x.png".
std::string doubleScaleName(const std::string& file) {
    auto dot = file.find_last_of('.');
    auto slash = file.find_last_of('/');
    // With no extension the suffix goes at the end: "dir.x/name" becomes "dir.x/name@2x".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file + "@2x";
    return file.substr(0, dot) + "@2x" + file.substr(dot);
}

bool fileExists(const std::string& path) { return !path.empty() && QFileInfo(QString::fromStdString(path)).isFile(); }

Ref<UIImage> load(const std::string& path, float scale) {
    QImage image = ImageReader::decodeFile(path);
    if (image.isNull()) return nullptr;
    return UIImage::imageWithQImage(image, scale);
}

}  // namespace

UIImage::UIImage() : image_(std::make_unique<QImage>()) {}
UIImage::~UIImage() = default;

std::string bundlePathForImageName(const std::string& name, float* scaleOut) {
    // Set to 1 first so callers read 1 whenever no "@2x" file is returned, failures included.
    if (scaleOut) *scaleOut = 1;
    if (name.empty()) return {};
    std::string file = hasExtension(name) ? name : name + ".png";
    Bundle& bundle = Bundle::mainBundle();
    if (mainScreenScale() >= 2) {
        std::string twin = bundle.pathForResource(doubleScaleName(file), "");
        if (!twin.empty()) {
            if (scaleOut) *scaleOut = 2;
            return twin;
        }
    }
    return bundle.pathForResource(file, "");
}

Ref<UIImage> UIImage::imageNamed(const std::string& name) {
    auto& cache = namedCache();
    // Keys are the names as passed, so "a" and "a.png" get separate entries even when they load
    // the same file.
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    float scale = 1;
    std::string path = bundlePathForImageName(name, &scale);
    if (path.empty()) return nullptr;
    Ref<UIImage> image = load(path, scale);
    // Failures are not cached, so a missing name is searched again on every call.
    if (image) cache[name] = image;
    return image;
}

Ref<UIImage> UIImage::imageWithContentsOfFile(const std::string& path) {
    if (path.empty()) return nullptr;
    if (mainScreenScale() >= 2) {
        std::string twin = doubleScaleName(path);
        if (fileExists(twin)) {
            // An "@2x" file that exists but does not decode falls back to the plain path.
            if (Ref<UIImage> image = load(twin, 2)) return image;
        }
    }
    return fileExists(path) ? load(path, 1) : nullptr;
}

Ref<UIImage> UIImage::imageWithData(const std::vector<uint8_t>& data) {
    if (data.empty()) return nullptr;
    // fromRawData does not copy, so these bytes stay valid only while data does; decoding finishes
    // before the function returns.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    QImage image = ImageReader::decode(bytes, "picture data");
    if (image.isNull()) return nullptr;
    return imageWithQImage(image, 1);
}

void UIImage::purgeNamedImageCache() { namedCache().clear(); }

Ref<UIImage> UIImage::imageWithQImage(const QImage& image, float scale) {
    Ref<UIImage> result = Ref<UIImage>::adopt(new UIImage());
    *result->image_ = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A scale of zero or below becomes 1, keeping the division in size() meaningful.
    result->scale_ = scale > 0 ? scale : 1;
    return result;
}

CGSize UIImage::size() const {
    // A 200×100 pixel bitmap at scale 2 measures 100×50 points.
    return {static_cast<float>(image_->width()) / scale_, static_cast<float>(image_->height()) / scale_};
}

const QImage& UIImage::qImage() const { return *image_; }

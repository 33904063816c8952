#include "tests/fuzz/FuzzTargets.h"

#include "engine/core/VXConfiguration.h"
#include "engine/core/VXLabelBMFont.h"
#include "engine/core/VXTexturePVR.h"
#include "engine/core/VXZipUtils.h"
#include "engine/extras/VXImageTGA.h"
#include "engine/extras/VXParticleSystem.h"
#include "engine/extras/VXTMXMapInfo.h"
#include "platform/Image.h"
#include "platform/InputLimits.h"
#include "platform/Json.h"
#include "platform/PropertyList.h"
#include "platform/StringsFile.h"
#include "platform/Utf8.h"
#include "platform/ZipArchive.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

void touch(const unsigned char* p, size_t n) {
    volatile unsigned sum = 0;
    for (size_t i = 0; i < n; ++i) sum = sum + p[i];
}

void require(bool holds) {
    if (!holds) std::abort();
}

// The input written to a scratch file of this process, removed again when the input is done.
class ScratchFile {
public:
    ScratchFile(const char* tag, const uint8_t* data, size_t size)
        : path_((fs::temp_directory_path() / ("vx-" + std::string(tag) + "-fuzz-" + std::to_string(getpid()))).string()) {
        FILE* f = std::fopen(path_.c_str(), "wb");
        if (!f) return;
        std::fwrite(data, 1, size, f);
        written_ = std::fclose(f) == 0;
    }
    ~ScratchFile() {
        std::error_code error;
        fs::remove(path_, error);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    /// Gives the file a new name (kept for removal); false when it cannot.
    bool rename(const std::string& to) {
        std::error_code error;
        fs::rename(path_, to, error);
        if (error) return false;
        path_ = to;
        return true;
    }
    /// The file's path; empty when it could not be written.
    std::string path() const { return written_ ? path_ : std::string(); }

private:
    std::string path_;
    bool written_ = false;
};

std::string_view text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

Ref<VXConfiguration> driver(int flags) {
    VXConfiguration::GLFacts facts;
    facts.extensions = std::string(flags & 1 ? "GL_ARB_texture_non_power_of_two " : "") + (flags & 2 ? "GL_EXT_bgra" : "");
    facts.version = "1.1";
    Ref<VXConfiguration> c = makeRef<VXConfiguration>();
    c->initWithFacts(facts, "4.3");
    return c;
}

// The PVR header check and level split; every level found must lie inside the input. The first
// byte picks the driver: bit 0 non-power-of-two, bit 1 BGRA.
int pvr(const uint8_t* data, size_t size) {
    static const Ref<VXConfiguration> drivers[4] = {driver(0), driver(1), driver(2), driver(3)};
    if (size < 1) return 0;
    VXConfiguration::setSharedConfiguration(drivers[data[0] & 3]);
    // A buffer of exactly the input's size, so any read past it is caught.
    std::vector<unsigned char> file(data + 1, data + size);
    VXTexturePVR reader;
    if (!reader.unpackPVRData(file.data(), uint32_t(file.size()))) return 0;
    const unsigned char* end = file.data() + file.size();
    for (int i = 0; i < reader.numberOfMipmaps(); ++i) {
        const VXPVRMipmap& level = reader.mipmap(i);
        require(level.address >= file.data() && level.address + level.len <= end);
        touch(level.address, level.len);
    }
    return 0;
}

void checkFileReader(int32_t (*reader)(const char*, unsigned char**), const std::string& path) {
    unsigned char* out = nullptr;
    int32_t n = reader(path.c_str(), &out);
    require(n >= 0 || !out);
    if (n >= 0) touch(out, size_t(n));
    std::free(out);
}

// The in-memory inflate (first two bytes: the size hint) and the VXZ and gzip file readers: every
// answer must be a buffer of the length answered, and failures must come back without one.
int zlib(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    unsigned hint = (unsigned(data[0]) << 8 | data[1]) + 1;
    unsigned char* out = nullptr;
    unsigned n = inflateBufferWithHint(data + 2, unsigned(size - 2), &out, hint);
    require(n != 0 || !out);
    if (n) touch(out, n);
    std::free(out);
    ScratchFile file("zlib", data + 2, size - 2);
    if (file.path().empty()) return 0;
    checkFileReader(inflateVxzFile, file.path());
    checkFileReader(inflateGzipFile, file.path());
    return 0;
}

// The TGA reader: a loaded image must be within the picture limits and readable over its whole
// size; a failed load must carry a failure status.
int tga(const uint8_t* data, size_t size) {
    ScratchFile file("tga", data, size);
    sImageTGA* image = file.path().empty() ? nullptr : tgaLoadFile(file.path().c_str());
    if (!image) return 0;
    if (image->status == TGA_OK) {
        require(image->imageData && InputLimits::pictureSizeAllowed(uint64_t(image->width), uint64_t(image->height)));
        touch(image->imageData, size_t(image->width) * size_t(image->height) * (image->pixelDepth / 8));
    }
    tgaFreeImage(image);
    return 0;
}

// The TMX reader: every layer it answers must hold one tile per cell.
int tmx(const uint8_t* data, size_t size) {
    ScratchFile file("tmx", data, size);
    if (file.path().empty() || !file.rename(file.path() + ".tmx")) return 0;
    Ref<VXTMXMapInfo> info = VXTMXMapInfo::formatWithTMXFile(file.path());
    if (!info) return 0;
    for (const Ref<VXTMXLayerInfo>& layer : info->layers()) {
        CGSize s = layer->layerSize();
        require(!layer->hasTiles() || layer->tiles().size() == size_t(s.width) * size_t(s.height));
    }
    return 0;
}

// Property lists: what is read and written again (unless the writer refuses text XML cannot
// carry) must read again.
int plist(const uint8_t* data, size_t size) {
    Value value = PropertyList::read(text(data, size), "fuzz");
    if (value.isNull()) return 0;
    std::optional<std::string> written = PropertyList::write(value);
    if (written) require(!PropertyList::read(*written, "fuzz again").isNull());
    return 0;
}

// .strings tables: a table read is a dictionary of strings.
int strings(const uint8_t* data, size_t size) {
    Value table = StringsFile::read(text(data, size), "fuzz");
    if (table.isNull()) return 0;
    require(table.isDictionary());
    for (const auto& [key, value] : table.asDictionary()) require(value.isString());
    return 0;
}

// JSON: an answer is an object or an array.
int json(const uint8_t* data, size_t size) {
    std::optional<Value> value = parseJson(text(data, size));
    require(!value || value->isDictionary() || value->isArray());
    return 0;
}

// Zip unpacking: nothing may be written outside the target folder, and nothing in it is a link.
int zip(const uint8_t* data, size_t size) {
    const fs::path root = fs::temp_directory_path() / ("vx-zip-fuzz-" + std::to_string(getpid()));
    std::error_code error;
    fs::remove_all(root, error);
    fs::create_directories(root / "sibling", error);
    const fs::path archivePath = root / "a.zip";
    FILE* f = std::fopen(archivePath.c_str(), "wb");
    if (!f) {
        fs::remove_all(root, error);
        return 0;
    }
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    ZipArchive archive;
    if (archive.unzipOpenFile(archivePath.string())) archive.unzipFileTo((root / "sibling" / "out").string(), true);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        const fs::path p = e.path();
        require(!fs::is_symlink(fs::symlink_status(p)));
        require(p == archivePath || p == root / "sibling" || p.string().rfind((root / "sibling" / "out").string(), 0) == 0);
    }
    fs::remove_all(root, error);
    return 0;
}

// Pictures through the platform decoder: a decoded picture is within the limits and drawable.
int image(const uint8_t* data, size_t size) {
    Ref<Image> picture = Image::imageWithData(std::vector<uint8_t>(data, data + size));
    if (!picture) return 0;
    require(InputLimits::pictureSizeAllowed(picture->width(), picture->height()));
    std::vector<uint8_t> rgba = picture->drawRGBA(picture->width(), picture->height(), true);
    require(rgba.size() == size_t(picture->width()) * picture->height() * 4);
    return 0;
}

// Particle files: a property list read as a particle system, its embedded texture decoded.
int particles(const uint8_t* data, size_t size) {
    Value value = PropertyList::read(text(data, size), "fuzz");
    if (!value.isDictionary()) return 0;
    Value::Dictionary d = value.asDictionary();
    d.remove("textureFileName");  // a name would load any file the process can read
    Ref<VXParticleSystem> system = makeRef<VXParticleSystem>();
    const bool read = system->initWithDictionary(d);
    // The scheduler holds every system it updates: unscheduled, this one goes with the input.
    system->cleanup();
    if (read) require(system->totalParticles() <= kVXParticleFileMaxParticles);
    return 0;
}

// "AVA" (the seeds' kerned pair) and every code of the glyph table but the line break, in three lines.
std::string everyGlyphText() {
    std::string text = "AVA\n";
    for (char32_t code = 1; code < kVXBMFontMaxChars; ++code) {
        if (code == U'\n') continue;
        appendUtf8(text, code);
        if (code % (kVXBMFontMaxChars / 2) == 0) text += '\n';
    }
    return text;
}

// Bitmap-font descriptions: every glyph and kerning lookup answers, and a text of every glyph
// lays out (as a label places its sprites) with one finite place per character but the breaks.
int bmfont(const uint8_t* data, size_t size) {
    static const std::string text = everyGlyphText();
    ScratchFile file("fnt", data, size);
    if (file.path().empty()) return 0;
    Ref<VXBMFontConfiguration> font = VXBMFontConfiguration::configurationWithFNTFile(file.path());
    if (!font) return 0;
    volatile uint32_t sum = 0;  // unsigned, so any values add without overflow
    for (uint32_t code = 0; code < kVXBMFontMaxChars; ++code) sum = sum + uint32_t(font->fontDef(code).xAdvance);
    sum = sum + uint32_t(font->kerningAmount(65, 86));
    const VXBMFontLayout layout = layOutBMFontText(*font, text);
    require(layout.glyphs.size() == size_t(kVXBMFontMaxChars - 2) + 3);
    for (const VXBMFontGlyphPlace& place : layout.glyphs)
        require(std::isfinite(place.position.x) && std::isfinite(place.position.y));
    require(std::isfinite(layout.size.width) && std::isfinite(layout.size.height));
    return 0;
}

}  // namespace

const std::vector<FuzzTarget>& fuzzTargets() {
    static const std::vector<FuzzTarget> targets = {
        {"pvr", pvr},   {"zlib", zlib},       {"tga", tga},         {"tmx", tmx},
        {"plist", plist}, {"strings", strings}, {"json", json},     {"zip", zip},
        {"image", image}, {"particles", particles}, {"bmfont", bmfont},
    };
    return targets;
}

const FuzzTarget* findFuzzTarget(std::string_view name) {
    for (const FuzzTarget& t : fuzzTargets())
        if (name == t.name) return &t;
    return nullptr;
}

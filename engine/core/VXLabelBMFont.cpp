/*
 * Parses text bitmap-font descriptions into per-process cached configurations and lays out UTF-8
 * text with them. A configuration keeps a fixed glyph table indexed by code, a uthash table of
 * kerning pairs, the line height and the image path. layOutBMFontText turns the text into glyph
 * centres and a total size. VXLabelBMFont keeps one sprite per character index under its batch
 * node and reuses it on later layouts. New strings hide every sprite first, and the layout then
 * shows again only the ones it needs.
 */
#include "engine/core/VXLabelBMFont.h"

#include "engine/core/VXFileUtils.h"
#include "engine/core/VXSprite.h"
#include "platform/Log.h"

#include <uthash.h>

#include <algorithm>
#include <cinttypes>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

// The key packs the pair the same way in parseKerningEntry and kerningAmount, e.g. first 65 and
// second 86 give 0x00410056.
struct _KerningHashElement {
    int32_t key;     // first character << 16 | second character
    int32_t amount;  // pixels
    UT_hash_handle hh;
};

namespace {
std::map<std::string, Ref<VXBMFontConfiguration>>* configurations = nullptr;  // made on first use

// An all-default glyph: zero rectangle, offsets and advance, so an out-of-range code takes no
// space.
const _BMFontDef kNoGlyph{};

// The integer at the start of the text after the n-th "=" of the line; 0 when there is none.
int32_t partValue(const std::string& line, int n) {
    // For "char id=65 x=2" and n = 1 the scan starts after the first "=" and reads 65; n = 0
    // parses from the first character. Digits stop at the first non-digit, and the magnitude is
    // capped at INT32_MAX.
    size_t at = 0;
    for (int i = 0; i < n; ++i) {
        at = line.find('=', at);
        if (at == std::string::npos) return 0;
        ++at;
    }
    bool negative = at < line.size() && line[at] == '-';
    if (at < line.size() && (line[at] == '-' || line[at] == '+')) ++at;
    int64_t value = 0;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
        value = std::min<int64_t>(value * 10 + (line[at] - '0'), INT32_MAX);
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// The text after the n-th "=" up to the next "=" (empty when there is none).
std::string partText(const std::string& line, int n) {
    size_t at = 0;
    for (int i = 0; i < n; ++i) {
        at = line.find('=', at);
        if (at == std::string::npos) return {};
        ++at;
    }
    // When no further "=" exists, npos - at is still huge, so substr takes the rest of the line.
    // For 'page id=0 file="a.png"' and n = 2 this gives "a.png" with its quotes.
    return line.substr(at, line.find('=', at) - at);
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The code points of UTF-8 text; a byte that starts no valid sequence counts as U+FFFD.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the count of continuation bytes: 0xxxxxxx none, 110xxxxx
        // one, 1110xxxx two, 11110xxx three. Any other lead byte is invalid.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // A sequence cut off by the end of the text is invalid. For example, C3 A9 gives (0x03 <<
        // 6) | 0x29 = U+00E9.
        bool valid = extra >= 0 && i + extra < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(text[i + k]);
            valid = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(valid ? cp : U'\uFFFD');
        // After an invalid sequence only one byte is skipped, so its would-be continuation bytes
        // are read again as lead bytes.
        i += valid ? size_t(extra) + 1 : 1;
    }
    return out;
}
}  // namespace

// ---- Configuration

Ref<VXBMFontConfiguration> cachedFontConfigurationForFile(const std::string& fntFile) {
    // operator[] inserts an empty Ref on first sight of a name, and creation fills it. A slot left
    // null is retried on the next call.
    if (!configurations) configurations = new std::map<std::string, Ref<VXBMFontConfiguration>>();
    Ref<VXBMFontConfiguration>& slot = (*configurations)[fntFile];
    if (!slot) slot = VXBMFontConfiguration::configurationWithFNTFile(fntFile);
    return slot;
}

Ref<VXBMFontConfiguration> VXBMFontConfiguration::configurationWithFNTFile(const std::string& fntFile) {
    return create<VXBMFontConfiguration>(&VXBMFontConfiguration::initWithFNTfile, fntFile);
}

VXBMFontConfiguration::VXBMFontConfiguration() = default;

VXBMFontConfiguration::~VXBMFontConfiguration() { purgeKerningDictionary(); }

bool VXBMFontConfiguration::initWithFNTfile(const std::string& fntFile) {
    kerningDictionary_ = nullptr;
    parseConfigFile(fntFile);
    return true;
}

std::string VXBMFontConfiguration::description() const {
    return stringWithFormat("<%s = %08" PRIXPTR " | Kernings:%u | Image = %s>", className().c_str(),
                            reinterpret_cast<uintptr_t>(this), kerningCount(), atlasName_.c_str());
}

void VXBMFontConfiguration::parseConfigFile(const std::string& fntFile) {
    std::ifstream in(VXFileUtils::fullPathFromRelativePath(fntFile), std::ios::binary);
    if (!in) {
        vxLog("VXBMFontConfiguration: cannot read %s", fntFile.c_str());
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Drops the carriage return of CRLF files so that values and quoted names end cleanly.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The order matters: "chars c" must be tested before "char", since "char" is also a prefix
        // of "chars count".
        if (startsWith(line, "info face")) {
            // not needed
        } else if (startsWith(line, "common lineHeight")) {
            parseCommonArguments(line);
        } else if (startsWith(line, "page id")) {
            parseImageFileName(line, fntFile);
        } else if (startsWith(line, "chars c")) {
            // not needed
        } else if (startsWith(line, "char")) {
            _BMFontDef def;
            parseCharacterDefinition(line, &def);
            // Codes from 2048 up (and negative ones, marked by parseCharacterDefinition) are
            // dropped. A code given twice keeps its last definition.
            if (def.charID < kVXBMFontMaxChars) BMFontArray_[def.charID] = def;
        } else if (startsWith(line, "kernings count")) {
            parseKerningCapacity(line);
        } else if (startsWith(line, "kerning first")) {
            parseKerningEntry(line);
        }
    }
}

void VXBMFontConfiguration::parseCommonArguments(const std::string& line) {
    // A negative line height is clamped to 0.
    commonHeight_ = static_cast<uint32_t>(std::max(0, partValue(line, 1)));
}

void VXBMFontConfiguration::parseImageFileName(const std::string& line, const std::string& fntFile) {
    // The text after the second "=" holds the quoted file name. Anything after the closing quote
    // is ignored.
    std::string quoted = partText(line, 2);
    size_t open = quoted.find('"');
    size_t close = open == std::string::npos ? open : quoted.find('"', open + 1);
    if (close == std::string::npos) {
        vxLog("VXBMFontConfiguration: no quoted image name in %s", fntFile.c_str());
        atlasName_.clear();
        return;
    }
    std::string name = quoted.substr(open + 1, close - open - 1);
    std::string folder = VXPath::deletingLastPathComponent(fntFile);
    // The image is resolved next to the description file, and a description in the bundle root
    // gives the bare name.
    atlasName_ = folder.empty() ? name : folder + "/" + name;
}

void VXBMFontConfiguration::parseCharacterDefinition(const std::string& line, _BMFontDef* def) {
    int32_t code = partValue(line, 1);
    // Codes outside the table are marked so that the caller skips them.
    def->charID = code < 0 ? kVXBMFontMaxChars : static_cast<uint32_t>(code);
    def->rect = CGRectMake(float(partValue(line, 2)), float(partValue(line, 3)), float(partValue(line, 4)),
                           float(partValue(line, 5)));
    def->xOffset = partValue(line, 6);
    def->yOffset = partValue(line, 7);
    def->xAdvance = partValue(line, 8);
}

void VXBMFontConfiguration::parseKerningEntry(const std::string& line) {
    int32_t first = partValue(line, 1);
    // The second code is masked to 16 bits and the first fills the high half. A pair listed twice
    // is added twice, since HASH_ADD_INT does not look for an existing key.
    int32_t second = partValue(line, 2) & 0xFFFF;
    auto* element = new _KerningHashElement{};
    element->key = static_cast<int32_t>((static_cast<uint32_t>(first) << 16) | static_cast<uint32_t>(second));
    element->amount = partValue(line, 3);
    HASH_ADD_INT(kerningDictionary_, key, element);
}

void VXBMFontConfiguration::parseInfoArguments(const std::string& line) {
    std::string paddings = partText(line, 11);
    int32_t values[4] = {0, 0, 0, 0};
    std::istringstream parts(paddings);
    std::string piece;
    for (int i = 0; i < 4 && std::getline(parts, piece, ','); ++i) values[i] = partValue(piece, 0);
    // The comma-separated values are read as top, right, bottom, left. A trailing attribute name
    // in the last piece ("3 spacing") is ignored because partValue stops at the first non-digit.
    padding_ = {values[3], values[0], values[1], values[2]};
}

void VXBMFontConfiguration::purgeKerningDictionary() {
    _KerningHashElement *element, *next;
    // HASH_ITER keeps the next element in a second variable, so deleting the current one during
    // the walk is allowed.
    HASH_ITER(hh, kerningDictionary_, element, next) {
        HASH_DEL(kerningDictionary_, element);
        delete element;
    }
    kerningDictionary_ = nullptr;
}

const _BMFontDef& VXBMFontConfiguration::fontDef(uint32_t code) const {
    // Codes beyond the table share the empty kNoGlyph instead of reading past the array.
    return code < kVXBMFontMaxChars ? BMFontArray_[code] : kNoGlyph;
}

int32_t VXBMFontConfiguration::kerningAmount(uint16_t first, uint16_t second) const {
    int32_t key = static_cast<int32_t>((uint32_t(first) << 16) | second);
    _KerningHashElement* element = nullptr;
    HASH_FIND_INT(kerningDictionary_, &key, element);
    return element ? element->amount : 0;
}

unsigned VXBMFontConfiguration::kerningCount() const { return HASH_COUNT(kerningDictionary_); }

// ---- Layout

VXBMFontLayout layOutBMFontText(const VXBMFontConfiguration& font, const std::string& text) {
    std::vector<char32_t> chars = codePoints(text);
    VXBMFontLayout layout;
    // Empty text gives no glyphs and a zero size.
    if (chars.empty()) return layout;
    // In 64 bits: the file's values are 32-bit, so only a text of 2^31 characters could overflow the sums.
    auto lineHeight = static_cast<int64_t>(font.commonHeight());
    // The last character is left out of the count, so a trailing line break adds no line. For
    // "ab\ncd" with line height 32 there are 2 lines and a total height of 64, and the first
    // line's baseline row starts at y = 32.
    auto lines = 1 + static_cast<int64_t>(std::count(chars.begin(), chars.end() - 1, U'\n'));
    int64_t totalHeight = lineHeight * lines;
    int64_t nextX = 0, nextY = totalHeight - lineHeight, longest = 0;
    // 0xFFFF as the first "previous" makes the first character's kerning look up the pair (0xFFFF,
    // c).
    char32_t previous = 0xFFFF;
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i];
        if (c == U'\n') {
            nextX = 0;
            nextY -= lineHeight;
            continue;
        }
        // Only pairs within 16 bits can be kerned. Characters above that get no kerning because
        // the keys hold two 16-bit codes.
        int32_t kerning = previous <= 0xFFFF && c <= 0xFFFF ? font.kerningAmount(uint16_t(previous), uint16_t(c)) : 0;
        const _BMFontDef& glyph = font.fontDef(c);
        // The sprite position is the glyph's centre. With nextX 0, xOffset 2, width 20 and kerning
        // -1, x = 0 + 2 + 10 - 1 = 11; with nextY 32, line height 32, yOffset 4 and height 24, y =
        // 32 + 28 - 12 = 48.
        float x = float(nextX + glyph.xOffset) + glyph.rect.size.width / 2 + float(kerning);
        float y = float(nextY + (lineHeight - glyph.yOffset)) - glyph.rect.size.height / 2;
        layout.glyphs.push_back({static_cast<int>(i), glyph.rect, CGPointMake(x, y)});
        nextX += int64_t(glyph.xAdvance) + kerning;
        previous = c;
        // The widest pen position over all lines becomes the layout width.
        longest = std::max(longest, nextX);
    }
    layout.size = CGSizeMake(float(longest), float(totalHeight));
    return layout;
}

// ---- Label

Ref<VXLabelBMFont> VXLabelBMFont::labelWithString(const std::string& string, const std::string& fntFile) {
    return create<VXLabelBMFont>(&VXLabelBMFont::initWithString, string, fntFile);
}

void VXLabelBMFont::purgeCachedData() {
    // Only the cache is emptied. Labels keep their configuration through their own Ref.
    if (configurations) configurations->clear();
}

bool VXLabelBMFont::initWithString(const std::string& string, const std::string& fntFile) {
    configuration_ = cachedFontConfigurationForFile(fntFile);
    // The batch capacity counts every code point, line breaks included, because sprites are tagged
    // by character index.
    auto capacity = static_cast<uint32_t>(codePoints(string).size());
    if (!VXSpriteBatchNode::initWithFile(configuration_->atlasName(), capacity)) return false;
    opacity_ = 255;
    color_ = kVXWhite;
    setContentSizeInPixels(CGSizeZero);
    VXTexture2D* tex = texture();
    // With a premultiplied texture, opacity also scales the glyph colours.
    opacityModifyRGB_ = tex && tex->hasPremultipliedAlpha();
    anchorPoint_ = CGPointMake(0.5f, 0.5f);
    // Runs last, because createFontChars reads the colour, opacity and flag set above.
    setString(string);
    return true;
}

int32_t VXLabelBMFont::kerningAmountForFirst(uint16_t first, uint16_t second) const {
    return configuration_->kerningAmount(first, second);
}

void VXLabelBMFont::createFontChars() {
    VXBMFontLayout layout = layOutBMFontText(*configuration_, string_);
    for (const VXBMFontGlyphPlace& place : layout.glyphs) {
        // A sprite from an earlier string is reused for the same index, so changing the text
        // allocates only for new indices.
        auto* sprite = static_cast<VXSprite*>(getChildByTag(place.index));
        if (sprite) {
            sprite->setTextureRectInPixels(place.rect, false, place.rect.size);
            sprite->setVisible(true);
            // Opacity is reset to 255 so that a reused sprite does not keep an older value. The
            // label's own opacity is then applied only when it is not 255.
            sprite->setOpacity(255);
        } else {
            Ref<VXSprite> made = makeRef<VXSprite>();
            made->initWithBatchNodeRectInPixels(this, place.rect);
            addChild(made, 0, place.index);
            sprite = made.get();
        }
        sprite->setPositionInPixels(place.position);
        sprite->setOpacityModifyRGB(opacityModifyRGB_);
        sprite->setColor(color_);
        if (opacity_ != 255) sprite->setOpacity(opacity_);
    }
    // The content size becomes the layout size: the longest line by the total height.
    setContentSizeInPixels(layout.size);
}

void VXLabelBMFont::setString(const std::string& string) {
    string_ = string;
    // Every child is hidden first, so characters beyond the new text stay hidden rather than being
    // removed.
    if (VXArray* kids = children())
        for (VXNode* child : kids->objects<VXNode>()) child->setVisible(false);
    createFontChars();
}

// A null pointer is treated as an empty string.
void VXLabelBMFont::setCString(const char* string) { setString(string ? string : ""); }

void VXLabelBMFont::setColor(_vxColor3B color) {
    color_ = color;
    if (VXArray* kids = children())
        for (VXSprite* child : kids->objects<VXSprite>()) child->setColor(color);
}

void VXLabelBMFont::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    if (VXArray* kids = children())
        for (VXSprite* child : kids->objects<VXSprite>()) child->setOpacity(opacity);
}

void VXLabelBMFont::setOpacityModifyRGB(bool modify) {
    opacityModifyRGB_ = modify;
    if (VXArray* kids = children())
        for (VXSprite* child : kids->objects<VXSprite>()) child->setOpacityModifyRGB(modify);
}

void VXLabelBMFont::setAnchorPoint(CGPoint point) {
    // An unchanged anchor returns early, which skips a full relayout.
    if (CGPointEqualToPoint(point, anchorPoint_)) return;
    VXSpriteBatchNode::setAnchorPoint(point);
    createFontChars();
}

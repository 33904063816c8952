/*
 * Makes text labels that draw their whole string into a new texture on each setString. The sizes
 * given in points are turned into pixels with the content scale at init, and the texture is drawn
 * with a font family found from the name. The factories build a plain object and return null when
 * init fails.
 */
#include "engine/core/VXLabelTTF.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXFileUtils.h"
#include "engine/core/VXTexture2D.h"
#include "platform/FontNames.h"
#include "platform/Log.h"

#include <cinttypes>

Ref<VXLabelTTF> VXLabelTTF::labelWithString(const std::string& string, CGSize dimensions, int alignment,
                                            int lineBreakMode, const std::string& fontName, float fontSize) {
    Ref<VXLabelTTF> label = makeRef<VXLabelTTF>();
    // Init failure gives null rather than a half-built label.
    if (!label->initWithString(string, dimensions, alignment, lineBreakMode, fontName, fontSize)) return nullptr;
    return label;
}

Ref<VXLabelTTF> VXLabelTTF::labelWithString(const std::string& string, CGSize dimensions, int alignment,
                                            const std::string& fontName, float fontSize) {
    // Line-break mode 0 is word wrap.
    return labelWithString(string, dimensions, alignment, 0, fontName, fontSize);
}

Ref<VXLabelTTF> VXLabelTTF::labelWithString(const std::string& string, const std::string& fontName, float fontSize) {
    Ref<VXLabelTTF> label = makeRef<VXLabelTTF>();
    if (!label->initWithString(string, fontName, fontSize)) return nullptr;
    return label;
}

// Always false, so a label made through plain init fails. The real inits call VXSprite::init
// directly.
bool VXLabelTTF::init() { return false; }

bool VXLabelTTF::initWithString(const std::string& string, CGSize dimensions, int alignment, int lineBreakMode,
                                const std::string& fontName, float fontSize) {
    if (!VXSprite::init()) return false;
    // Points become pixels. At scale 2 a 12-point font becomes 24 pixels and a 100 x 40 box
    // becomes 200 x 80.
    float scale = vxContentScaleFactor();
    dimensions_ = CGSizeMake(dimensions.width * scale, dimensions.height * scale);
    alignment_ = alignment;
    lineBreakMode_ = lineBreakMode;
    fontName_ = fontName;
    fontSize_ = fontSize * scale;
    setString(string);
    return true;
}

bool VXLabelTTF::initWithString(const std::string& string, CGSize dimensions, int alignment,
                                const std::string& fontName, float fontSize) {
    return initWithString(string, dimensions, alignment, 0, fontName, fontSize);
}

bool VXLabelTTF::initWithString(const std::string& string, const std::string& fontName, float fontSize) {
    return initWithString(string, CGSizeZero, 0, 0, fontName, fontSize);
}

void VXLabelTTF::setString(const std::string& string) {
    string_ = string;
    auto texture = makeRef<VXTexture2D>();
    std::string family = fontFamily();
    // Only a box of exactly (0, 0) fits the text. A box with just one zero side still uses the
    // boxed form.
    bool made = dimensions_.width == 0 && dimensions_.height == 0
                    ? texture->initWithString(string_, family, fontSize_)
                    : texture->initWithString(string_, dimensions_, alignment_, lineBreakMode_, family, fontSize_);
    // A failed draw leaves no texture and a zero rectangle, so the label shows nothing.
    if (!made) texture = nullptr;
    setTexture(texture);
    CGRect rect = CGRectZero;
    // The rectangle covers the texture's whole content size.
    if (texture) rect.size = texture->contentSize();
    setTextureRect(rect);
}

std::string VXLabelTTF::description() const {
    return stringWithFormat("<%s = %08" PRIXPTR " | FontSize = %.1f>", className().c_str(),
                            reinterpret_cast<uintptr_t>(this), double(fontSize_));
}

std::string VXLabelTTF::fontFamily() const {
    if (!FontNames::isFontFileName(fontName_)) return FontNames::systemFontStandIn(fontName_);
    std::string family = FontNames::familyOfFontFile(VXFileUtils::fullPathFromRelativePath(fontName_));
    // An unreadable font file gives an empty family, which is logged and then passed to the
    // texture as it is.
    if (family.empty()) vxLog("VXLabelTTF: cannot read the font file %s", fontName_.c_str());
    return family;
}

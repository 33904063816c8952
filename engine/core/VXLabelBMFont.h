#pragma once
// Text from a bitmap font: a description file (the text form of the format) lists each glyph's
// rectangle in one image, its offsets and advance, and kerning pairs. The label is a batch node
// with one sprite per character, so a whole text draws in one call.
#include "engine/core/VXProtocols.h"
#include "engine/core/VXSpriteBatchNode.h"
#include "platform/Object.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// One glyph of a bitmap font; all values in pixels.
struct _BMFontDef {
    uint32_t charID = 0;
    CGRect rect;           // in the font image
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int32_t xAdvance = 0;
};

struct _BMFontPadding {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

/// A kerning pair in the configuration's hash table (defined where the table is used).
struct _KerningHashElement;

/// The glyph table holds character codes below this.
inline constexpr uint32_t kVXBMFontMaxChars = 2048;

/// A parsed font description.
class VXBMFontConfiguration : public Object {
public:
    /// The configuration of the description file; an unreadable file gives one without glyphs.
    static Ref<VXBMFontConfiguration> configurationWithFNTFile(const std::string& fntFile);

    VXBMFontConfiguration();
    ~VXBMFontConfiguration() override;

    /// No kerning yet, then the file's lines; answers true (an unreadable file leaves everything empty).
    bool initWithFNTfile(const std::string& fntFile);
    /// "<VXBMFontConfiguration = ADDRESS | Kernings:n | Image = path>".
    std::string description() const override;

    /// Reads the file (through the bundle and the "-hd" rule) and handles it line by line.
    void parseConfigFile(const std::string& fntFile);
    /// "common lineHeight": the line height.
    void parseCommonArguments(const std::string& line);
    /// "page id": the image path beside the description; a name without quotes gives no image.
    void parseImageFileName(const std::string& line, const std::string& fntFile);
    /// "char": one glyph's code, rectangle, offsets and advance.
    void parseCharacterDefinition(const std::string& line, _BMFontDef* def);
    /// "kernings count": the count is not needed.
    void parseKerningCapacity(const std::string& line) {}
    /// "kerning first": one pair; a pair given twice is stored twice and a lookup finds one of them.
    void parseKerningEntry(const std::string& line);
    /// "info face": the padding (top, right, bottom, left); nothing calls it.
    void parseInfoArguments(const std::string& line);
    /// Frees every kerning pair and the table.
    void purgeKerningDictionary();

    /// The glyph of the code; codes outside the table have the empty glyph.
    const _BMFontDef& fontDef(uint32_t code) const;
    /// The kerning amount of the pair; 0 when there is none.
    int32_t kerningAmount(uint16_t first, uint16_t second) const;
    unsigned kerningCount() const;
    uint32_t commonHeight() const { return commonHeight_; }
    const _BMFontPadding& padding() const { return padding_; }
    /// The font image's path: the description's directory joined with the "page" file name.
    const std::string& atlasName() const { return atlasName_; }

private:
    std::array<_BMFontDef, kVXBMFontMaxChars> BMFontArray_{};  // glyphs by character code
    uint32_t commonHeight_ = 0;                // line height in pixels
    _BMFontPadding padding_;                   // read only by parseInfoArguments
    std::string atlasName_;                    // the font image's path
    _KerningHashElement* kerningDictionary_ = nullptr;  // kerning pairs; null when none
};

/// The process-wide configuration of a description file, parsed on first use.
Ref<VXBMFontConfiguration> cachedFontConfigurationForFile(const std::string& fntFile);

/// Where one character of a laid-out text goes.
struct VXBMFontGlyphPlace {
    int index = 0;      // the character's index in the text, also its sprite's tag
    CGRect rect;        // the glyph's rectangle in the font image
    CGPoint position;   // the glyph's centre in pixels from the text's bottom left
};

/// A text laid out in a font: its glyphs' places and its size in pixels.
struct VXBMFontLayout {
    std::vector<VXBMFontGlyphPlace> glyphs;  // one per character other than a line break
    CGSize size;                              // the longest line by the lines' total height
};

/// Lays UTF-8 text out in lines from the top with the font's offsets, advances and kerning.
VXBMFontLayout layOutBMFontText(const VXBMFontConfiguration& font, const std::string& text);


class VXLabelBMFont : public VXSpriteBatchNode, public VXLabelProtocol, public VXRGBAProtocol {
public:
    /// A label of the string in the font of the description file.
    static Ref<VXLabelBMFont> labelWithString(const std::string& string, const std::string& fntFile);
    /// Empties the configuration cache.
    static void purgeCachedData();

    /// The cached configuration, the batch node over its image, white and opaque, then the string.
    virtual bool initWithString(const std::string& string, const std::string& fntFile);

    /// The kerning of the pair in the label's font; 0 when there is none.
    int32_t kerningAmountForFirst(uint16_t first, uint16_t second) const;
    /// Lays the characters out in lines from the top, reusing the glyph sprite of each index.
    void createFontChars();

    /// Hides every glyph sprite, then lays out the new string.
    void setString(const std::string& string) override;
    const std::string& string() const override { return string_; }
    /// As setString with a zero-terminated UTF-8 string (null counts as empty).
    void setCString(const char* string);

    _vxColor3B color() const override { return color_; }
    /// Stores the colour and gives it to every glyph sprite.
    void setColor(_vxColor3B color) override;
    uint8_t opacity() const override { return opacity_; }
    /// Stores the opacity and gives it to every glyph sprite.
    void setOpacity(uint8_t opacity) override;
    /// Stores the flag and gives it to every glyph sprite.
    void setOpacityModifyRGB(bool modify) override;
    bool doesOpacityModifyRGB() const override { return opacityModifyRGB_; }
    /// The node's setter, then the layout again; nothing when unchanged.
    void setAnchorPoint(CGPoint point) override;

    VXBMFontConfiguration* configuration() const { return configuration_.get(); }

private:
    std::string string_;                       // the text shown
    Ref<VXBMFontConfiguration> configuration_;  // the font; retained
    uint8_t opacity_ = 255;                    // 0-255
    _vxColor3B color_ = kVXWhite;              // given to the glyphs
    bool opacityModifyRGB_ = false;            // given to the glyphs
};

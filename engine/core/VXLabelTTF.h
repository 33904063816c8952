#pragma once
// A sprite that shows a string drawn in a font: every setString draws the whole text into a new
// alpha-only texture, tinted by the sprite's colour. For text that changes rarely.
#include "engine/core/VXProtocols.h"
#include "engine/core/VXSprite.h"

#include <cstdint>
#include <string>

class VXLabelTTF : public VXSprite, public VXLabelProtocol {
public:
    /// A label of the text in a box of `dimensions` points ((0, 0): fit the text) with the alignment
    /// (0 left, 1 centre, 2 right) and line-break mode (0 word wrap); the font size is in points.
    static Ref<VXLabelTTF> labelWithString(const std::string& string, CGSize dimensions, int alignment,
                                           int lineBreakMode, const std::string& fontName, float fontSize);
    /// As above with word wrap.
    static Ref<VXLabelTTF> labelWithString(const std::string& string, CGSize dimensions, int alignment,
                                           const std::string& fontName, float fontSize);
    /// A label whose box fits the text.
    static Ref<VXLabelTTF> labelWithString(const std::string& string, const std::string& fontName, float fontSize);

    /// Refused: a label needs a string, a font name and a size.
    bool init() override;
    /// The sprite's defaults, then the box and font size in pixels, alignment, line breaks, font and text.
    /// The font name is an installed family, one of the phone's system fonts (drawn in a stand-in) or
    /// the name of a TrueType or OpenType file in the bundle.
    virtual bool initWithString(const std::string& string, CGSize dimensions, int alignment, int lineBreakMode,
                                const std::string& fontName, float fontSize);
    /// As above with word wrap.
    virtual bool initWithString(const std::string& string, CGSize dimensions, int alignment,
                                const std::string& fontName, float fontSize);
    /// A box that fits the text, left aligned, word wrap.
    virtual bool initWithString(const std::string& string, const std::string& fontName, float fontSize);

    /// Draws the text into a new texture and shows all of it; an unknown font shows nothing.
    void setString(const std::string& string) override;
    const std::string& string() const override { return string_; }
    /// "<VXLabelTTF = ADDRESS | FontSize = s>" with the size in pixels.
    std::string description() const override;

    CGSize dimensions() const { return dimensions_; }
    int alignment() const { return alignment_; }
    const std::string& fontName() const { return fontName_; }
    float fontSize() const { return fontSize_; }
    int lineBreakMode() const { return lineBreakMode_; }

private:
    /// The family the texture is drawn with: a font file's family, a system font's stand-in or the name.
    std::string fontFamily() const;

    CGSize dimensions_;       // the text box in pixels; (0, 0) fits the box to the text
    int32_t alignment_ = 0;   // 0 left, 1 centre, 2 right
    std::string fontName_;    // as given
    float fontSize_ = 0;      // in pixels
    int32_t lineBreakMode_ = 0;  // 0 word wrap
    std::string string_;      // the text shown
};

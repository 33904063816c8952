#pragma once
// A view that draws one text: in its font and colour, aligned left, centred or right, on one
// line cut short with "..." or on several lines wrapped at words (numberOfLines 0: as many as
// fit), centred vertically in the bounds, with an optional shadow. Labels take no touches
// and have a white background until told otherwise.
#include "platform/ui/UIView.h"

#include <string>

class UILabel : public UIView {
public:
    UILabel();
    explicit UILabel(CGRect frame);

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const UIFont& font() const { return font_; }
    void setFont(const UIFont& font);
    UIColor textColor() const { return textColor_; }
    void setTextColor(UIColor color);
    UITextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(UITextAlignment alignment);
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int lines);
    /// No shadow while the colour is clear.
    UIColor shadowColor() const { return shadowColor_; }
    void setShadowColor(UIColor color);
    CGSize shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(CGSize offset);

    void drawContent(QPainter& painter) override;

private:
    std::string text_;
    UIFont font_ = UIFont::systemFontOfSize(17);
    UIColor textColor_ = UIColor::blackColor();
    UITextAlignment alignment_ = UITextAlignment::Left;
    int lines_ = 1;
    UIColor shadowColor_;
    CGSize shadowOffset_{0, -1};
};

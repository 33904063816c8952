#pragma once
// A button with an image and a background image per state. The background image is stretched
// over the bounds; the image keeps its own size (shrunk to fit when larger) and is centred.
// A state without its own image uses the normal one, darkened while highlighted and faded
// while disabled.
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImage.h"

#include <map>

class UIButton : public UIControl {
public:
    /// A new button of type (custom buttons draw only their images).
    static Ref<UIButton> buttonWithType(UIButtonType type);
    UIButton() = default;
    explicit UIButton(CGRect frame) : UIControl(frame) {}

    UIButtonType buttonType() const { return type_; }
    void setImage(UIImage* image, unsigned state);
    void setBackgroundImage(UIImage* image, unsigned state);
    /// The image set for exactly state, or nullptr.
    UIImage* imageForState(unsigned state) const;
    UIImage* backgroundImageForState(unsigned state) const;
    /// The image drawn now (with the normal image as fallback).
    UIImage* currentImage() const;
    UIImage* currentBackgroundImage() const;

    void drawContent(QPainter& painter) override;

private:
    UIImage* pick(const std::map<unsigned, Ref<UIImage>>& images, bool* fallback) const;

    UIButtonType type_ = UIButtonType::Custom;
    std::map<unsigned, Ref<UIImage>> images_;       // by state
    std::map<unsigned, Ref<UIImage>> backgrounds_;  // by state
};

#pragma once
// A view that shows an image stretched over its bounds, or plays a list of images as a frame
// animation: animationDuration seconds per pass (1/30 s a frame when 0), animationRepeatCount
// passes (0: without end). The frames advance on the main loop's clock; after the last pass
// the view shows its image again. Image views take no touches until interaction is enabled.
#include "platform/ui/UIImage.h"
#include "platform/ui/UIView.h"

#include <cstdint>
#include <vector>

class UIImageView : public UIView {
public:
    UIImageView();
    explicit UIImageView(CGRect frame);
    /// An image view framed (0, 0, image size) showing image (which may be null).
    explicit UIImageView(UIImage* image);
    ~UIImageView() override;

    UIImage* image() const { return image_.get(); }
    void setImage(UIImage* image);
    const std::vector<Ref<UIImage>>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<Ref<UIImage>> images);
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    int animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(int count) { animationRepeatCount_ = count; }

    /// Plays the animation images from the first; nothing when there are none.
    void startAnimating();
    /// Stops the animation and shows the image.
    void stopAnimating();
    bool isAnimating() const { return timer_ != 0; }
    /// The image on screen now: the current frame while animating, else the image.
    UIImage* displayedImage() const;

    void drawContent(QPainter& painter) override;

protected:
    /// Draws from fading out and to fading in over the bounds, progress (0 to 1) of the way.
    void drawCrossFade(QPainter& painter, const UIImage* from, const UIImage* to, double progress);

private:
    void step();

    Ref<UIImage> image_;
    std::vector<Ref<UIImage>> animationImages_;
    double animationDuration_ = 0;   // seconds per pass
    int animationRepeatCount_ = 0;   // passes; 0 repeats without end
    uint64_t timer_ = 0;             // the frame timer while animating
    std::size_t frame_ = 0;          // frames shown since the start
};

/*
 * Builds a button that can hold two image faces and flip between them. setImage1 adds the first
 * face as a subview and keeps both faces in showViews_. changeView runs inside one animation block
 * and flips each face's membership in the button.
 */
#include "shell/views/MyUIButton.h"

Ref<MyUIButton> MyUIButton::buttonWithType(UIButtonType) {
    // Every shell button is a custom one: it draws only its images.
    return makeRef<MyUIButton>();
}

void MyUIButton::setImage1(UIImage* image1, UIImage* image2) {
    const CGRect faceFrame = CGRectMake(0, 0, bounds().size.width, bounds().size.height);
    if (image1) {
        auto face = makeRef<UIImageView>(faceFrame);
        face->setImage(image1);
        addSubview(face.get());
        showViews_.push_back(face);
    }
    if (image2) {
        auto face = makeRef<UIImageView>(faceFrame);
        face->setImage(image2);
        // The second face is only stored, not added, so the first changeView takes the first face
        // out and brings this one in.
        showViews_.push_back(face);
    }
}

void MyUIButton::changeView() {
    UIView::beginAnimations("changeView");
    UIView::setAnimationDuration(0.5);
    UIView::setAnimationCurve(UIViewAnimationCurve::EaseInOut);
    for (const Ref<UIImageView>& face : showViews_) {
        if (face->superview() == this)
            face->removeFromSuperview();
        else
            addSubview(face.get());
    }
    UIView::commitAnimations();
}

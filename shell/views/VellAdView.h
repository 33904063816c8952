#pragma once
// The maker's own ad: a picture that folds away (hidden) and unfolds (shown) while the view
// itself stays, and opens its address when the unfolded picture is tapped: inside the
// application (the shop view, through "Vell_Ad_To_Tmall_Webview") when openInApp is set, else
// in the desktop browser. Only http and https addresses are opened. Main thread only.
#include "platform/ui/UIImageView.h"
#include "shell/services/ShellNotifications.h"

#include <string>

class VellAdView : public UIView {
public:
    /// A view of frame in parent showing image over its whole size; nil without a parent.
    static Ref<VellAdView> viewWithImage(UIImage* image, UIView* parent, CGRect frame);
    /// Sets the frame, adds the picture and itself to parent and shows image.
    bool initWithImage(UIImage* image, UIView* parent, CGRect frame);

    /// Shows image and unfolds the picture.
    void setImage(UIImage* image);
    /// Folds (hidden) or unfolds the picture in a 0.1 s animation "vellAdView"; the view stays visible.
    void setHidden(bool hidden) override;
    /// True while the picture is folded.
    bool isFolded() const { return folded_; }
    /// Opens the address when the touch ends inside the unfolded picture.
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    /// Opens vellAdUrl: in the shop view when openInApp, else in the browser; nothing for
    /// addresses other than http and https.
    void openVellAdUrl();

    UIImageView* imageView() const { return imageView_.get(); }
    const std::string& vellAdUrl() const { return vellAdUrl_; }
    void setVellAdUrl(std::string url) { vellAdUrl_ = std::move(url); }
    bool openInApp() const { return openInApp_; }
    void setOpenInApp(bool inApp) { openInApp_ = inApp; }

private:
    Ref<UIImageView> imageView_;  // the ad picture
    std::string vellAdUrl_;       // the target address
    bool openInApp_ = false;      // open the target in the shop view
    bool folded_ = false;         // the picture is folded away
};

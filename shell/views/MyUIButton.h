#pragma once
// The shell's button: a custom button that carries an app's key, store or ad URL, server id,
// store id and name through the home screen's views, and can hold two faces to flip between.
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"

#include <cstdint>
#include <string>
#include <vector>

class MyUIButton : public UIButton {
public:
    /// A new button of type (the layer draws custom buttons).
    static Ref<MyUIButton> buttonWithType(UIButtonType type);
    MyUIButton() = default;
    explicit MyUIButton(CGRect frame) : UIButton(frame) {}

    const std::string& myKey() const { return myKey_; }
    void setMyKey(const std::string& key) { myKey_ = key; }
    const std::string& myUrl() const { return myUrl_; }
    void setMyUrl(const std::string& url) { myUrl_ = url; }
    int32_t myAppServerID() const { return myAppServerID_; }
    void setMyAppServerID(int32_t id) { myAppServerID_ = id; }
    const std::string& storeID() const { return storeID_; }
    void setStoreID(const std::string& id) { storeID_ = id; }
    const std::string& myAppName() const { return myAppName_; }
    void setMyAppName(const std::string& name) { myAppName_ = name; }

    /// Adds a face of image1 (shown, framed over the whole button) and a face of image2 (kept
    /// for changeView); a null image skips its face.
    void setImage1(UIImage* image1, UIImage* image2);
    /// Flips from the left between the faces: shown faces leave, the others come in (0.5 s).
    void changeView();
    /// The faces made by setImage1 (image views, in the order made).
    const std::vector<Ref<UIImageView>>& showViews() const { return showViews_; }

private:
    std::string myKey_;                      // the app key (also the URL that opens the app)
    std::string myUrl_;                      // a store or ad URL
    int32_t myAppServerID_ = 0;              // the app's server id
    std::string storeID_;                    // the app's store item id as text
    std::string myAppName_;                  // the app's name
    std::vector<Ref<UIImageView>> showViews_;  // the faces of a flip button
};

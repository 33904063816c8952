/*
 * Builds a banner image view for a size index, taking the frame size from VantroAdUtil's size
 * table and the picture from the bundle; the received ad size starts out equal to the requested
 * size.
 */
#include "shell/views/AdBannerView.h"

#include "shell/services/VantroAdUtil.h"

Ref<AdBannerView> AdBannerView::bannerWithSize(Source source, int size, CGPoint origin) {
    return create<AdBannerView>(&AdBannerView::initWithSize, source, size, origin);
}

bool AdBannerView::initWithSize(Source source, int size, CGPoint origin) {
    source_ = source;
    sizeIndex_ = size;
    const CGSize requested = VantroAdUtil::bannerSizeForIndex(size);
    setFrame(CGRect{origin, requested});
    Ref<UIImage> picture = UIImage::imageNamed(pictureForSize(size));
    setImage(picture.get());
    actualAdSize_ = requested;  // the stand-in's ads always have the size asked for
    return true;
}

// Any index other than 1 or 2, including negative or larger ones, gets the 320 x 50 picture.
const char* AdBannerView::pictureForSize(int size) {
    switch (size) {
    case 1: return "ad_banner_468x60.png";
    case 2: return "ad_banner_728x90.png";
    default: return "ad_banner_320x50.png";
    }
}

#pragma once
// The stand-in for the banner network's view and the mediation client's view: a banner that
// shows the maker's own banner picture of its size from the bundle ("ad_banner_320x50.png",
// "ad_banner_468x60.png", "ad_banner_728x90.png"). It sends no traffic and keeps no key.
#include "platform/ui/UIImageView.h"

class AdBannerView : public UIImageView {
public:
    enum class Source { Network, Mediation };

    /// A banner of size index (0 = 320 x 50, 1 = 468 x 60, 2 = 728 x 90) at origin.
    static Ref<AdBannerView> bannerWithSize(Source source, int size, CGPoint origin);
    bool initWithSize(Source source, int size, CGPoint origin);

    Source source() const { return source_; }
    int sizeIndex() const { return sizeIndex_; }
    /// The size of the ad the banner received, in points (the size asked for unless set).
    CGSize actualAdSize() const { return actualAdSize_; }
    /// Sets the size of the received ad (tests: a client that serves another size).
    void setActualAdSize(CGSize size) { actualAdSize_ = size; }

    /// The bundle picture of size index.
    static const char* pictureForSize(int size);

private:
    Source source_ = Source::Network;  // which stand-in made it
    int sizeIndex_ = 0;                // the requested size index
    CGSize actualAdSize_{};            // the received ad's size
};

#pragma once
// The full-window rest screen: a panda goes to rest in a day scene (08:00 to 17:59) or a night
// scene (18:00 to 07:59, by the hour of the main loop's clock in local time), with a sound. It
// slides in from the left over whatever is in front, posts the rest notification (the game and
// the sound service hold still) and borrows the banner; its back button slides it out to the
// right, gives the banner back, posts the resume and restart notifications once, and removes
// it. Touches on the panda or the cloud, once the final pose is reached, make it speak.
// Main thread only.
#include "platform/ui/UIImageView.h"

#include <string>
#include <vector>

class AudioPlayer;
class UIButton;
class UIViewController;
class UIWindow;

class RestView : public UIView {
public:
    /// Makes the rest screen and opens it in window; nil without a window.
    static Ref<RestView> showInWindow(UIWindow* window);
    /// Makes RestTimeScheduler open the rest screen in the key window.
    static void installPresenter();

    /// Builds and opens the screen (see the file comment); false without a window.
    bool initInWindow(UIWindow* window);
    ~RestView() override;

    /// Closes the screen once: the back button's action.
    void goBack();
    void showDaytimeView();
    void showNightView();
    void showRestCloud();
    /// One step of the day scene; called at the end of each panda move.
    void animationDidStop(bool finished);
    void pandaStay();
    void pandaSleep();
    void pandaSpeak();
    /// The panda or the cloud makes the panda speak once touches are accepted.
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    /// The banner's host controller changed: the banner is not given back to the old one.
    void rootControllerChanged();
    /// Landscape only.
    bool shouldAutorotateToInterfaceOrientation(int orientation) const { return orientation == 3 || orientation == 4; }

    /// The hour of the main loop's clock in local time (0 to 23).
    static int currentHour();
    /// Night from 18:00 to 07:59.
    static bool isNightHour(int hour) { return hour >= 18 || hour < 8; }

    static constexpr const char* kBackToGameNotification = "com.vantro.nimbolo.timerest.backtogame";
    static constexpr double kSlideDuration = 0.5;

    UIImageView* panda() const { return panda_.get(); }
    UIImageView* cloud() const { return cloud_.get(); }
    UIButton* backButton() const { return backButton_.get(); }
    bool canTouch() const { return canTouch_; }
    bool isNight() const { return isNight_; }
    bool goingBack() const { return goingBack_; }
    int animationNum() const { return animationNum_; }
    AudioPlayer* restSound() const { return restSound_.get(); }
    UIViewController* rootController() const { return rootController_; }

private:
    void borrowBanner();
    void returnBanner();
    UIImageView* addImageView(const char* file, CGSize size, CGPoint center);
    void playFrames(std::vector<Ref<UIImage>> frames, double duration, int repeat);
    void movePanda(CGPoint from, CGPoint to, double duration);

    Ref<UIImageView> panda_;                  // the panda
    int animationNum_ = 0;                    // step counter of the day scene
    Ref<UIImageView> cloud_;                  // the cloud with its word
    bool canTouch_ = false;                   // touches make the panda speak
    bool isNight_ = false;                    // the night scene shows
    UIViewController* rootController_ = nullptr;  // the banner's host when the screen opened; not retained
    bool adViewHidden_ = true;                // the banner's hidden state when the screen opened
    CGPoint adViewPoint_{};                   // the banner's origin when the screen opened
    int adViewSize_ = 0;                      // the banner's size index when the screen opened
    Ref<AudioPlayer> restSound_;              // the rest sound
    bool goingBack_ = false;                  // closing
    Ref<UIButton> backButton_;                // the back button
};

#pragma once
// The car in front of a stop: a panda and a bird that react to taps, a bobbing start button that
// opens the application's own game, and the shelf of apps of the picked category. Every delayed
// call it schedules dies with it (stopAnimation and the destructor cancel them).
#include "platform/MainLoop.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIView.h"
#include "shell/screens/CarScrollView.h"
#include "shell/views/AppLogo.h"
#include "shell/views/MyUIButton.h"
#include "shell/views/UITouchImageView.h"

#include <string>
#include <vector>

class BoxCarView : public UIView, public UITouchDelegate {
public:
    /// The car of stop (1 or 2) for category appType at (0, 0, 400, 320), with its shelf shown when
    /// showShelf; selfAppLogoPath is the own app's logo relative to the image root.
    BoxCarView(int stop, int appType, bool showShelf, const std::string& selfAppLogoPath);
    /// The car with its shelf shown.
    BoxCarView(int stop, int appType, const std::string& selfAppLogoPath)
        : BoxCarView(stop, appType, true, selfAppLogoPath) {}
    ~BoxCarView() override;

    /// The rows in the order of the shelf: installed apps first, each group in row order.
    static std::vector<Ref<SingleApp>> orderByData(const std::vector<Ref<SingleApp>>& rows, int appType);

    /// Makes and adds a new shelf for the current box and category.
    void showScrollView();
    /// Shows the shelf after delay seconds. Stopping the car's animations cancels that; starting
    /// them again brings the shelf back, so a screen covered in the meantime never loses it.
    void showScrollViewAfter(double delay);
    /// Drives off: the shelf leaves and the wheels turn for the whole cycles of 0.4 s in seconds.
    void carRunning(float seconds);
    /// Starts the start button's bobbing after 0.7 s.
    void startAnimation();
    /// One bob of the start button (0.7 s), scheduling the next.
    void goAnimations();
    /// Puts the start button back and cancels every pending delayed call.
    void stopAnimation();
    /// The panda's drink animation (1 s, once).
    void pandaDrink();
    /// The start button: asks the home screen to open the application's own game.
    void goSelf();
    /// The panda or the bird was tapped.
    void touchedImageView(UITouchImageView* imageView) override;

    UIImageView* carImageView() const { return carImageView_; }
    int carIndex() const { return carIndex_; }
    UITouchImageView* pandaView() const { return pandaView_; }
    UITouchImageView* birdInCar() const { return birdInCar_; }
    /// The shelf now shown, or nullptr.
    CarScrollView* carScrollView() const { return carScrollView_.get(); }
    int boxid() const { return boxid_; }
    int apptype() const { return apptype_; }
    MyUIButton* startButton() const { return startButton_; }

private:
    void changeCarScrollView(const Notification& notification);
    void dropScrollView();
    void makeStartButton(Ref<UIImage> logo);
    /// Makes and adds a new shelf; ownLogo, when given, is the own logo read for this car.
    void buildShelf(const AppLogo::Read* ownLogo);
    void makeBird();
    /// Runs call on this view after delay; the call dies with the view.
    MainLoop::TimerId later(double delay, void (BoxCarView::*call)());

    UIImageView* carImageView_ = nullptr;     // the car (held by the view tree)
    int carIndex_ = 1;                        // stop index 1 or 2
    UITouchImageView* pandaView_ = nullptr;   // the panda (held by the view tree)
    UITouchImageView* birdInCar_ = nullptr;   // the bird (held by the view tree)
    Ref<CarScrollView> carScrollView_;        // the shelf now shown, or null
    int boxid_ = 1;                           // box id of the shelf (1 or 13)
    int apptype_ = 0;                         // category of the shelf
    MyUIButton* startButton_ = nullptr;       // opens the own game (held by the view tree)
    MainLoop::TimerId goAnimationsCall_ = 0;  // the pending next bob
    bool shelfPending_ = false;               // a shelf is due and not shown yet
};

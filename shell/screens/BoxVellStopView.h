#pragma once
// The stop sign of a roadside stop: buttons for the stop's app categories, the recommended list
// and the other stop, an info button to the About screen, a picture at the top, a rotating tip
// beside the current category and badges counting the apps not installed per category. It talks
// to the home screen through "Box_Index_Notification" and to the car through
// "click_changeCarScrollView".
#include "platform/ui/UIView.h"
#include "shell/views/MyUIButton.h"
#include "shell/views/VTImageView.h"
#include "shell/services/ShellNotifications.h"

#include <string>


class BoxVellStopView : public UIView {
public:
    /// One button of a stop sign: its image name and category (0: to the other stop).
    struct SignButton {
        const char* image;
        int category;
    };
    /// The five buttons of stop (1 or 2), top to bottom.
    static const SignButton* signButtons(int stop);
    /// The box id of stop: 1 on stop 1, 13 otherwise.
    static int boxIDForStop(int stop);

    /// The sign of stop with category picked, at (400, 0, 80, 320).
    BoxVellStopView(int stop, int appType);
    ~BoxVellStopView() override;

    /// Lays out the sign's five category buttons and the info button.
    void layoutStopSign(int stop);
    /// Puts a new rotating tip beside category (no tip for categories without a row).
    void currentAppTip(int appType);
    /// A category button was tapped: moves the tip and posts for the shelf, the list or the trip.
    void reloadDataByAppType(Object* sender);
    /// The info button: asks the home screen for the About page.
    void goToAboutView();
    /// Makes the picture at the top of the sign once.
    void loadNotifyInfo(int stop);
    /// Posts "press_notify_info_view" with the button (nothing wires it).
    void buttonPressShow2(Object* sender);
    /// Shows the badges of apps not installed per category.
    void newAppTip(int stop);

    int currentStop() const { return currentStop_; }
    int currentAppType() const { return currentAppType_; }
    MyUIButton* notifyButton() const { return notifyButton_.get(); }
    VTImageView* currentTypeView() const { return currentTypeView_.get(); }

private:
    int currentStop_ = 1;              // stop index 1 or 2
    int currentAppType_ = 0;           // the category last picked
    Ref<MyUIButton> notifyButton_;     // the picture at the top of the sign
    Ref<VTImageView> currentTypeView_; // the rotating tip
};

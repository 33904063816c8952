/*
 * Builds the 80-point strip at the right edge of a stop: the sign, five category buttons, an info
 * button, a notice image, a turning marker beside the current category, and badges counting new
 * apps. The constructor builds them in that order of need: marker, notice, buttons, then badges. A
 * category tap posts a notification. Recommended categories and the stop-change button go to the
 * home screen; other categories go to the car's shelf with this stop's box id and the category.
 */
#include "shell/screens/BoxVellStopView.h"

#include "platform/MainLoop.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/UILabel.h"
#include "shell/views/MyUIButton.h"
#include "shell/services/AnalyticsHook.h"
#include "shell/services/AudioSoundUtil.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/catalogue/DataBaseUtil.h"

namespace {

/// The usage label of a sign category.
const char* categoryName(int appType) {
    // Labels for the analytics event; any other type, 2 included, takes the default label.
    switch (appType) {
    case 3: return "游戏类";
    case 4: return "儿歌类";
    case 5: return "0-3推荐类";
    case 8: return "认知类2";
    case 9: return "游戏类2";
    case 10: return "儿歌类2";
    case 11: return "3-6推荐类";
    default: return "认知类";
    }
}

// Each row pairs an image name with the category tag its button carries; tag 0 marks the button
// that sends the car to the other stop.
constexpr BoxVellStopView::SignButton kStop1Buttons[] = {
    {"renzhi", 2}, {"erge", 4}, {"youxi", 3}, {"tuijian", 5}, {"xiayizhan", 0}};
// Stop 2's rows carry the same kinds as stop 1's in another order: knowing, games, songs.
constexpr BoxVellStopView::SignButton kStop2Buttons[] = {
    {"renzhi2", 8}, {"youxi2", 9}, {"erge2", 10}, {"tuijianpian", 11}, {"shangyizhan", 0}};
// The y of the five sign rows, top to bottom.
constexpr float kSignButtonY[] = {88, 126, 163, 200, 237};

/// The tip's y beside a category, or a negative number for categories without a tip.
float tipY(int category) {
    // Only the first three rows of each stop get a marker, and both stops share the same row
    // heights: 2 and 8 are first, 4 and 9 second, 3 and 10 third. Category 5, for example, gets
    // -1.
    switch (category) {
    case 2: case 8: return 97;
    case 4: case 9: return 132;
    case 3: case 10: return 171;
    default: return -1;
    }
}

/// A badge with the number of apps not installed: small below 10, wide from 10 on.
Ref<UIImageView> makeBadge(int count, float y) {
    // For example, a count of 7 gives the 16 x 16.5 badge at x 63, and 12 gives the 21 x 15 badge
    // at x 60.
    const bool small = count < 10;
    auto badge = makeRef<UIImageView>(small ? CGRectMake(63, y, 16, 16.5f) : CGRectMake(60, y, 21, 15));
    badge->setImage(UIImage::imageNamed(small ? "updateNum_z" : "updateNum_t").get());
    auto label = makeRef<UILabel>(small ? CGRectMake(5, 1, 15, 15) : CGRectMake(4, 0, 15, 15));
    label->setText(std::to_string(count));
    // The desktop's system face is wider than the 15-point label was drawn for, so "99" would be
    // cut to "..."; the phone's own system face (Helvetica metrics) fits.
    label->setFont(UIFont::fontWithName("Helvetica-Bold", 12));
    label->setTextColor(UIColor::whiteColor());
    label->setBackgroundColor(UIColor::clearColor());
    badge->addSubview(label.get());
    return badge;
}

void postBoxIndex(Value::Dictionary userInfo) {
    NotificationCenter::defaultCenter().postNotification(kBoxIndexNotification, nullptr, Value(std::move(userInfo)));
}

}  // namespace

const BoxVellStopView::SignButton* BoxVellStopView::signButtons(int stop) {
    return stop == 1 ? kStop1Buttons : kStop2Buttons;
}

// Stop 1 maps to box 1 and stop 2 to box 13.
int BoxVellStopView::boxIDForStop(int stop) { return stop == 1 ? 1 : 13; }

// The strip spans x 400 to 480 of the 480-point screen, with the sign centred vertically at 160.
BoxVellStopView::BoxVellStopView(int stop, int appType) : UIView(CGRectMake(400, 0, 80, 320)) {
    auto sign = makeRef<UIImageView>(UIImage::imageNamed("box_vell_stop").get());
    sign->setCenter(CGPointMake(sign->center().x, 160));
    addSubview(sign.get());
    currentStop_ = stop;
    currentAppType_ = appType;
    currentAppTip(appType);
    loadNotifyInfo(stop);
    layoutStopSign(stop);
    newAppTip(stop);
}

BoxVellStopView::~BoxVellStopView() {
    MainLoop::current().cancelPreviousPerformRequests(this);
}

void BoxVellStopView::layoutStopSign(int stop) {
    const SignButton* buttons = signButtons(stop);
    // Each button's tag holds its category, which reloadDataByAppType reads back.
    for (int i = 0; i < 5; ++i) {
        auto button = makeRef<UIButton>(CGRectMake(7, kSignButtonY[i], 72.5f, 27.5f));
        button->setBackgroundColor(UIColor::clearColor());
        button->setBackgroundImage(UIImage::imageNamed(buttons[i].image).get(), UIControlStateNormal);
        button->setTag(buttons[i].category);
        button->addTarget(this, callfuncO_selector(&BoxVellStopView::reloadDataByAppType), UIControlEventTouchUpInside);
        addSubview(button.get());
    }
    auto info = makeRef<UIButton>(CGRectMake(22, 272, 39, 42));
    info->setBackgroundImage(UIImage::imageNamed("nimbolo_i").get(), UIControlStateNormal);
    info->setBackgroundColor(UIColor::clearColor());
    info->addTarget(this, callfunc_selector(&BoxVellStopView::goToAboutView), UIControlEventTouchUpInside);
    addSubview(info.get());
}

void BoxVellStopView::currentAppTip(int appType) {
    // The previous marker's timer is stopped before the marker is removed.
    if (currentTypeView_) {
        currentTypeView_->stopTimer();
        currentTypeView_->removeFromSuperview();
    }
    const float y = tipY(appType);
    currentTypeView_ = makeRef<VTImageView>(UIImage::imageNamed("current_type_tip.png").get(),
                                            y < 0 ? CGRectZero : CGRectMake(0, y, 11.4f, 11.4f));
    currentTypeView_->rotate(0.1f, 0.05, 0);
    addSubview(currentTypeView_.get());
}

void BoxVellStopView::reloadDataByAppType(Object* sender) {
    // Anything other than a view is ignored.
    auto* button = dynamic_cast<UIView*>(sender);
    if (!button) return;
    AudioSoundUtil::playEffect("boxClick.wav");
    const int tag = button->tag();
    // The stored type and marker change even for tags 0, 5 and 11, which do not change the shelf.
    currentAppType_ = tag;
    currentAppTip(tag);
    if (tag != 0) AnalyticsHook::event("StopSign_Click", categoryName(tag));
    const std::string box = std::to_string(boxIDForStop(currentStop_));
    // Recommended categories open the home screen's list for this stop's box. Other categories
    // change the shelf, and tag 0 starts the trip.
    if (tag == 5 || tag == 11) {
        postBoxIndex({{"from_flag", "recApp"}, {"rec_box_id", box}});
    } else if (tag != 0) {
        NotificationCenter::defaultCenter().postNotification(
            kClickChangeCarScrollViewNotification, nullptr,
            Value(Value::Dictionary{{"notification_box_id", box}, {"notification_app_type", std::to_string(tag)}}));
    } else {
        postBoxIndex({{"from_flag", "nextStop"}});
    }
}

void BoxVellStopView::goToAboutView() {
    AnalyticsHook::event("NimboloInfo_Click", ClientHelper::getLocalLanguage());
    postBoxIndex({{"from_flag", "about"}});
}

void BoxVellStopView::loadNotifyInfo(int stop) {
    // The notice button is made only once, even if this is called again.
    if (notifyButton_) return;
    notifyButton_ = MyUIButton::buttonWithType(UIButtonType::Custom);
    notifyButton_->setFrame(CGRectMake(7, 28, 75, 36));
    notifyButton_->setBackgroundColor(UIColor::clearColor());
    notifyButton_->setImage1(UIImage::imageNamed("vell_stop_tip_" + std::to_string(stop)).get(), nullptr);
    addSubview(notifyButton_.get());
}

void BoxVellStopView::buttonPressShow2(Object* sender) {
    // The click is logged only for a MyUIButton sender, but the notification is posted with the
    // sender in every case.
    if (auto* button = dynamic_cast<MyUIButton*>(sender)) AnalyticsHook::event("VellStopNotify_Click", button->myUrl());
    NotificationCenter::defaultCenter().postNotification(kPressNotifyInfoViewNotification, sender);
}

void BoxVellStopView::newAppTip(int stop) {
    // Badges sit 10 points above the first three rows (88, 126, 163).
    static constexpr float kBadgeY[] = {78, 116, 153};
    const std::string language = ClientHelper::getLocalLanguage();
    const SignButton* buttons = signButtons(stop);
    for (int i = 0; i < 3; ++i) {
        const int count = DataBaseUtil::shareDataBaseUtil()->getNewAppNum(language, buttons[i].category);
        // A count of zero adds no badge.
        if (count != 0) addSubview(makeBadge(count, kBadgeY[i]).get());
    }
}

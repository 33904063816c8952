/*
 * Builds the car's paging shelf of app cells and handles taps on them. The constructor adds one
 * cell per row plus placeholders, lays them out 78 points apart and animates them dropping in. A
 * logo tap, or a notification carrying a button, goes through buttonPressShow, which may build a
 * dimmed detail panel on the strip's grandparent view. appDetailView_ is the state shared by the
 * tap, close and destructor paths: while it is set, no second panel opens.
 */
#include "shell/screens/CarScrollView.h"

#include "game/AppKey.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/URLOpener.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "shell/services/AnalyticsHook.h"
#include "shell/services/AppsBoxStrings.h"
#include "shell/services/AudioSoundUtil.h"
#include "shell/screens/BoxVellStopView.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/catalogue/DataBaseUtil.h"
#include "shell/catalogue/FileManagerUtil.h"
#include "shell/views/AppLogo.h"

namespace {

// Cells start this far above their laid-out place and rise by it again on removal, so a cell at y
// 12 first sits at -138.
constexpr float kDropDistance = 150;  // how far the cells fall in and rise out
// The drop-in and the rise-out both last this long, and removal waits the same time before
// detaching the strip.
constexpr double kShelfMoveSeconds = 0.3;
// With a pitch of 78, four cells fill a page of 312 points; fewer rows are padded with
// placeholders up to this count.
constexpr int kCellsPerPage = 4;
const CGSize kCellSize = CGSizeMake(68, 80);

/// The logo file of the image root at relativePath (taken from earlier when it read that file),
/// or the default logo after queueing its download from serverUrl; the new file shows the next
/// time. A new app has no logo path yet: then nothing is downloaded, as there is nowhere to put it.
Ref<UIImage> logoOrDownload(const std::string& relativePath, const std::string& serverUrl, int32_t appServerID,
                            const AppLogo::Read* earlier = nullptr) {
    if (Ref<UIImage> logo = AppLogo::imageAt(relativePath, earlier)) return logo;
    return AppLogo::fallback(relativePath, serverUrl, appServerID);
}

// The label starts with a zero frame; showDetail sets it inside its animation, so the label grows
// in with the panel.
Ref<UILabel> clearLabel(const std::string& text, float fontSize) {
    auto label = makeRef<UILabel>(CGRectZero);
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(UIFont::systemFontOfSize(fontSize));
    label->setText(text);
    return label;
}

/// "Price : 0.99" and the like: the localized title of key and the value.
Ref<UILabel> detailLabel(const char* key, const std::string& value) {
    return clearLabel(appsBoxString(key) + " : " + value, 14);
}

Ref<UIButton> imageButton(const char* image) {
    auto button = makeRef<UIButton>(CGRectZero);
    button->setBackgroundImage(UIImage::imageNamed(image).get(), UIControlStateNormal);
    return button;
}

// Shifts every subview by dy, cells and placeholders alike; inside a begin/commit block the shift
// is animated.
void moveSubviewsDown(UIView* strip, float dy) {
    for (const Ref<UIView>& view : strip->subviews())
        view->setCenter(CGPointMake(view->center().x, view->center().y + dy));
}

}  // namespace

CarScrollView::CarScrollView(CGRect frame, const std::vector<Ref<SingleApp>>& rows, const AppLogo::Read* readLogo)
    : UIScrollView(frame) {
    // The strip pages and clips to its bounds, so cells dropped from above appear only as they
    // enter it.
    setCanCancelContentTouches(false);
    setIndicatorStyle(2);
    setBackgroundColor(UIColor::clearColor());
    setShowsHorizontalScrollIndicator(false);
    setClipsToBounds(true);
    setPagingEnabled(true);
    setAlwaysBounceHorizontal(true);
    setCornerRadius(15);
    loadAndLoayoutScrollView(rows, readLogo);

    // The cells jump 150 points up without animation, then the animated block moves them back
    // down, so they drop into place.
    moveSubviewsDown(this, -kDropDistance);
    UIView::beginAnimations("showSubView");
    UIView::setAnimationDuration(kShelfMoveSeconds);
    moveSubviewsDown(this, kDropDistance);
    UIView::commitAnimations();

    // A button posted with this notification is handled like a tapped logo;
    // removeFromSuperWithAnimation and the destructor unregister it.
    NotificationCenter::defaultCenter().addObserver(this, kPressNotifyInfoViewNotification,
                                                    [this](const Notification& n) { pressNotifyInfoView(n); });
}

CarScrollView::~CarScrollView() {
    // The panel lives on the grandparent view, not in the strip, so it has to be removed here or
    // it would stay on screen.
    if (appDetailView_) appDetailView_->removeFromSuperview();
    MainLoop::current().cancelPreviousPerformRequests(this);
    NotificationCenter::defaultCenter().removeObserver(this);
}

void CarScrollView::loadAndLoayoutScrollView(const std::vector<Ref<SingleApp>>& rows, const AppLogo::Read* readLogo) {
    const int count = static_cast<int>(rows.size());
    // Cell i gets tag i + 1, so every cell has a positive tag and is placed by
    // layoutScroolButtons.
    for (int i = 0; i < count; ++i) addCell(*rows[i], i, readLogo);
    // Placeholders are numbered from 1: with two rows, i = 2 and 3 give tags 1 and 2, keeping them
    // positive so they are laid out too; four or more rows add none.
    for (int i = count; i < kCellsPerPage; ++i) addPlaceholder(i - count + 1);
    // The content size counts cells and placeholders together: four items give 4 x 78 = 312.
    layoutScroolButtons(this);
}

void CarScrollView::addCell(const SingleApp& row, int index, const AppLogo::Read* readLogo) {
    auto cell = makeRef<UIImageView>(UIImage::imageNamed("SingleAppBackground").get());
    cell->setUserInteractionEnabled(true);
    cell->setFrame(CGRectMake(0, 0, kCellSize.width, kCellSize.height));
    cell->setTag(index + 1);

    auto logo = makeRef<MyUIButton>(CGRectMake(5, 5, 57, 57));
    logo->addTarget(this, callfuncO_selector(&CarScrollView::buttonPressShow), UIControlEventTouchUpInside);
    // The logo's tag is the app's id; buttonPressShow uses it to look the row up when the app is
    // not installed.
    logo->setTag(row.appID());
    logo->setMyKey(row.appKey());
    // An installed app shows its normal logo and any other app its dark logo, each with its own
    // server URL for the download.
    const bool installed = row.isInstall();
    Ref<UIImage> image = logoOrDownload(installed ? row.appLogo() : row.appDarkLogo(),
                                        installed ? row.appServerLogoUrl() : row.appServerDarkLogoUrl(),
                                        row.appServerID(), readLogo);
    logo->setBackgroundImage(image.get(), UIControlStateNormal);
    cell->addSubview(logo.get());

    auto name = clearLabel(FileManagerUtil::replaceCodeString(row.appShortName()), 11);
    name->setFrame(CGRectMake(4, 60, 60, 18));
    name->setTextAlignment(UITextAlignment::Center);
    cell->addSubview(name.get());

    // isNew is a string flag; only "1" adds the new-app mark, which sticks out past the cell's top
    // right.
    if (row.isNew() == "1") {
        auto mark = makeRef<UIImageView>(CGRectMake(50, -10, 25, 25));
        mark->setImage(UIImage::imageNamed("appNewTip").get());
        cell->addSubview(mark.get());
    }
    addSubview(cell.get());
}

void CarScrollView::addPlaceholder(int tag) {
    auto cell = makeRef<UIImageView>(UIImage::imageNamed("SingleAppBackground").get());
    cell->setFrame(CGRectMake(0, 0, kCellSize.width, kCellSize.height));
    cell->setTag(tag);
    auto logo = makeRef<UIImageView>(CGRectMake(5, 4, 59, 72));
    logo->setImage(UIImage::imageNamed("defaultlogo119x145").get());
    cell->addSubview(logo.get());
    addSubview(cell.get());
}

void CarScrollView::layoutScroolButtons(UIScrollView* scrollView) {
    float x = 5;
    int placed = 0;
    for (const Ref<UIView>& view : scrollView->subviews()) {
        // Only non-button subviews with a positive tag are placed, in subview order; anything else
        // keeps its frame and is not counted.
        if (dynamic_cast<UIButton*>(view.get()) || view->tag() <= 0) continue;
        const CGSize size = view->frame().size;
        // Each placed view keeps its size and goes to y 12 at x = 5 + 78 * n, so the third one
        // lands at 161.
        view->setFrame(CGRectMake(x, 12, size.width, size.height));
        x += kCellPitch;
        ++placed;
    }
    scrollView->setContentSize(CGSizeMake(kCellPitch * static_cast<float>(placed), scrollView->frame().size.height));
}

void CarScrollView::buttonPressShow(Object* sender) {
    auto* button = dynamic_cast<MyUIButton*>(sender);
    if (!button) return;
    AudioSoundUtil::playEffect("boxClick.wav");
    // The self check runs only when the game's own key is known; an empty key goes straight to the
    // install check.
    const std::string ownKey = ownApplicationKey();
    if (!ownKey.empty() && ClientHelper::checkAppIsSelf(button->myKey(), ownKey)) {
        NotificationCenter::defaultCenter().postNotification(kBoxIndexNotification, nullptr,
                                                             Value(Value::Dictionary{{"from_flag", "openSelf"}}));
        return;
    }
    if (ClientHelper::checkAppIsInstall(button->myKey())) {
        // The app's key doubles as the URL that launches it.
        URLOpener::openURL(button->myKey());
        return;
    }
    // While a panel is open, taps on uninstalled apps do nothing until closeDetailView clears it.
    if (appDetailView_) return;
    Ref<SingleApp> row = DataBaseUtil::shareDataBaseUtil()->getDataFromLocalByID(button->tag());
    if (row) showDetail(*row);
}

void CarScrollView::showDetail(const SingleApp& row) {
    // The panel goes on the grandparent so it can cover the whole 480 x 320 screen instead of the
    // clipped strip.
    UIView* host = superview() ? superview()->superview() : nullptr;
    if (!host) {
        vxLog("CarScrollView: no view to show the app's details on");
        return;
    }
    auto panel = makeRef<AppDetailView>(CGRectMake(0, 0, 480, 320));
    panel->setBackgroundColor(UIColor::colorWithRed(0.5f, 0.5f, 0.5f, 0.7f));
    const CGRect strip = frame();
    auto background = makeRef<UIImageView>(
        CGRectMake(strip.origin.x + strip.size.width / 2, strip.origin.y + strip.size.height / 2, 0, 0));
    background->setImage(UIImage::imageNamed("AppDetailBackground").get());
    background->setUserInteractionEnabled(true);
    panel->addSubview(background.get());

    auto logo = makeRef<UIImageView>(CGRectZero);
    logo->setImage(logoOrDownload(row.appLogo(), row.appServerLogoUrl(), row.appServerID()).get());

    // An app without a store URL is treated as in review: its button shows the in-review image and
    // is disabled.
    const bool inReview = row.appUrl().empty();
    auto download = makeRef<MyUIButton>(CGRectZero);
    download->setMyUrl(row.appUrl());
    download->setStoreID(row.storeID());
    download->addTarget(this, callfuncO_selector(&CarScrollView::goToAppStore), UIControlEventTouchUpInside);
    download->setBackgroundImage(UIImage::imageNamed(inReview ? "box_inreview" : "box_down").get(), UIControlStateNormal);
    download->setEnabled(!inReview);

    auto name = clearLabel(FileManagerUtil::replaceCodeString(row.appName()), 17);
    auto downloadAll = imageButton("akeydown");
    downloadAll->addTarget(this, callfuncO_selector(&CarScrollView::downloadAllApp), UIControlEventTouchUpInside);
    // A text view, so a description longer than its frame scrolls instead of being cut.
    auto description = makeRef<UITextView>(CGRectZero);
    description->setBackgroundColor(UIColor::clearColor());
    description->setFont(UIFont::systemFontOfSize(14));
    description->setText(FileManagerUtil::replaceCodeString(row.appInfo()));
    description->setEditable(false);
    auto close = imageButton("BoxIndexClose");
    close->addTarget(this, callfuncO_selector(&CarScrollView::closeDetailView), UIControlEventTouchUpInside);

    // The frames are relative to the background; each part starts with a zero frame and gets its
    // frame only inside the animation.
    const std::pair<Ref<UIView>, CGRect> parts[] = {
        {logo, CGRectMake(25, 25, 57, 57)},
        {download, CGRectMake(30, 85, 42, 20)},
        {name, CGRectMake(95, 25, 230, 20)},
        {detailLabel("appPrice", row.appPrice()), CGRectMake(95, 45, 200, 20)},
        {detailLabel("appVersion", row.appVersion()), CGRectMake(95, 65, 200, 20)},
        {downloadAll, CGRectMake(250, 60, 62.5f, 38)},
        {detailLabel("appSize", row.appSize()), CGRectMake(95, 85, 110, 20)},
        {description, CGRectMake(20, 110, 310, 120)},
        {close, CGRectMake(297, 19, 27, 27)},
    };
    // Parts are added in this order, so the close button, added last, sits on top.
    for (const auto& [part, frame] : parts) background->addSubview(part.get());
    host->addSubview(panel.get());
    appDetailView_ = panel;

    UIView::beginAnimations("AppDetail");
    UIView::setAnimationDuration(0.5);
    UIView::setAnimationCurve(UIViewAnimationCurve::EaseInOut);
    // Over 0.5 s the background grows to 350 x 250 at (40, 40) while each part grows to its frame.
    background->setFrame(CGRectMake(40, 40, 350, 250));
    for (const auto& [part, frame] : parts) part->setFrame(frame);
    UIView::commitAnimations();
}

void CarScrollView::goToAppStore(Object* sender) {
    auto* button = dynamic_cast<MyUIButton*>(sender);
    if (!button) return;
    AudioSoundUtil::playEffect("boxClick.wav");
    postDownloadToAppstore(button->myUrl(), button->storeID());
}

void CarScrollView::downloadAllApp(Object*) {
    AudioSoundUtil::playEffect("boxClick.wav");
    // The tap is logged with the device's local language before the database's link opens.
    AnalyticsHook::event("Detail_DownAll_Click", ClientHelper::getLocalLanguage());
    URLOpener::openURL(DataBaseUtil::shareDataBaseUtil()->getAllAppsUrl());
}

void CarScrollView::closeDetailView(Object*) {
    AudioSoundUtil::playEffect("boxClick.wav");
    if (!appDetailView_) return;
    appDetailView_->removeFromSuperview();
    // Clearing the pointer lets the next tap on an uninstalled app open a new panel.
    appDetailView_ = nullptr;
}

void CarScrollView::pressNotifyInfoView(const Notification& notification) { buttonPressShow(notification.object.get()); }

void CarScrollView::removeFromSuperWithAnimation() {
    // Only this notification is dropped, so posted buttons open no panel while the strip leaves;
    // the destructor removes the rest.
    NotificationCenter::defaultCenter().removeObserver(this, kPressNotifyInfoViewNotification);
    UIView::beginAnimations("removeSubView");
    UIView::setAnimationDuration(kShelfMoveSeconds);
    moveSubviewsDown(this, -kDropDistance);
    UIView::commitAnimations();
    // The strip detaches once the rise has finished; the destructor cancels this request if the
    // strip is destroyed first.
    MainLoop::current().performAfterDelay(this, kShelfMoveSeconds, [this] { finishRemoval(); });
}

void CarScrollView::finishRemoval() {
    // removeFromSuperview may release the parent's reference, and this local reference keeps the
    // strip alive until the method returns.
    Ref<CarScrollView> keep(this);  // the parent may hold the last reference
    removeFromSuperview();
}

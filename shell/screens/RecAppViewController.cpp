/*
 * Shows a box's recommended apps as a table over a decorated screen and opens the app that a row
 * or its download button stands for. loadView reads the rows from the local database, builds the
 * table with this controller as data source and delegate, and starts a walking snail and an
 * ostrich animation. fillCell refills reused cells and caches a rounded logo per row. Taps go
 * through openApp, which launches an installed app, opens a store sheet or opens the app's URL.
 * The alive_ flag, cleared in the destructor, stops deferred callbacks from reaching a destroyed
 * controller.
 */
#include "shell/screens/RecAppViewController.h"

#include "platform/Log.h"
#include "platform/Parse.h"
#include "platform/Screen.h"
#include "platform/URLOpener.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "shell/services/AnalyticsHook.h"
#include "shell/services/AppsBoxStrings.h"
#include "shell/services/AudioSoundUtil.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/catalogue/DataBaseUtil.h"
#include "shell/catalogue/FileManagerUtil.h"
#include "shell/views/AppLogo.h"
#include "shell/views/ImageUtil.h"
#include "shell/screens/RecAppCell.h"

#include "platform/Image.h"

#include <utility>

namespace {
// The snail walks between these two points along y 18, 365 points apart, taking 20 seconds per
// leg.
constexpr CGPoint kSnailStart{20, 18};   // left end of the walk
constexpr CGPoint kSnailTurn{385, 18};   // right end of the walk
constexpr double kSnailLeg = 20.0;       // seconds per leg
constexpr CGPoint kOstrichCenter{435, 260};
constexpr const char* kCellIdentifier = "Cell";

Ref<UIImageView> imageViewAt(const char* name, CGRect frame) {
    Ref<UIImageView> view = makeRef<UIImageView>(frame);
    view->setImage(UIImage::imageNamed(name).get());
    return view;
}

/// An image view showing the first of frames, playing all of them over duration seconds, repeat times.
Ref<UIImageView> framesView(const std::vector<std::string>& frames, CGPoint center, double duration, int repeat) {
    // Frames whose image cannot be loaded are skipped; with none left, the view starts with no
    // image.
    std::vector<Ref<UIImage>> images;
    for (const std::string& name : frames)
        if (Ref<UIImage> image = UIImage::imageNamed(name)) images.push_back(image);
    Ref<UIImageView> view = makeRef<UIImageView>(images.empty() ? nullptr : images.front().get());
    view->setCenter(center);
    view->setAnimationImages(std::move(images));
    view->setAnimationDuration(duration);
    view->setAnimationRepeatCount(repeat);
    view->startAnimating();
    return view;
}

/// The category of a box's recommended apps.
int32_t recommendedCategory(int32_t boxID) { return boxID == 1 ? 5 : 11; }

/// The logo at the full image path of relativePath, rounded at 57 x 57 points with radius 10, drawn
/// at the screen's scale; null when it cannot be read.
Ref<UIImage> roundedLogo(const std::string& relativePath) {
    // An empty full path is never read.
    std::string path = ClientHelper::getFullImagePath(relativePath);
    Ref<Image> image = path.empty() ? nullptr : Image::imageWithContentsOfFile(path);
    if (!image) return nullptr;
    const float scale = mainScreenScale();
    // Rounding works in pixels: at scale 2 the logo becomes 114 x 114 with a radius of 20.
    Ref<Image> rounded = ImageUtil::createRoundedRectImage(image, {57 * scale, 57 * scale}, 10 * scale);
    // The rounded image goes through PNG data and comes back tagged with the screen scale, so it
    // shows at 57 x 57 points; a failure at any step gives null.
    Ref<UIImage> pixels = rounded ? UIImage::imageWithData(rounded->pngRepresentation()) : nullptr;
    return pixels ? UIImage::imageWithQImage(pixels->qImage(), scale) : nullptr;
}
}  // namespace

RecAppViewController::RecAppViewController() = default;

RecAppViewController::~RecAppViewController() {
    *alive_ = false;
    // Detaching the delegates, the data source and the target stops the sheet, the table and the
    // back button from calling back.
    if (storeSheet_) storeSheet_->setDelegate(nullptr);
    if (recAppTableView_) {
        recAppTableView_->setDataSource(nullptr);
        recAppTableView_->setDelegate(nullptr);
    }
    if (backButton_) backButton_->removeTarget(this);
}

void RecAppViewController::loadView() {
    // Rows are read before the table exists, so its first row count is ready; box 1 reads category
    // 5 and any other box category 11.
    dataList_ = DataBaseUtil::shareDataBaseUtil()->getDataFromLocal(ClientHelper::getLocalLanguage(), boxID_,
                                                                   recommendedCategory(boxID_));
    Ref<UIView> root = makeRef<UIView>(CGRectMake(0, 0, 480, 320));
    setView(root.get());
    // Subviews are added back to front: backgrounds and table first, then the strips, the back
    // button, and the snail and ostrich on top.
    addListViews(root.get());
    root->addSubview(imageViewAt("rec_app_data_top", CGRectMake(3, 20, 397, 18)).get());
    root->addSubview(imageViewAt("rec_app_chaodi", CGRectMake(0, 262.5f, 480, 67.5f)).get());

    backButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    backButton_->setFrame(CGRectMake(410, 10, 60, 24));
    backButton_->setBackgroundImage(UIImage::imageNamed("backToBoxIndex").get(), UIControlStateNormal);
    backButton_->addTarget(this, callfunc_selector(&RecAppViewController::goBackToVell), UIControlEventTouchUpInside);
    root->addSubview(backButton_.get());

    woniu_ = framesView({"rec_app_wo_niu_1", "rec_app_wo_niu_2"}, kSnailStart, 1.0, 0);
    root->addSubview(woniu_.get());
    std::vector<std::string> ostrich;
    for (int i = 1; i <= 7; ++i) ostrich.push_back("rec_app_tuo_niao_" + std::to_string(i));
    tuoNiao_ = framesView(ostrich, kOstrichCenter, 0.7, 1);
    root->addSubview(tuoNiao_.get());

    // woniuWalk returns at once while walking_ is false, so the flag is set before the first leg.
    walking_ = true;
    woniuWalk();
}

void RecAppViewController::addListViews(UIView* root) {
    for (auto [name, frame] : {std::pair{"rec_app_bg", CGRectMake(0, 0, 480, 320)},
                               std::pair{"rec_app_data_bg", CGRectMake(10, 30, 383, 278)}}) {
        Ref<UIImageView> background = imageViewAt(name, frame);
        background->setUserInteractionEnabled(true);
        root->addSubview(background.get());
    }
    recAppTableView_ = makeRef<UITableView>(CGRectMake(11.5f, 30, 380, 275));
    recAppTableView_->setBackgroundColor(UIColor::clearColor());
    recAppTableView_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    recAppTableView_->setDataSource(this);
    recAppTableView_->setDelegate(this);
    root->addSubview(recAppTableView_.get());
}

void RecAppViewController::viewDidLoad() { DataBaseUtil::shareDataBaseUtil()->checkRecSettingLastUpdate(boxID_); }

// This stops the next leg from starting; the leg in progress still finishes.
void RecAppViewController::viewWillDisappear(bool) { walking_ = false; }

void RecAppViewController::goBackToVell() {
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void RecAppViewController::woniuWalk() {
    if (!walking_ || !woniu_) return;
    // The animation leaves the centre exactly on its target, so equality holds at the turn: from x
    // 20 the snail walks right, and from x 385 it is mirrored and walks back.
    const bool atTurn = woniu_->center().x == kSnailTurn.x;
    woniu_->setTransform(atTurn ? CGAffineTransformMakeScale(-1, 1) : CGAffineTransformIdentity);
    const CGPoint target = atTurn ? kSnailStart : kSnailTurn;
    Ref<UIImageView> snail = woniu_;
    std::weak_ptr<bool> alive = alive_;
    UIView::animateWithDuration(
        kSnailLeg, 0, UIViewAnimationCurve::EaseInOut, [snail, target] { snail->setCenter(target); },
        [this, alive](bool) {
            // Each finished leg starts the next one while the controller lives and walking_ stays
            // set.
            if (auto live = alive.lock(); live && *live) woniuWalk();
        });
}

void RecAppViewController::touchesBegan(const UITouchSet& touches, UIEvent*) {
    if (!tuoNiao_ || touches.empty()) return;
    // Only the first touch counts, taken in the root view's coordinates.
    CGPoint point = touchLocationInView(touches.begin()->get(), view());
    if (!CGRectContainsPoint(tuoNiao_->frame(), point)) return;
    AudioSoundUtil::playEffect("box_tuoniao.mp3");
    tuoNiao_->stopAnimating();
    // Stopping first makes the ostrich restart from its first frame even while it is still
    // playing.
    tuoNiao_->startAnimating();
}

int RecAppViewController::tableViewNumberOfRowsInSection(UITableView*, int) { return static_cast<int>(dataList_.size()); }

Ref<UITableViewCell> RecAppViewController::tableViewCellForRowAtIndexPath(UITableView* tableView, NSIndexPath indexPath) {
    // Only new cells get the button target and the clear selected background; a reused cell keeps
    // both and is only refilled.
    Ref<RecAppCell> cell = refCast<RecAppCell>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = makeRef<RecAppCell>(UITableViewCellStyle::Default, kCellIdentifier);
        cell->downButton()->addTarget(this, callfuncO_selector(&RecAppViewController::goToAppStore),
                                      UIControlEventTouchUpInside);
        Ref<UIView> clear = makeRef<UIView>(cell->bounds());
        clear->setBackgroundColor(UIColor::clearColor());
        cell->setSelectedBackgroundView(clear.get());
    }
    // Rows outside the data are returned unfilled.
    if (indexPath.row >= 0 && indexPath.row < static_cast<int>(dataList_.size()))
        fillCell(cell.get(), static_cast<std::size_t>(indexPath.row));
    return cell;
}

// A row's rounded logo is made once per screen scale; a missing one is asked for again each time
// the row shows, so a logo that arrived in the meantime appears.
void RecAppViewController::fillCell(RecAppCell* cell, std::size_t row) {
    SingleApp* app = dataList_[row].get();
    // A change of screen scale empties the cache, because rounded logos are drawn for one scale.
    if (logoScale_ != mainScreenScale()) logos_.clear(), logoScale_ = mainScreenScale();
    // Growing keeps the logos already made; with three rows the cache grows once to three entries.
    if (logos_.size() < dataList_.size()) logos_.resize(dataList_.size());
    if (!logos_[row]) logos_[row] = roundedLogo(app->appLogo());
    Ref<UIImage> logo = logos_[row] ? logos_[row]
                                    : AppLogo::fallback(app->appLogo(), app->appServerLogoUrl(), app->appServerID());
    cell->iconView()->setImage(logo.get());
    cell->nameLabel()->setText(app->appName());
    cell->priceLabel()->setText(appsBoxString("appPrice") + ":" + app->appPrice());
    cell->sizeLabel()->setText(appsBoxString("appSize") + ":" + app->appSize());
    cell->versionLabel()->setText(appsBoxString("appVersion") + ":" + app->appVersion());
    cell->infoLabel()->setText(FileManagerUtil::replaceCodeString(app->appInfo()));
    // A reused button gets this row's values each time, so goToAppStore reads the app that is
    // shown.
    MyUIButton* down = cell->downButton();
    down->setMyUrl(app->appUrl());
    down->setMyAppServerID(app->appServerID());
    down->setMyAppName(app->appName());
    down->setMyKey(app->appKey());
    down->setStoreID(app->storeID());
}

void RecAppViewController::tableViewDidSelectRowAtIndexPath(UITableView*, NSIndexPath indexPath) {
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(dataList_.size())) return;
    Ref<SingleApp> app = dataList_[static_cast<std::size_t>(indexPath.row)];
    // A row tap acts like that row's download button.
    openApp(app->appName(), app->appKey(), app->storeID(), app->appUrl());
}

void RecAppViewController::goToAppStore(Object* sender) {
    Ref<MyUIButton> button(dynamic_cast<MyUIButton*>(sender));
    if (button) openApp(button->myAppName(), button->myKey(), button->storeID(), button->myUrl());
}

void RecAppViewController::openApp(const std::string& name, const std::string& key, const std::string& storeID,
                                   const std::string& url) {
    AnalyticsHook::event("HotApp_Click", name);
    if (ClientHelper::checkAppIsInstall(key)) {
        URLOpener::openURL(key);
        return;
    }
    // The in-app store sheet needs a store id and a platform that offers the sheet; otherwise the
    // app's URL opens.
    if (!storeID.empty() && StoreProductViewController::isAvailable()) {
        showStoreSheet(storeID);
        return;
    }
    URLOpener::openURL(url);
}

void RecAppViewController::showStoreSheet(const std::string& storeID) {
    if (storeSheet_) return;  // one sheet at a time
    // The progress view covers the list while the product loads, and the back button is raised
    // above it so the list can still be left.
    ProgressHUD::showHUDAddedTo(view(), true);
    view()->bringSubviewToFront(backButton_.get());
    storeSheet_ = makeRef<StoreProductViewController>();
    storeSheet_->setDelegate(this);
    // The load keeps the sheet alive until its completion, which reaches this list only while it lives.
    std::weak_ptr<bool> alive = alive_;
    // The raw pointer lets storeSheetLoaded tell whether a completion belongs to the current
    // sheet.
    StoreProductViewController* sheet = storeSheet_.get();
    sheet->loadProductWithParameters(parseLongLong(storeID), [this, alive, sheet](bool loaded, const std::string&) {
        if (auto live = alive.lock(); live && *live) storeSheetLoaded(sheet, loaded);
    });
}

void RecAppViewController::storeSheetLoaded(StoreProductViewController* sheet, bool loaded) {
    // A completion for a sheet that was replaced or dropped is ignored.
    if (!sheet || sheet != storeSheet_.get()) return;
    // A presented sheet stays in storeSheet_ until productViewControllerDidFinish hides the
    // progress view and clears it.
    if (loaded && isInFront()) {
        presentModalViewController(sheet, true);
        return;
    }
    // A failed load, or a list no longer in front, drops the sheet and its progress view, so a
    // later tap can try again.
    storeSheet_ = nullptr;
    ProgressHUD::hideHUDForView(view(), true);
    if (loaded) {
        // A sheet presented by a list that is leaving would stay over the screen below it.
        vxLog("RecAppViewController: the product sheet is dropped, the list is no longer in front");
        return;
    }
    makeRef<UIAlertView>("Oh,I'm sorry!", "There was a problem displaying the app", nullptr, "Ok")->show();
}

bool RecAppViewController::isInFront() {
    // Inside a navigation stack the list must be the visible screen; outside one, being in a
    // window is enough.
    if (UINavigationController* navigation = navigationController()) return navigation->visibleViewController() == this;
    return view()->window() != nullptr;
}

void RecAppViewController::productViewControllerDidFinish(StoreProductViewController* sheet) {
    if (!sheet || sheet != storeSheet_.get()) return;
    ProgressHUD::hideHUDForView(view(), true);
    // It dismisses only when the sheet is what this controller presented.
    if (modalViewController() == sheet) dismissModalViewControllerAnimated(true);
    storeSheet_ = nullptr;
}

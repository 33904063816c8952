/*
 * Fills the product sheet with one catalogue record. loadProductWithParameters hands the store id
 * to the loader installed by setLoader or, when none is installed, to the catalogue lookup. Either
 * way the finishing closure stores the record, fills the labels and logo when the view exists, and
 * reports to the completion. loadView builds a fixed 480×320 page and keeps plain pointers to its
 * labels and logo holder so showProduct can refill them. Whichever of loading and view building
 * ends second fills the page. The two buttons call openStorePage and done.
 */
#include "shell/screens/StoreProductViewController.h"

#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/URLOpener.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/catalogue/DataBaseUtil.h"
#include "shell/catalogue/FileManagerUtil.h"
#include "shell/services/AppsBoxStrings.h"
#include "shell/views/AppLogo.h"

namespace {
// A function-local static, so one loader serves every sheet for the whole process; it is empty
// until setLoader fills it.
StoreProductViewController::Loader& installedLoader() {
    static StoreProductViewController::Loader loader;
    return loader;
}

/// The catalogue's row of the store id in the current language when its store address is a web page.
void catalogueLoader(int64_t storeID, std::function<void(Ref<SingleApp>)> done) {
    // The lookup itself is synchronous; the zero-delay perform moves done onto a later main-loop
    // turn, so it never runs inside the load call.
    MainLoop::current().performAfterDelay(nullptr, 0, [storeID, done = std::move(done)] {
        Ref<SingleApp> app = DataBaseUtil::shareDataBaseUtil()->getAppByStoreID(std::to_string(storeID),
                                                                                ClientHelper::getLocalLanguage());
        // Example: a row with app id 0, or with a store address that is not a web page, reads as
        // not found and done gets null.
        bool found = app && app->appID() > 0 && URLOpener::isWebURL(app->appUrl());
        done(found ? app : nullptr);
    });
}

// Labels ignore touches, so a label laid over a button lets taps through to the button.
Ref<UILabel> label(CGRect frame, const UIFont& font, int lines) {
    Ref<UILabel> l = makeRef<UILabel>(frame);
    l->setFont(font);
    l->setNumberOfLines(lines);
    l->setUserInteractionEnabled(false);
    l->setBackgroundColor(UIColor::clearColor());
    return l;
}

/// A coloured button with a centred title.
Ref<UIButton> textButton(CGRect frame, const std::string& title, UIColor colour) {
    Ref<UIButton> button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(colour);
    button->setCornerRadius(6);
    // The title label covers the whole button; because label() disabled its interaction, taps on
    // it still reach the button.
    Ref<UILabel> text = label(CGRectMake(0, 0, frame.size.width, frame.size.height), UIFont::boldSystemFontOfSize(14), 1);
    text->setText(title);
    text->setTextColor(UIColor::whiteColor());
    text->setTextAlignment(UITextAlignment::Center);
    button->addSubview(text);
    return button;
}
}  // namespace

// Storing an empty loader makes installedLoader() test false, so later loads use catalogueLoader
// again.
void StoreProductViewController::setLoader(Loader loader) { installedLoader() = std::move(loader); }

void StoreProductViewController::loadProductWithParameters(int64_t storeID, Completion completion) {
    // The closure holds this reference, so the controller stays alive until the pending load has
    // finished.
    Ref<StoreProductViewController> keep(this);
    auto finish = [keep, completion = std::move(completion)](Ref<SingleApp> app) {
        // A null result also clears a record kept from an earlier load.
        keep->product_ = app;
        if (app) keep->showProduct();
        // The completion gets (true, "") on success or (false, message) when nothing was found.
        if (completion) completion(app != nullptr, app ? "" : "the product cannot be found");
    };
    if (installedLoader()) installedLoader()(storeID, std::move(finish));
    else catalogueLoader(storeID, std::move(finish));
}

bool StoreProductViewController::openStorePage() {
    if (!product_) return false;
    return URLOpener::openWebURL(product_->appUrl());
}

void StoreProductViewController::done() {
    if (delegate_) delegate_->productViewControllerDidFinish(this);
}

void StoreProductViewController::loadView() {
    Ref<UIView> root = makeRef<UIView>(CGRectMake(0, 0, 480, 320));
    root->setBackgroundColor(UIColor::colorWithWhite(0.96f, 1));
    Ref<UIView> logo = makeRef<UIView>(CGRectMake(20, 20, 57, 57));
    // The view tree owns these views; the controller keeps plain pointers only for showProduct.
    logoHolder_ = logo.get();
    root->addSubview(logo);
    Ref<UILabel> name = label(CGRectMake(92, 20, 368, 24), UIFont::boldSystemFontOfSize(18), 1);
    Ref<UILabel> details = label(CGRectMake(92, 48, 368, 20), UIFont::systemFontOfSize(13), 1);
    details->setTextColor(UIColor::grayColor());
    Ref<UILabel> info = label(CGRectMake(20, 88, 440, 110), UIFont::systemFontOfSize(13), 6);
    name_ = name.get();
    details_ = details.get();
    info_ = info.get();
    root->addSubview(name);
    root->addSubview(details);
    root->addSubview(info);
    Ref<UIButton> store = textButton(CGRectMake(20, 266, 200, 36), appsBoxString("productStore"), UIColor::colorWithRed(0.1f, 0.45f, 0.9f, 1));
    // Both actions capture this without a reference; the buttons live in this controller's own
    // view.
    store->addAction([this](UIControl*) { openStorePage(); }, UIControlEventTouchUpInside);
    Ref<UIButton> close = textButton(CGRectMake(360, 266, 100, 36), appsBoxString("productDone"), UIColor::grayColor());
    close->addAction([this](UIControl*) { done(); }, UIControlEventTouchUpInside);
    root->addSubview(store);
    root->addSubview(close);
    setView(root);
    // A load that finished before the view existed was skipped by showProduct then, so the page is
    // filled here.
    if (product_) showProduct();
}

void StoreProductViewController::showProduct() {
    // Called from the load's finish step, which can come before loadView; loadView repeats the
    // call.
    if (!isViewLoaded() || !product_) return;
    name_->setText(product_->appName());
    details_->setText(product_->appPrice() + "   " + product_->appSize());
    info_->setText(FileManagerUtil::replaceCodeString(product_->appInfo()));
    // Iterates over a copy because each removal changes the holder's subview list; this clears the
    // logo of an earlier product.
    for (const Ref<UIView>& old : std::vector<Ref<UIView>>(logoHolder_->subviews())) old->removeFromSuperview();
    Ref<UIImage> image = UIImage::imageWithContentsOfFile(ClientHelper::getFullImagePath(product_->appLogo()));
    // A missing or unreadable logo file falls back to the shared default logo.
    if (!image) image = AppLogo::defaultLogo();
    Ref<UIImageView> logo = makeRef<UIImageView>(image.get());
    logo->setFrame(CGRectMake(0, 0, 57, 57));
    logoHolder_->addSubview(logo);
}

#pragma once
// The store product sheet stand-in: a modal page with an app's details from the catalogue (logo,
// name, price, size, description) and two buttons titled from the "AppsBox" table: "productStore"
// opens the app's store address in the desktop browser, "productDone" tells the delegate that the
// user is finished. A product is loaded by its store item id: the catalogue row of that store id
// in the current language whose store address is an http(s) page; the completion always comes
// later on the main loop, never inside the load call. Main thread only.
#include "platform/ui/UIViewController.h"
#include "shell/catalogue/SingleApp.h"

#include <cstdint>
#include <functional>
#include <string>

class StoreProductViewController;
class UILabel;

/// Hears when the user closes the sheet.
class StoreProductViewControllerDelegate {
public:
    virtual ~StoreProductViewControllerDelegate() = default;
    virtual void productViewControllerDidFinish(StoreProductViewController* controller) = 0;
};

class StoreProductViewController : public UIViewController {
public:
    /// (loaded, error text) once loading ends.
    using Completion = std::function<void(bool result, const std::string& error)>;
    /// Finds the product of a store id and calls done with its record, or null when there is none.
    using Loader = std::function<void(int64_t storeID, std::function<void(Ref<SingleApp>)> done)>;

    /// True when the platform offers the sheet (always on the desktop).
    static bool isAvailable() { return true; }
    /// Replaces how products are found (tests); an empty loader restores the catalogue's.
    static void setLoader(Loader loader);

    /// Loads the product of storeID; the completion runs once, on a later main-loop turn, and
    /// keeps the sheet alive until it has run.
    void loadProductWithParameters(int64_t storeID, Completion completion);
    /// The record loaded last, or null.
    SingleApp* product() const { return product_.get(); }
    /// Opens the product's store address in the desktop browser; false when it is not a web page.
    bool openStorePage();
    /// Tells the delegate, if any, that the user is finished.
    void done();

    StoreProductViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(StoreProductViewControllerDelegate* delegate) { delegate_ = delegate; }

    void loadView() override;

private:
    void showProduct();

    StoreProductViewControllerDelegate* delegate_ = nullptr;  // not retained
    Ref<SingleApp> product_;                                  // the loaded app
    UILabel* name_ = nullptr;                                 // owned by the view tree
    UILabel* details_ = nullptr;                              // price and size; owned by the view tree
    UILabel* info_ = nullptr;                                 // description; owned by the view tree
    UIView* logoHolder_ = nullptr;                            // owned by the view tree
};

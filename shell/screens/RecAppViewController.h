#pragma once
// The recommended-apps list of a box: a full screen with the box's recommended apps in a table
// (logo, name, price, size, version, description, download button), a snail walking to and fro
// along the top edge and an ostrich that answers a tap. A row or its button opens the app when
// it is installed, else asks for its store product sheet, else opens its store page. The rows
// are read once when the view is made. The box home pushes it; its back button pops it.
#include "platform/MainLoop.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"
#include "shell/catalogue/SingleApp.h"
#include "shell/screens/StoreProductViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RecAppCell;

class RecAppViewController : public UIViewController,
                             public UITableViewDataSource,
                             public UITableViewDelegate,
                             public StoreProductViewControllerDelegate {
public:
    RecAppViewController();
    ~RecAppViewController() override;

    int32_t boxID() const { return boxID_; }
    /// The box whose list is shown (1 or 13); set before the view is made.
    void setBoxID(int32_t boxID) { boxID_ = boxID; }

    /// Reads the rows and builds the screen, then starts the snail's walk.
    void loadView() override;
    /// Starts the recommended-list refresh of the box; its results show next time.
    void viewDidLoad() override;
    /// Stops the snail's walk.
    void viewWillDisappear(bool animated) override;

    /// The back button: pops the list, animated.
    void goBackToVell();
    /// One 20-second leg of the snail's walk; the next leg starts when it ends.
    void woniuWalk();
    /// A touch inside the ostrich plays its sound and restarts its frames.
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;

    int numberOfSectionsInTableView(UITableView*) override { return 1; }
    int tableViewNumberOfRowsInSection(UITableView* tableView, int section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, NSIndexPath indexPath) override;
    float tableViewHeightForRowAtIndexPath(UITableView*, NSIndexPath) override { return 90; }
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, NSIndexPath indexPath) override;
    /// The download button of a row: opens the app it carries.
    void goToAppStore(Object* sender);
    /// The product sheet was closed: hides the progress indicator and dismisses the sheet.
    void productViewControllerDidFinish(StoreProductViewController* sheet) override;

    /// The list turns with the device, between the two landscape orientations only.
    bool shouldAutorotate() const { return true; }
    /// The landscape orientations 3 and 4 as a mask of 1 << orientation.
    int supportedInterfaceOrientations() const { return (1 << 3) | (1 << 4); }
    /// True for the two landscape orientations (3 and 4) only.
    bool shouldAutorotateToInterfaceOrientation(int orientation) const { return orientation == 3 || orientation == 4; }

    UITableView* recAppTableView() const { return recAppTableView_.get(); }
    const std::vector<Ref<SingleApp>>& dataList() const { return dataList_; }
    UIButton* backButton() const { return backButton_.get(); }
    UIImageView* woniu() const { return woniu_.get(); }
    UIImageView* tuoNiao() const { return tuoNiao_.get(); }

    /// The product sheet being loaded or shown, or null.
    StoreProductViewController* storeSheet() const { return storeSheet_.get(); }

private:
    /// The two backgrounds (taking touches) and the table over them.
    void addListViews(UIView* root);
    /// Opens an app: the app itself (key) when installed, else its product sheet (storeID), else
    /// its store page (url).
    void openApp(const std::string& name, const std::string& key, const std::string& storeID, const std::string& url);
    void showStoreSheet(const std::string& storeID);
    /// Presents a loaded sheet while the list is in front; drops it once the list is leaving.
    void storeSheetLoaded(StoreProductViewController* sheet, bool loaded);
    /// True while the list is its navigation's visible controller (or, outside one, in a window).
    bool isInFront();
    void fillCell(RecAppCell* cell, std::size_t row);

    int32_t boxID_ = 0;                     // the box whose list is shown
    Ref<UITableView> recAppTableView_;      // the list
    std::vector<Ref<SingleApp>> dataList_;  // the rows, read once
    std::vector<Ref<UIImage>> logos_;       // each row's rounded logo once it could be read
    float logoScale_ = 0;                   // the screen scale logos_ were drawn at
    Ref<UIButton> backButton_;              // pops the list
    Ref<UIImageView> woniu_;                // the snail
    Ref<UIImageView> tuoNiao_;              // the ostrich
    Ref<StoreProductViewController> storeSheet_;  // the product sheet in flight
    bool walking_ = false;                  // the snail's walk goes on
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once the controller is gone
};

#pragma once
// The shelf the car carries: one paging strip of app cells (installed apps first, as the rows
// come), padded with placeholders to one page of four. A tap on a logo opens the application's
// own game, launches an installed app, or opens a dimmed detail panel with the app's details
// and a download button that asks the home screen for the store.
#include "platform/NotificationCenter.h"
#include "platform/ui/UIScrollView.h"
#include "shell/screens/AppDetailView.h"
#include "shell/views/AppLogo.h"
#include "shell/views/MyUIButton.h"
#include "shell/catalogue/SingleApp.h"
#include "shell/services/ShellNotifications.h"

#include <vector>


class CarScrollView : public UIScrollView {
public:
    /// Width of one cell and its gap; a page of 312 holds four.
    static constexpr float kCellPitch = 78;

    /// A strip at frame showing rows in order; the cells drop in from 150 points above (0.3 s).
    /// A cell whose logo file readLogo has just read shows that read instead of reading it again.
    CarScrollView(CGRect frame, const std::vector<Ref<SingleApp>>& rows, const AppLogo::Read* readLogo = nullptr);
    ~CarScrollView() override;

    /// Builds one cell per row, placeholders up to four, and lays them out.
    void loadAndLoayoutScrollView(const std::vector<Ref<SingleApp>>& rows, const AppLogo::Read* readLogo = nullptr);
    /// Places the cells (non-button subviews with a positive tag) 78 apart and sets the content size.
    void layoutScroolButtons(UIScrollView* scrollView);
    /// A logo was tapped: own game, installed app, or the detail panel.
    void buttonPressShow(Object* sender);
    /// The panel's download button: asks the home screen for the store.
    void goToAppStore(Object* sender);
    /// The panel's download-all button: opens the link to all of the maker's apps.
    void downloadAllApp(Object* sender);
    /// The panel's close button.
    void closeDetailView(Object* sender);
    /// The strip moves its cells 150 points up (0.3 s) and leaves its parent after 0.3 s.
    void removeFromSuperWithAnimation();

    /// The open detail panel, or nullptr.
    UIView* appDetailView() const { return appDetailView_.get(); }

private:
    void pressNotifyInfoView(const Notification& notification);
    void addCell(const SingleApp& row, int index, const AppLogo::Read* readLogo);
    void addPlaceholder(int index);
    void showDetail(const SingleApp& row);
    void finishRemoval();

    Ref<UIView> appDetailView_;  // the open detail panel, or null
};

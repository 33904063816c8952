#pragma once
// The names of the notifications the app box's views post to each other and to the home screen.
// All are posted and observed on the main thread.
#include "platform/NotificationCenter.h"
#include "platform/Value.h"

#include <string>

/// Asks the home screen for a page: userInfo "from_flag" is "openSelf", "about", "recApp" (with
/// "rec_box_id") or "nextStop".
inline constexpr const char* kBoxIndexNotification = "Box_Index_Notification";
/// A category was picked on the stop sign: "notification_box_id" and "notification_app_type".
inline constexpr const char* kClickChangeCarScrollViewNotification = "click_changeCarScrollView";
/// Opens a notify button's detail on the shelf (the button as object); nothing posts it.
inline constexpr const char* kPressNotifyInfoViewNotification = "press_notify_info_view";
/// Opens an app or its store page: "store_url", "store_id" and the optional "app_key".
inline constexpr const char* kDownloadToAppstoreNotification = "Download_To_Appstore_Notification";
/// Opens the shop page at the address given as userInfo text.
inline constexpr const char* kTmallWebviewNotification = "Vell_Ad_To_Tmall_Webview";
/// The download-all sign was tapped (no object).
inline constexpr const char* kSigleAppDownloadAllNotification = "Sigle_App_Download_All_Notification";

/// Posts kDownloadToAppstoreNotification (no object) with "store_url", "store_id" and "app_key",
/// each only when it is not empty.
inline void postDownloadToAppstore(const std::string& storeUrl, const std::string& storeID,
                                   const std::string& appKey = {}) {
    Value::Dictionary info;
    if (!storeUrl.empty()) info.set("store_url", storeUrl);
    if (!storeID.empty()) info.set("store_id", storeID);
    if (!appKey.empty()) info.set("app_key", appKey);
    NotificationCenter::defaultCenter().postNotification(kDownloadToAppstoreNotification, nullptr, Value(std::move(info)));
}

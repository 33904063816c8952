/*
 * Builds a stop's landscape view: the picture named after the stop, then the stop sign on top. The
 * sign is kept as a raw pointer, and the view tree owns it.
 */
#include "shell/screens/BoxBackgroundView.h"

#include "platform/ui/UIImageView.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/catalogue/DataBaseUtil.h"

namespace {

constexpr int kBoxSyncMinutes = 360;

/// Starts the box's catalogue sync when its throttle is due.
void syncBoxWhenDue(int stop) {
    // The throttle key is per language and box. For example, for language "en" and box 13 it is
    // "v_key_update_app_info_4_en_13", due every 360 minutes.
    const int box = BoxVellStopView::boxIDForStop(stop);
    const std::string key = "v_key_update_app_info_4_" + ClientHelper::getLocalLanguage() + "_" + std::to_string(box);
    DataBaseUtil* store = DataBaseUtil::shareDataBaseUtil();
    if (store->isNeedUpdate(kBoxSyncMinutes, key)) store->checkBySettingLastUpdate(box);
}

}  // namespace

BoxBackgroundView::BoxBackgroundView(int stop, int appType) : UIView(CGRectMake(0, 0, 720, 320)) {
    auto landscape = makeRef<UIImageView>(UIImage::imageNamed("box_background_" + std::to_string(stop)).get());
    addSubview(landscape.get());
    auto sign = makeRef<BoxVellStopView>(stop, appType);
    addSubview(sign.get());
    vellStop_ = sign.get();
    syncBoxWhenDue(stop);
}

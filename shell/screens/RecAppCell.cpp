/*
 * Builds a recommended-app row: the constructor creates the logo, labels, download button and
 * divider at fixed frames and keeps unowned pointers to them, which the list's controller fills on
 * each reuse.
 */
#include "shell/screens/RecAppCell.h"

namespace {
// Converts 0 to 255 channel values to the 0 to 1 range, fully opaque; 67 becomes about 0.26.
UIColor rgb(int r, int g, int b) { return UIColor::colorWithRed(r / 255.0f, g / 255.0f, b / 255.0f, 1); }

Ref<UILabel> makeLabel(CGRect frame, const UIFont& font, UIColor color) {
    Ref<UILabel> label = makeRef<UILabel>(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}
}  // namespace

RecAppCell::RecAppCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    // Name, size, version and price share this dark grey, and the description uses a lighter grey.
    const UIColor text = rgb(67, 67, 67);
    Ref<UIImageView> icon = makeRef<UIImageView>(CGRectMake(10, 15, 57, 57));
    icon->setBackgroundColor(UIColor::clearColor());
    Ref<UILabel> name = makeLabel(CGRectMake(80, 15, 200, 20), UIFont::boldSystemFontOfSize(16), text);
    Ref<UILabel> size = makeLabel(CGRectMake(80, 35, 100, 20), UIFont::systemFontOfSize(13), text);
    Ref<UILabel> version = makeLabel(CGRectMake(180, 35, 100, 20), UIFont::systemFontOfSize(13), text);
    Ref<UILabel> price = makeLabel(CGRectMake(280, 35, 100, 20), UIFont::systemFontOfSize(13), text);
    Ref<MyUIButton> down = MyUIButton::buttonWithType(UIButtonType::Custom);
    down->setBackgroundImage(UIImage::imageNamed("box_down").get(), UIControlStateNormal);
    down->setFrame(CGRectMake(320, 10, 45, 19.2f));
    Ref<UILabel> info = makeLabel(CGRectMake(80, 50, 280, 40), UIFont::systemFontOfSize(13), rgb(119, 127, 131));
    info->setNumberOfLines(2);
    // The 4-point divider runs from y 86 to 90, the bottom of a 90-point row.
    Ref<UIImageView> line = makeRef<UIImageView>(CGRectMake(5, 86, 370, 4));
    line->setImage(UIImage::imageNamed("rec_app_single_line").get());

    iconView_ = icon.get();
    nameLabel_ = name.get();
    sizeLabel_ = size.get();
    versionLabel_ = version.get();
    priceLabel_ = price.get();
    downButton_ = down.get();
    infoLabel_ = info.get();
    singleAppLineView_ = line.get();
    // Views are added in this order, so the download button is added last and sits above the rest.
    for (UIView* view : {static_cast<UIView*>(name.get()), static_cast<UIView*>(icon.get()), static_cast<UIView*>(line.get()),
                         static_cast<UIView*>(version.get()), static_cast<UIView*>(size.get()),
                         static_cast<UIView*>(price.get()), static_cast<UIView*>(info.get()),
                         static_cast<UIView*>(down.get())})
        contentView()->addSubview(view);
}

void RecAppCell::setSelected(bool selected, bool animated) { UITableViewCell::setSelected(selected, animated); }

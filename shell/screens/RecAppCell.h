#pragma once
// One row of the recommended-apps list: logo, name, size, version and price labels, a two-line
// description, a download button and a dividing line, laid out for rows of 90 points. The
// download button carries the key, store page, server id, store id and name of the row's app.
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "shell/views/MyUIButton.h"

class RecAppCell : public UITableViewCell {
public:
    /// Builds the row's views in the content view.
    RecAppCell(UITableViewCellStyle style, const std::string& reuseIdentifier);

    /// Only the base behaviour: a selected row shows no highlight of its own.
    void setSelected(bool selected, bool animated) override;

    UIImageView* iconView() const { return iconView_; }
    UILabel* nameLabel() const { return nameLabel_; }
    UILabel* priceLabel() const { return priceLabel_; }
    UILabel* sizeLabel() const { return sizeLabel_; }
    UILabel* versionLabel() const { return versionLabel_; }
    UILabel* infoLabel() const { return infoLabel_; }
    /// The download button, carrying the row's app.
    MyUIButton* downButton() const { return downButton_; }
    UIImageView* singleAppLineView() const { return singleAppLineView_; }

private:
    UIImageView* iconView_ = nullptr;           // held by the content view
    UILabel* nameLabel_ = nullptr;              // held by the content view
    UILabel* priceLabel_ = nullptr;             // held by the content view
    UILabel* sizeLabel_ = nullptr;              // held by the content view
    UILabel* versionLabel_ = nullptr;           // held by the content view
    UILabel* infoLabel_ = nullptr;              // held by the content view
    MyUIButton* downButton_ = nullptr;          // held by the content view
    UIImageView* singleAppLineView_ = nullptr;  // held by the content view
};

#pragma once
// A vertically scrolling list of rows. The data source gives the number of sections and rows
// and a cell per row; the delegate gives row heights (44 points unless told) and hears which
// row was tapped. reloadData asks again and puts the old cells into a pool that
// dequeueReusableCellWithIdentifier hands out. The table loads its rows the first time it
// joins a window. Data source and delegate are not retained.
#include "platform/ui/UIKitTypes.h"
#include "platform/ui/UIScrollView.h"

#include <map>
#include <string>
#include <vector>

class UITableView;

/// One row's view: its subviews go into contentView.
class UITableViewCell : public UIView {
public:
    UITableViewCell(UITableViewCellStyle style, const std::string& reuseIdentifier);

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    UIView* contentView() const { return contentView_.get(); }
    /// Shown behind the content while the row is selected (none by default).
    UIView* selectedBackgroundView() const { return selectedBackground_.get(); }
    void setSelectedBackgroundView(UIView* view);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated);

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override {}
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

protected:
    void boundsSizeDidChange() override;

private:
    std::string reuseIdentifier_;
    Ref<UIView> contentView_;
    Ref<UIView> selectedBackground_;
    bool selected_ = false;
    bool tracking_ = false;
};

class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(UITableView*) { return 1; }
    virtual int tableViewNumberOfRowsInSection(UITableView* tableView, int section) = 0;
    virtual Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, NSIndexPath indexPath) = 0;
};

class UITableViewDelegate {
public:
    virtual ~UITableViewDelegate() = default;
    virtual float tableViewHeightForRowAtIndexPath(UITableView*, NSIndexPath) { return 44; }
    virtual void tableViewDidSelectRowAtIndexPath(UITableView*, NSIndexPath) {}
};

class UITableView : public UIScrollView {
public:
    explicit UITableView(CGRect frame);

    UITableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(UITableViewDataSource* dataSource) { dataSource_ = dataSource; }
    UITableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(UITableViewDelegate* delegate) { delegate_ = delegate; }
    UITableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    /// Kept only: rows are drawn without separator lines.
    void setSeparatorStyle(UITableViewCellSeparatorStyle style) { separatorStyle_ = style; }

    /// Asks the data source again and lays the rows out.
    void reloadData();
    /// A cell of the pool made by the last reload for identifier, or nullptr.
    Ref<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    /// The cell shown for indexPath, or nullptr.
    UITableViewCell* cellForRowAtIndexPath(NSIndexPath indexPath) const;
    /// The row of cell, or {-1, -1}.
    NSIndexPath indexPathForCell(const UITableViewCell* cell) const;
    int numberOfRowsInSection(int section) const;
    /// Selects the row of a tapped cell and tells the delegate (cells call it).
    void cellWasTapped(UITableViewCell* cell);

    void didMoveToWindow() override;

private:
    struct Row {
        NSIndexPath indexPath;
        Ref<UITableViewCell> cell;
    };
    UITableViewDataSource* dataSource_ = nullptr;  // not retained
    UITableViewDelegate* delegate_ = nullptr;      // not retained
    UITableViewCellSeparatorStyle separatorStyle_ = UITableViewCellSeparatorStyle::SingleLine;
    std::vector<Row> rows_;                        // in order
    std::vector<int> rowCounts_;                   // per section
    std::multimap<std::string, Ref<UITableViewCell>> pool_;  // reusable cells by identifier
    bool loaded_ = false;
};

/*
 * Rows are built all at once on each reload, not lazily. reloadData first pools the old cells,
 * then asks the data source for counts and cells and stacks them top to bottom. It records each
 * row's index path, then drops the pool and sets the content height. Cells report taps to their
 * superview table, which selects that row alone and tells the delegate.
 */
#include "platform/ui/UITableView.h"

#include <algorithm>

// Every cell starts 320 by 44, and its content view is created at those bounds.
UITableViewCell::UITableViewCell(UITableViewCellStyle, const std::string& reuseIdentifier)
    : UIView(CGRectMake(0, 0, 320, 44)), reuseIdentifier_(reuseIdentifier), contentView_(makeRef<UIView>(bounds())) {
    addSubview(contentView_);
}

// Keeps the content view and any selected background filling the whole cell after a resize.
void UITableViewCell::boundsSizeDidChange() {
    if (contentView_) contentView_->setFrame(bounds());
    if (selectedBackground_) selectedBackground_->setFrame(bounds());
}

// Passing nullptr just removes the current background. A new one goes below the content view so it
// stays behind the row's subviews, and it is hidden unless the cell is selected.
void UITableViewCell::setSelectedBackgroundView(UIView* view) {
    if (selectedBackground_) selectedBackground_->removeFromSuperview();
    selectedBackground_ = view;
    if (!view) return;
    view->setFrame(bounds());
    view->setHidden(!selected_);
    insertSubviewBelowSubview(view, contentView_);
}

void UITableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    if (selectedBackground_) selectedBackground_->setHidden(!selected);
}

void UITableViewCell::touchesBegan(const UITouchSet&, UIEvent*) { tracking_ = true; }

// tracking_ lets only a touch that began on this cell and was not cancelled select it. The cell
// must sit directly in a UITableView, as reloadData places it.
void UITableViewCell::touchesEnded(const UITouchSet&, UIEvent*) {
    if (!tracking_) return;
    tracking_ = false;
    if (auto* table = dynamic_cast<UITableView*>(superview())) table->cellWasTapped(this);
}

void UITableViewCell::touchesCancelled(const UITouchSet&, UIEvent*) { tracking_ = false; }

UITableView::UITableView(CGRect frame) : UIScrollView(frame) {}

void UITableView::didMoveToWindow() {
    // Loads only on the first join; later reloads are up to the caller.
    if (window() && !loaded_) reloadData();
}

void UITableView::reloadData() {
    loaded_ = true;
    // Old cells are unselected and pooled by identifier before the data source is asked, so
    // tableViewCellForRowAtIndexPath can dequeue them during this reload.
    for (Row& r : rows_) {
        r.cell->removeFromSuperview();
        r.cell->setSelected(false, false);
        pool_.emplace(r.cell->reuseIdentifier(), r.cell);
    }
    rows_.clear();
    rowCounts_.clear();
    if (!dataSource_) return setContentSize({bounds().size.width, 0});
    // Holds the table alive while data source and delegate calls run.
    Ref<UITableView> keep(this);
    float y = 0, width = bounds().size.width;
    int sections = std::max(0, dataSource_->numberOfSectionsInTableView(this));
    for (int s = 0; s < sections; ++s) {
        int count = std::max(0, dataSource_->tableViewNumberOfRowsInSection(this, s));
        rowCounts_.push_back(count);
        for (int i = 0; i < count; ++i) {
            NSIndexPath path{s, i};
            Ref<UITableViewCell> cell = dataSource_->tableViewCellForRowAtIndexPath(this, path);
            float h = delegate_ ? delegate_->tableViewHeightForRowAtIndexPath(this, path) : 44;
            // A row with no cell gets no frame and no height, yet still counts in rowCounts_. For
            // example, rows of heights 44 and 60 sit at y 0 and 44, giving a content height of
            // 104.
            if (!cell) continue;
            cell->setFrame(CGRectMake(0, y, width, h));
            addSubview(cell);
            rows_.push_back({path, cell});
            y += h;
        }
    }
    // Unclaimed cells are released here, so dequeue finds nothing outside a reload.
    pool_.clear();
    setContentSize({width, y});
}

Ref<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = pool_.find(identifier);
    if (it == pool_.end()) return nullptr;
    Ref<UITableViewCell> cell = it->second;
    pool_.erase(it);
    return cell;
}

UITableViewCell* UITableView::cellForRowAtIndexPath(NSIndexPath indexPath) const {
    for (const Row& r : rows_) {
        if (r.indexPath == indexPath) return r.cell.get();
    }
    return nullptr;
}

NSIndexPath UITableView::indexPathForCell(const UITableViewCell* cell) const {
    for (const Row& r : rows_) {
        if (r.cell.get() == cell) return r.indexPath;
    }
    return {-1, -1};
}

int UITableView::numberOfRowsInSection(int section) const {
    // Answers the count from the last reload, and 0 for any section out of range.
    return section >= 0 && section < static_cast<int>(rowCounts_.size()) ? rowCounts_[static_cast<std::size_t>(section)] : 0;
}

void UITableView::cellWasTapped(UITableViewCell* cell) {
    NSIndexPath path = indexPathForCell(cell);
    // A row of -1 means the cell is not one of this table's rows.
    if (path.row < 0) return;
    Ref<UITableView> keep(this);
    // Deselects every other row, so at most one row is selected.
    for (Row& r : rows_) r.cell->setSelected(r.cell.get() == cell, false);
    if (delegate_) delegate_->tableViewDidSelectRowAtIndexPath(this, path);
}

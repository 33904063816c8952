#include "platform/ui/UIAlertView.h"

#include "platform/ui/UIWindow.h"

#include <QAbstractButton>
#include <QGraphicsProxyWidget>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {
std::vector<UIAlertView*>& openAlerts() {
    static auto* list = new std::vector<UIAlertView*>();
    return *list;
}

/// Black ink on a light panel with lighter buttons, whatever the desktop's colours are.
QPalette alertPalette() { return QPalette(QColor(0xfa, 0xfa, 0xfa), QColor(0xec, 0xec, 0xec)); }

/// A message box of its own colours, with no parent widget, so that no style sheet of the window's
/// widgets (a black background, dark texts) reaches it.
QMessageBox* makeBox() {
    auto* box = new QMessageBox();
    box->setPalette(alertPalette());
    return box;
}

/// Shows a box: drawn by the key window over everything in it, as part of the window's own picture,
/// so it shows wherever the window does; without a window, as a dialog of its own.
void present(QMessageBox* box) {
    if (UIWindow* window = UIWindow::keyWindow()) {
        window->presentModalWidget(box);
    } else {
        box->open();
    }
}

/// Hides and frees a box; the alert still open (next), if any, takes the keyboard.
void closeBox(QMessageBox* box, QMessageBox* next) {
    QObject::disconnect(box, &QMessageBox::buttonClicked, nullptr, nullptr);
    box->hide();
    box->deleteLater();
    if (!next) return;
    if (QGraphicsProxyWidget* proxy = next->graphicsProxyWidget()) {
        proxy->setFocus();
    } else {
        next->activateWindow();
    }
}
}  // namespace

struct UIAlertView::Box {
    QPointer<QMessageBox> box;
    std::vector<QAbstractButton*> buttons;  // by index
};

UIAlertView::UIAlertView(std::string title, std::string message, UIAlertViewDelegate* delegate,
                         std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(delegate) {
    hasCancel_ = !cancelButtonTitle.empty();
    if (hasCancel_) buttons_.push_back(std::move(cancelButtonTitle));
    for (auto& t : otherButtonTitles) buttons_.push_back(std::move(t));
}

UIAlertView::~UIAlertView() {
    if (box_ && box_->box) delete box_->box.data();
}

std::string UIAlertView::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < numberOfButtons() ? buttons_[static_cast<std::size_t>(index)] : std::string();
}

bool UIAlertView::isVisible() const { return box_ != nullptr; }

std::vector<UIAlertView*> UIAlertView::visibleAlerts() { return openAlerts(); }

void UIAlertView::show() {
    if (box_) return;
    QMessageBox* box = makeBox();
    box->setWindowTitle(QString::fromStdString(title_));
    if (!title_.empty()) box->setText(QString::fromStdString(title_));
    if (!message_.empty()) (title_.empty() ? box->setText(QString::fromStdString(message_))
                                           : box->setInformativeText(QString::fromStdString(message_)));
    box_ = std::make_unique<Box>();
    box_->box = box;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto role = hasCancel_ && i == 0 ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        box_->buttons.push_back(box->addButton(QString::fromStdString(buttons_[i]), role));
    }
    retain();  // an open alert lives until it closes
    openAlerts().push_back(this);
    QObject::connect(box, &QMessageBox::buttonClicked, box, [this](QAbstractButton* button) {
        auto& list = box_->buttons;
        auto it = std::find(list.begin(), list.end(), button);
        clicked(it == list.end() ? cancelButtonIndex() : static_cast<int>(it - list.begin()));
    });
    present(box);
}

void UIAlertView::dismissWithClickedButtonIndex(int index, bool) {
    if (box_) clicked(index);
}

void UIAlertView::clicked(int index) {
    if (!box_) return;
    std::unique_ptr<Box> closing = std::move(box_);
    auto& list = openAlerts();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (closing->box) closeBox(closing->box, list.empty() || !list.back()->box_ ? nullptr : list.back()->box_->box.data());
    closing.reset();
    if (delegate_) delegate_->alertViewClickedButtonAtIndex(this, index);
    release();  // the reference taken by show; nothing may touch this after it
}

/*
 * Each text input embeds a Qt editor widget through a graphics proxy parented to the view's item.
 * Style and size are pushed into the widget whenever they change. A file-wide pointer records the
 * single first responder: becomeFirstResponder consults the subclass's shouldBeginEditing, resigns
 * the previous holder and focuses the editor. Touches turn into synthetic mouse press, move and
 * release events, delivered only when the touch managed to begin editing. A text view that is not
 * editable uses drags to scroll instead.
 */
#include "platform/ui/UITextField.h"

#include "platform/ui/ViewItem.h"

#include <QCoreApplication>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextEdit>

namespace {
// Shared by every text field and text view, so only one of them holds focus at a time.
UITextInput* firstResponderInput = nullptr;  // the one text input that holds the keyboard, if any
}  // namespace

struct UITextInput::Editor {
    QGraphicsProxyWidget* proxy = nullptr;  // child item of the view's item, which deletes it
    QPointer<QWidget> widget;               // the editor, owned by the proxy
};

UITextInput::UITextInput(CGRect frame) : UIView(frame), editor_(std::make_unique<Editor>()) {}

UITextInput::~UITextInput() {
    // Clears the shared pointer so a destroyed input is never resigned or compared against later.
    if (firstResponderInput == this) firstResponderInput = nullptr;
}

// The proxy is parented to the view's item, which owns it. Sizing and styling happen at once, so a
// font or colour set earlier takes effect. Called from the subclass constructor, applyStyle here
// dispatches to that subclass.
void UITextInput::embed(QWidget* widget) {
    editor_->proxy = new QGraphicsProxyWidget(item());
    editor_->proxy->setWidget(widget);
    editor_->widget = widget;
    boundsSizeDidChange();
    applyStyle();
}

QWidget* UITextInput::editorWidget() const { return editor_->widget.data(); }

void UITextInput::boundsSizeDidChange() {
    // Also runs before embed, while there is no proxy yet, and then does nothing.
    if (!editor_ || !editor_->proxy) return;
    CGRect b = bounds();
    editor_->proxy->setGeometry(QRectF(b.origin.x, b.origin.y, b.size.width, b.size.height));
}

void UITextInput::setFont(const UIFont& font) {
    font_ = font;
    applyStyle();
}

void UITextInput::setTextColor(UIColor color) {
    textColor_ = color;
    applyStyle();
}

void UITextInput::applyStyle() {
    QWidget* w = editorWidget();
    if (!w) return;
    w->setFont(qFont(font_));
    QPalette palette = w->palette();
    palette.setColor(QPalette::Text, qColor(textColor_));
    // Transparent base and window colours let the view's own background show behind the text.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    w->setPalette(palette);
    w->setAttribute(Qt::WA_TranslucentBackground);
}

bool UITextInput::isFirstResponder() const { return firstResponderInput == this; }

bool UITextInput::becomeFirstResponder() {
    // A holder that is already first responder skips the delegate and only refocuses. A refusal
    // returns false and leaves the current first responder untouched.
    if (!isFirstResponder()) {
        if (!shouldBeginEditing()) return false;
        // The old holder resigns before the pointer moves, so it clears its own editor's focus.
        if (firstResponderInput) firstResponderInput->resignFirstResponder();
        firstResponderInput = this;
    }
    focusEditor();
    return true;
}

void UITextInput::focusEditor() {
    QWidget* w = editorWidget();
    if (!w) return;
    // The proxy takes the scene focus first, then the widget inside it takes the keyboard focus.
    editor_->proxy->setFocus(Qt::MouseFocusReason);
    w->setFocus(Qt::MouseFocusReason);
}

bool UITextInput::resignFirstResponder() {
    // Always answers true, and clears the shared pointer only when this input holds it.
    if (isFirstResponder()) firstResponderInput = nullptr;
    // The proxy first: losing the scene's focus, it hands the editor the focus-out that stops its
    // caret; an editor that has let go of its focus already would be passed none.
    if (editor_->proxy) editor_->proxy->clearFocus();
    if (QWidget* w = editorWidget()) w->clearFocus();
    return true;
}

void UITextInput::click(const UITouchSet& touches, int type) {
    QWidget* w = editorWidget();
    if (!w || touches.empty()) return;
    CGPoint p = touchLocationInView(touches.anyObject(), this);
    // Subtracting the bounds origin turns the touch into the editor's coordinates, matching the
    // proxy geometry set from the bounds.
    QPointF local(p.x - bounds().origin.x, p.y - bounds().origin.y);
    QWidget* target = w;
    // QTextEdit handles the mouse on its viewport, so clicks must go there to place the caret.
    if (auto* edit = qobject_cast<QTextEdit*>(w)) target = edit->viewport();
    sendMouseEvent(target, local, type);
}

void UITextInput::touchesBegan(const UITouchSet& touches, UIEvent*) {
    // Only a touch that won first responder sends press, move and release to the editor.
    editing_ = becomeFirstResponder();
    if (editing_) click(touches, QEvent::MouseButtonPress);
}

void UITextInput::touchesMoved(const UITouchSet& touches, UIEvent*) {
    if (editing_) click(touches, QEvent::MouseMove);
}

void UITextInput::touchesEnded(const UITouchSet& touches, UIEvent*) {
    if (editing_) click(touches, QEvent::MouseButtonRelease);
    editing_ = false;
}

// A cancel still sends the release, so the editor is not left with a button held down.
void UITextInput::touchesCancelled(const UITouchSet& touches, UIEvent* event) { touchesEnded(touches, event); }

UITextField::UITextField(CGRect frame) : UITextInput(frame) {
    auto* edit = new QLineEdit();
    edit->setFrame(false);
    embed(edit);
}

std::string UITextField::text() const {
    auto* edit = qobject_cast<QLineEdit*>(editorWidget());
    // Answers an empty string when no line edit is embedded; the other accessors likewise do
    // nothing then.
    return edit ? edit->text().toStdString() : std::string();
}

void UITextField::setText(const std::string& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(editorWidget())) edit->setText(QString::fromStdString(text));
}

std::string UITextField::placeholder() const {
    auto* edit = qobject_cast<QLineEdit*>(editorWidget());
    return edit ? edit->placeholderText().toStdString() : std::string();
}

void UITextField::setPlaceholder(const std::string& placeholder) {
    if (auto* edit = qobject_cast<QLineEdit*>(editorWidget())) edit->setPlaceholderText(QString::fromStdString(placeholder));
}

void UITextField::setBorderStyle(UITextBorderStyle style) {
    borderStyle_ = style;
    applyStyle();
}

void UITextField::applyStyle() {
    UITextInput::applyStyle();
    QWidget* w = editorWidget();
    if (!w) return;
    switch (borderStyle_) {
        case UITextBorderStyle::RoundedRect:
            w->setStyleSheet("QLineEdit { background: white; border: 1px solid #a0a0a0; border-radius: 6px; padding: 0 4px; }");
            break;
        // Line and Bezel share one thin border style.
        case UITextBorderStyle::Line:
        case UITextBorderStyle::Bezel:
            w->setStyleSheet("QLineEdit { background: transparent; border: 1px solid #505050; }");
            break;
        case UITextBorderStyle::None: w->setStyleSheet("QLineEdit { background: transparent; border: none; }"); break;
    }
}

UITextView::UITextView(CGRect frame) : UITextInput(frame) {
    auto* edit = new QTextEdit();
    edit->setFrameShape(QFrame::NoFrame);
    edit->setAcceptRichText(false);
    // Plain text only, with no horizontal scrollbar, so lines wrap to the view's width.
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setStyleSheet("QTextEdit { background: transparent; border: none; }");
    embed(edit);
}

std::string UITextView::text() const {
    auto* edit = qobject_cast<QTextEdit*>(editorWidget());
    return edit ? edit->toPlainText().toStdString() : std::string();
}

void UITextView::setText(const std::string& text) {
    if (auto* edit = qobject_cast<QTextEdit*>(editorWidget())) edit->setPlainText(QString::fromStdString(text));
}

void UITextView::setEditable(bool editable) {
    editable_ = editable;
    // Besides setting read-only, editable_ gates shouldBeginEditing, so a read-only view never
    // takes focus from a touch.
    if (auto* edit = qobject_cast<QTextEdit*>(editorWidget())) edit->setReadOnly(!editable);
}

void UITextView::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    auto* edit = qobject_cast<QTextEdit*>(editorWidget());
    // Editable views fall through to the base, which sends the move to the editor.
    if (editable_ || !edit || touches.empty()) return UITextInput::touchesMoved(touches, event);
    UITouch* touch = touches.anyObject();
    CGPoint now = touch->locationInView(nullptr), before = touch->previousLocationInView(nullptr);
    QScrollBar* bar = edit->verticalScrollBar();
    // The scroll value drops by the finger's vertical step in window points. A finger moving down
    // 12 points lowers it by 12, showing earlier text.
    bar->setValue(bar->value() - static_cast<int>(now.y - before.y));
}

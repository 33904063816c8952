#pragma once
// Text input views: a one-line text field and a multi-line text view, each a real Qt editor
// embedded in the view tree (these views are never transformed). A touch asks the delegate
// whether editing may begin, then gives the editor the keyboard focus and the click. One text
// input at a time is first responder: becoming it makes the previous one resign.
// resignFirstResponder takes the focus away. Delegates are not retained.
#include "platform/ui/UIView.h"

#include <memory>
#include <string>

class UITextField;
class UITextView;

class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(UITextField*) { return true; }
};

class UITextViewDelegate {
public:
    virtual ~UITextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(UITextView*) { return true; }
};

/// What both text inputs share: the embedded editor, its font and colours, focus and clicks.
class UITextInput : public UIView {
public:
    ~UITextInput() override;

    const UIFont& font() const { return font_; }
    void setFont(const UIFont& font);
    UIColor textColor() const { return textColor_; }
    void setTextColor(UIColor color);
    /// True from becomeFirstResponder until resignFirstResponder.
    bool isFirstResponder() const;
    /// Asks the delegate (unless this is first responder already) and, when it agrees, makes the
    /// previous first responder resign and gives the editor the keyboard focus.
    bool becomeFirstResponder();
    bool resignFirstResponder() override;

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

protected:
    struct Editor;
    explicit UITextInput(CGRect frame);
    /// Installs the editor widget (QLineEdit or QTextEdit).
    void embed(class QWidget* widget);
    class QWidget* editorWidget() const;
    virtual bool shouldBeginEditing() = 0;
    virtual bool isEditable() const { return true; }
    virtual void applyStyle();
    void boundsSizeDidChange() override;

    std::unique_ptr<Editor> editor_;
    UIFont font_ = UIFont::systemFontOfSize(17);
    UIColor textColor_ = UIColor::blackColor();

private:
    void focusEditor();
    void click(const UITouchSet& touches, int type);
    bool editing_ = false;         // the current touch goes to the editor
};

class UITextField : public UITextInput {
public:
    explicit UITextField(CGRect frame);

    std::string text() const;
    void setText(const std::string& text);
    std::string placeholder() const;
    void setPlaceholder(const std::string& placeholder);
    UITextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(UITextBorderStyle style);
    UIKeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(UIKeyboardType type) { keyboardType_ = type; }
    UITextFieldDelegate* delegate() const { return delegate_; }
    void setDelegate(UITextFieldDelegate* delegate) { delegate_ = delegate; }

protected:
    bool shouldBeginEditing() override { return !delegate_ || delegate_->textFieldShouldBeginEditing(this); }
    void applyStyle() override;

private:
    UITextBorderStyle borderStyle_ = UITextBorderStyle::None;
    UIKeyboardType keyboardType_ = UIKeyboardType::Default;
    UITextFieldDelegate* delegate_ = nullptr;
};

class UITextView : public UITextInput {
public:
    explicit UITextView(CGRect frame);

    std::string text() const;
    void setText(const std::string& text);
    bool isEditable() const override { return editable_; }
    void setEditable(bool editable);
    UITextViewDelegate* delegate() const { return delegate_; }
    void setDelegate(UITextViewDelegate* delegate) { delegate_ = delegate; }

    /// A drag on a text view that is not editable scrolls its text.
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;

protected:
    bool shouldBeginEditing() override { return editable_ && (!delegate_ || delegate_->textViewShouldBeginEditing(this)); }

private:
    bool editable_ = true;
    UITextViewDelegate* delegate_ = nullptr;
};

#pragma once
// The About screen: the maker's name, web site and line of work, the introduction kept in the
// catalogue (refreshed from the server at most once a week) and a feedback form: a text of at
// most 500 characters and an optional e-mail address, posted as a URL-encoded form to
// "/api/feedback.php" on the English catalogue server. While a field is edited the form moves
// up; a tap outside puts it back. The box home pushes it; its back button pops it.
#include "platform/HttpClient.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"

#include <memory>
#include <string>

class AboutViewController : public UIViewController, public UITextFieldDelegate, public UITextViewDelegate {
public:
    AboutViewController();
    /// Cancels a post still in flight: its reply is never delivered.
    ~AboutViewController() override;

    /// Builds the screen and starts the weekly introduction refresh when it is due and the network is up.
    void loadView() override;
    /// A post still in flight once the screen has left its navigation stack is cancelled.
    void viewDidDisappear(bool animated) override;

    /// The send button: checks the text and the network, then posts the form.
    void sumbitData();
    /// The server accepted the post: thanks the user and empties both fields.
    void sendDataFinish(HttpRequest& request);
    /// The post failed (error status, transport error or time-out): logs one line with its address
    /// and the reason; the texts stay.
    void sendDataFail(HttpRequest& request);
    /// Moves the form up, out of the keyboard's way.
    void toUp();
    /// Puts the form back at its place.
    void recover();
    /// The back button: pops the screen, animated.
    void goBack();
    /// A tap outside the form: both fields give up the keyboard and the form goes back.
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    /// The same as a tap outside the form.
    void backgroundClick(Object* sender);

    /// The screen turns with the device, between the two landscape orientations only.
    bool shouldAutorotate() const { return true; }
    /// True for the two landscape orientations (3 and 4) only.
    bool shouldAutorotateToInterfaceOrientation(int orientation) const { return orientation == 3 || orientation == 4; }

    bool textFieldShouldBeginEditing(UITextField* textField) override;
    bool textViewShouldBeginEditing(UITextView* textView) override;

    UITextView* feed() const { return feed_.get(); }
    void setFeed(UITextView* feed) { feed_ = feed; }
    UITextField* email() const { return email_.get(); }
    void setEmail(UITextField* email) { email_ = email; }
    UIButton* submitButton() const { return submitButton_.get(); }
    void setSubmitButton(UIButton* button) { submitButton_ = button; }
    /// The introduction view (tests).
    UITextView* introView() const { return intro_.get(); }
    /// The post in flight, or null.
    HttpRequest* pendingPost() const { return post_.get(); }

    /// The longest feedback text, in characters (UTF-16 units, as the phone counts them).
    static constexpr int kMaxFeedbackLength = 500;

private:
    /// Background, back button and the maker's texts.
    void addHeader(UIView* root);
    /// The feedback text, the address field and the send button (not added yet).
    void makeForm();
    /// The stored introduction of language, decoded.
    void addIntroduction(UIView* root, const std::string& language);
    /// Starts the weekly refresh of the introduction when it is due and the network is up.
    void refreshIntroductionWhenDue(const std::string& language);
    void showMessage(const char* key);
    void cancelPost();

    Ref<UITextView> feed_;                // the feedback text
    Ref<UITextField> email_;              // the sender's address
    Ref<UIButton> submitButton_;          // sends the form
    Ref<UITextView> intro_;               // the maker's introduction
    std::shared_ptr<HttpRequest> post_;   // the feedback post in flight
};

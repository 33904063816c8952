#pragma once
// Named notifications between distant parts of the application. Observers register a callback
// for a name (empty: every name), optionally only for one sender object. Observers are not
// retained: an observer removes itself before it goes away. Posting calls the observers that
// were registered when the post began, in registration order, skipping any removed meanwhile;
// observers may add or remove observers (themselves included) from inside their callback.
// Main thread only.
#include "platform/Object.h"
#include "platform/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// One posted notification.
struct Notification {
    std::string name;    // the notification's name
    Ref<Object> object;  // the sender or token, kept alive while the notification is delivered
    Value userInfo;      // extra information, usually a dictionary; null when none
};

class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;

    /// The application's centre.
    static NotificationCenter& defaultCenter();

    /// Calls callback for every notification called name (every name when empty) whose object is
    /// sender (any object when sender is null). The observer is the key for removal, never dereferenced.
    void addObserver(const void* observer, const std::string& name, Callback callback, const Object* sender = nullptr);
    /// Removes every registration of observer.
    void removeObserver(const void* observer);
    /// Removes observer's registrations for name (all names when empty) and sender (any when null).
    void removeObserver(const void* observer, const std::string& name, const Object* sender = nullptr);

    /// Delivers a notification to the matching observers before returning.
    void postNotification(const std::string& name, Object* object = nullptr, Value userInfo = {});
    void postNotification(const Notification& notification);

    /// The number of registrations (tests).
    std::size_t observerCount() const { return entries_.size(); }

private:
    struct Entry;
    std::vector<std::shared_ptr<Entry>> entries_;  // in registration order
};

/*
 * Keeps registrations as shared entries in a vector. postNotification collects every matching
 * entry before calling any of them. removeObserver marks entries and then erases them, so a post
 * in progress skips entries removed by an earlier callback. The collected list keeps each entry
 * and its callback alive while it runs.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>

struct NotificationCenter::Entry {
    const void* observer;   // the key for removal
    std::string name;       // empty: every name
    const Object* sender;   // null: any sender
    Callback callback;
    bool removed = false;   // set when removed while a post holds the entry

    bool matches(const std::string& n, const Object* object) const {
        return (name.empty() || name == n) && (!sender || sender == object);
    }
};

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, Callback callback,
                                     const Object* sender) {
    // An empty callback is never registered, so it never counts in observerCount.
    if (!callback) return;
    entries_.push_back(std::make_shared<Entry>(Entry{observer, name, sender, std::move(callback)}));
}

void NotificationCenter::removeObserver(const void* observer) { removeObserver(observer, {}, nullptr); }

void NotificationCenter::removeObserver(const void* observer, const std::string& name, const Object* sender) {
    auto doomed = [&](const std::shared_ptr<Entry>& e) {
        return e->observer == observer && (name.empty() || e->name == name) && (!sender || e->sender == sender);
    };
    // Marking before erasing reaches entries that a running post still holds; for example, if the
    // first callback removes the second observer, the second observer is skipped.
    for (const std::shared_ptr<Entry>& e : entries_)
        if (doomed(e)) e->removed = true;
    std::erase_if(entries_, doomed);
}

void NotificationCenter::postNotification(const std::string& name, Object* object, Value userInfo) {
    postNotification(Notification{name, Ref<Object>(object), std::move(userInfo)});
}

void NotificationCenter::postNotification(const Notification& notification) {
    // The observers registered now, each kept alive (with its callback) until its call returns.
    std::vector<std::shared_ptr<Entry>> targets;
    // Observers added by a callback are not in this list and first hear the next post.
    for (const std::shared_ptr<Entry>& e : entries_)
        if (e->matches(notification.name, notification.object.get())) targets.push_back(e);
    for (const std::shared_ptr<Entry>& e : targets)
        if (!e->removed) e->callback(notification);
}

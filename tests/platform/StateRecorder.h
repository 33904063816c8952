/*
 * Gathers the application-state notifications posted to NotificationCenter::defaultCenter() into
 * the posted list, in the order they arrive. It registers one observer per notification name in
 * the constructor and removes them in the destructor.
 */
#pragma once
// Records the application-state notifications by short name ("resign", "active", "background",
// "foreground", "memory") while it lives.
#include "platform/ApplicationNotifications.h"
#include "platform/NotificationCenter.h"

#include <string>
#include <utility>
#include <vector>

class StateRecorder {
public:
    StateRecorder() {
        const std::pair<const char*, const char*> names[] = {
            {UIApplicationWillResignActiveNotification, "resign"},
            {UIApplicationDidBecomeActiveNotification, "active"},
            {UIApplicationDidEnterBackgroundNotification, "background"},
            {UIApplicationWillEnterForegroundNotification, "foreground"},
            {UIApplicationDidReceiveMemoryWarningNotification, "memory"},
        };
        for (auto [name, shortName] : names) {
            // The short name is copied into a std::string that each lambda owns by value.
            std::string s = shortName;
            // Each observer is registered under this, the same key the destructor removes by.
            NotificationCenter::defaultCenter().addObserver(this, name, [this, s](const Notification&) { posted.push_back(s); });
        }
    }
    // Each lambda captures this, so the observers are removed when the recorder is destroyed.
    ~StateRecorder() { NotificationCenter::defaultCenter().removeObserver(this); }
    std::vector<std::string> posted;
};


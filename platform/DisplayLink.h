#pragma once
// What drives the frame loop on the desktop: a repeating precise timer on the main event loop
// (the display link and the loop timer), and the event-loop calls the fast loops use.
#include <functional>
#include <memory>

class DisplayLink {
public:
    /// A stopped link that will call `tick` on the main event loop.
    explicit DisplayLink(std::function<void()> tick);
    /// Stops the link.
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    /// Fires every `frameInterval` refreshes of 1/60 s (at least 1) until stopped.
    void startWithFrameInterval(int frameInterval);
    /// Fires every `seconds` until stopped; the ticks average the period without drifting.
    void startWithInterval(double seconds);
    /// No more ticks after this returns.
    void stop();
    /// True between start and stop.
    bool isActive() const;
    /// The seconds between ticks (0 when stopped).
    double period() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;  // the timer
};

/// Handles the events waiting on the calling thread's event loop; answers whether there were any.
bool processPendingEvents();

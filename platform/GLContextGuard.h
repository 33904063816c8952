#pragma once
// Every entry into engine or game code (frame, touch, timer, notification, `end`) runs with the
// engine's GL context current, as the engine expects of its platform. The guard makes the
// thread's context (EAGLContext::currentContext) current for its scope; the application-wide
// event filter applies it to every event the main thread delivers.

#include <memory>

struct GLContextGuardPrevious;

class GLContextGuard {
public:
    /// Makes the thread's engine context current when another context (or none) is.
    GLContextGuard();
    /// Makes the context that was current before current again when it was another one.
    ~GLContextGuard();
    GLContextGuard(const GLContextGuard&) = delete;
    GLContextGuard& operator=(const GLContextGuard&) = delete;

    /// True when some GL context is current in this scope: GL calls, deletes included, are safe.
    bool hasContext() const;

    /// Installs, once, a filter on the application that makes the engine's context current
    /// before every event the main thread delivers (timers, queued calls, input, replies).
    static void installEventFilter();

private:
    std::unique_ptr<GLContextGuardPrevious> previous_;  // set only when the guard switched contexts
};

#pragma once
// GL contexts off the main thread: a loader thread whose context shares textures with the
// context that was current on the main thread when the loader started.
#include <functional>
#include <memory>

/// True when a GL context is current on the calling thread.
bool hasCurrentGLContext();

class GLLoaderThread {
public:
    /// A job runs on the loader thread; hasContext tells whether the loader's context is current.
    using Job = std::function<void(bool hasContext)>;

    /// Starts the thread; call on the main thread while the context to share with is current.
    GLLoaderThread();
    /// Lets the running job finish, runs the queued ones with hasContext false, and joins the thread.
    ~GLLoaderThread();
    GLLoaderThread(const GLLoaderThread&) = delete;
    GLLoaderThread& operator=(const GLLoaderThread&) = delete;

    /// Queues a job; jobs run one at a time in the order they were posted.
    void post(Job job);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;  // the thread, its queue and its context
};

/*
 * Runs posted jobs one at a time on a QThread that owns a GL context sharing with whichever
 * context was current when the loader was built. post appends to a deque under the mutex and wakes
 * the thread; run takes jobs through next. The destructor sets stopping, wakes the thread and
 * waits, so jobs still queued run with hasContext false.
 */
#include "platform/SharedGLContext.h"

#include "platform/Log.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>

bool hasCurrentGLContext() { return QOpenGLContext::currentContext() != nullptr; }

struct GLLoaderThread::Impl {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stopping = false;
    std::unique_ptr<QOffscreenSurface> surface;  // made on the main thread, as Qt requires
    QOpenGLContext* context = nullptr;           // lives on the loader thread once it runs
    std::unique_ptr<QThread> thread;

    // Takes the next job; answers false once stopping and the queue is empty.
    bool next(Job& job, bool& cancelled) {
        std::unique_lock guard(lock);
        wake.wait(guard, [&] { return stopping || !jobs.empty(); });
        if (jobs.empty()) return false;
        job = std::move(jobs.front());
        jobs.pop_front();
        // A job taken after stopping is set is cancelled and runs without its context.
        cancelled = stopping;
        return true;
    }

    void run() {
        // Without a shared context, or when makeCurrent fails, jobs still run, told hasContext
        // false.
        bool current = context && context->makeCurrent(surface.get());
        if (context && !current) vxLog("GLLoaderThread: the loader's GL context cannot be made current");
        Job job;
        bool cancelled = false;
        while (next(job, cancelled)) {
            job(current && !cancelled);
            // Drops the finished job's captures before waiting for the next one.
            job = nullptr;
        }
        if (current) context->doneCurrent();
        // The context is deleted on the loader thread, which it was moved to.
        delete context;
        context = nullptr;
    }
};

GLLoaderThread::GLLoaderThread() : impl_(std::make_unique<Impl>()) {
    QOpenGLContext* share = QOpenGLContext::currentContext();
    if (share) {
        impl_->surface = std::make_unique<QOffscreenSurface>();
        impl_->surface->setFormat(share->format());
        impl_->surface->create();
        impl_->context = new QOpenGLContext();
        impl_->context->setFormat(share->format());
        impl_->context->setShareContext(share);
        if (!impl_->context->create()) {
            vxLog("GLLoaderThread: no GL context sharing with the main one");
            delete impl_->context;
            impl_->context = nullptr;
        }
    }
    Impl* impl = impl_.get();
    impl_->thread.reset(QThread::create([impl] { impl->run(); }));
    // Moved before start so that run's makeCurrent happens on the thread that owns the context.
    if (impl_->context) impl_->context->moveToThread(impl_->thread.get());
    impl_->thread->start();
}

GLLoaderThread::~GLLoaderThread() {
    {
        std::lock_guard guard(impl_->lock);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    impl_->thread->wait();
}

void GLLoaderThread::post(Job job) {
    {
        std::lock_guard guard(impl_->lock);
        impl_->jobs.push_back(std::move(job));
    }
    impl_->wake.notify_one();
}

#pragma once
// The engine's GL context: desktop OpenGL, compatibility profile, on an offscreen surface,
// sharing textures and render buffers with every context of the process (the widget that
// shows the engine's frames among them). Create contexts on the main thread.
#include "platform/Object.h"

#include <memory>

class CAEAGLLayer;

/// The group of contexts that share GL objects.
class EAGLSharegroup : public Object {
public:
    struct Impl;
    explicit EAGLSharegroup(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
    const std::shared_ptr<Impl>& impl() const { return impl_; }

private:
    std::shared_ptr<Impl> impl_;
};

class EAGLContext : public Object {
public:
    EAGLContext();
    ~EAGLContext() override;

    /// A new context in sharegroup (nullptr: the process-wide group); null when the platform
    /// has no GL (no application object or no display).
    static Ref<EAGLContext> contextWithSharegroup(EAGLSharegroup* sharegroup);
    bool initWithSharegroup(EAGLSharegroup* sharegroup);

    /// Makes context current on this thread and remembers it as the thread's context (it is
    /// retained until replaced); nullptr releases the current one. Answers false on failure.
    static bool setCurrentContext(EAGLContext* context);
    /// The context last made current on this thread, or nullptr.
    static EAGLContext* currentContext();

    /// The group this context shares objects with.
    Ref<EAGLSharegroup> sharegroup() const;

    /// Gives the render buffer bound to target storage for layer's drawable (its size in
    /// pixels and colour format); the layer then knows which buffer it shows. This context must be current.
    bool renderbufferStorageFromDrawable(unsigned target, CAEAGLLayer* layer);
    /// Finishes the frame in the render buffer bound to target and has its layer's host show it.
    bool presentRenderbuffer(unsigned target);

    /// True while the underlying GL context exists and can be made current.
    bool isValid() const;
    /// Makes the context really current on this thread (the platform's entry guard calls it).
    bool makeCurrent();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

#pragma once
// Redirects drawing into a texture through a framebuffer object of its own.
#include "platform/Object.h"

#include <cstdint>

class VXTexture2D;

class VXGrabber : public Object {
public:
    /// A grabber with a new framebuffer object.
    static Ref<VXGrabber> grabber();
    /// Creates the framebuffer object; answers true.
    bool init();
    /// Deletes the framebuffer object (when a GL context is still current).
    ~VXGrabber() override;

    /// Attaches `texture` as the colour buffer; the bound framebuffer stays bound. Throws
    /// "Frame Grabber" when the framebuffer is not complete with it.
    void grab(VXTexture2D* texture);
    /// Binds the grabber's framebuffer and clears it to transparent black; the caller's clear
    /// colour is kept.
    void beforeRender(VXTexture2D* texture);
    /// Binds the framebuffer that was bound before `beforeRender` again.
    void afterRender(VXTexture2D* texture);

    uint32_t fbo() const { return fbo_; }

private:
    uint32_t fbo_ = 0;    // the framebuffer object's name
    int32_t oldFBO_ = 0;  // the framebuffer bound before rendering started
};

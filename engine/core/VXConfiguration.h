#pragma once
// What the GL driver and the system offer, probed once while a GL context is current.
#include "platform/Object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

class VXConfiguration : public Object {
public:
    /// What a probe reads from the driver; tests fill one in to stand in for a driver.
    struct GLFacts {
        std::optional<std::string> extensions;  // the extension text; none without a context
        std::string version;                    // GL_VERSION, e.g. "4.5 (Compatibility Profile) Mesa"
        int maxTextureSize = 0;
        int maxModelviewStackDepth = 0;
        int maxSamples = 0;
        unsigned error = 0;  // a pending GL error after the probe
    };

    /// The shared record, probed on first use while a GL context is current. Asked without a
    /// current context it answers a record with no extensions and no limits, and nothing is
    /// cached: the next call with a context probes for real.
    static VXConfiguration* sharedConfiguration();
    /// Replaces the shared record (a test's stand-in driver); nullptr makes the next call probe again.
    static void setSharedConfiguration(Ref<VXConfiguration> configuration);

    /// Probes the current GL context (see GLFacts for what is read).
    bool init();
    /// Fills the record from the given facts and system version text ("4.3.1").
    bool initWithFacts(const GLFacts& facts, const std::string& systemVersion);

    int maxTextureSize() const { return maxTextureSize_; }
    int maxModelviewStackDepth() const { return maxModelviewStackDepth_; }
    bool supportsPVRTC() const { return supportsPVRTC_; }
    bool supportsNPOT() const { return supportsNPOT_; }
    bool supportsBGRA8888() const { return supportsBGRA8888_; }
    bool supportsDiscardFramebuffer() const { return supportsDiscardFramebuffer_; }
    uint32_t OSVersion() const { return OSVersion_; }
    int maxSamplesAllowed() const { return maxSamplesAllowed_; }

    /// True when the driver's extension text, split at single spaces, holds the name exactly.
    bool checkForGLExtension(const std::string& name) const;

    /// Packs a dotted version text: major << 24 | minor << 16 | patch << 8 | fourth.
    static uint32_t packVersion(const std::string& version);
    /// Reads the facts of the current GL context; no extensions when none is current.
    static GLFacts readGLFacts();

private:
    int maxTextureSize_ = 0;          // GL_MAX_TEXTURE_SIZE
    int maxModelviewStackDepth_ = 0;  // GL_MAX_MODELVIEW_STACK_DEPTH
    bool supportsPVRTC_ = false;      // compressed PVRTC textures
    bool supportsNPOT_ = false;       // non-power-of-two textures
    bool supportsBGRA8888_ = false;   // GL_BGRA uploads
    bool supportsDiscardFramebuffer_ = false;  // framebuffer contents may be discarded
    uint32_t OSVersion_ = 0;          // packed system version
    int maxSamplesAllowed_ = 0;       // multisample limit; 0 before system 4.0
    std::unordered_set<std::string> extensions_;  // our own copy of the driver's extension names
};

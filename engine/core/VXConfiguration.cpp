/*
 * Probes the GL driver and a fixed system version into a capability record shared behind a mutex.
 * readGLFacts gathers the raw driver facts, initWithFacts turns them into flags, limits and an
 * extension set, and sharedConfiguration caches a probed record only once a GL context is current.
 * Before that it hands out one contextless record with no extensions and zero limits.
 * setSharedConfiguration swaps the cached record.
 */
#include "engine/core/VXConfiguration.h"

#include "platform/GLES.h"
#include "platform/Parse.h"
#include "platform/SharedGLContext.h"

#include <cstdio>
#include <mutex>
#include <string_view>

namespace {
// The desktop stands in for a phone system of this version (multisampling and the JPEG
// path of the texture cache depend on it).
constexpr const char* kSystemVersion = "4.3.0";

std::mutex sharedLock;
Ref<VXConfiguration> shared;

// "major.minor" from a GL_VERSION text, packed as major * 100 + minor.
int glVersionNumber(const std::string& version) {
    size_t dot = version.find('.');
    // A text without a dot answers 0; "2.1" gives 201.
    if (dot == std::string::npos) return 0;
    return parseInt(std::string_view(version).substr(0, dot)) * 100 + parseInt(std::string_view(version).substr(dot + 1));
}

std::unordered_set<std::string> splitExtensions(const std::string& text) {
    std::unordered_set<std::string> names;
    size_t start = 0;
    // Using <= lets the last name, which has no space after it, be read; empty pieces from doubled
    // spaces are skipped, so "A  B" yields A and B.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) names.insert(text.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

VXConfiguration* contextlessConfiguration() {
    // Built once and kept for the process; it is never stored in shared, so a later call with a
    // context still probes.
    static VXConfiguration* none = [] {
        auto* c = new VXConfiguration();
        c->initWithFacts({}, kSystemVersion);
        return c;
    }();
    return none;
}
}  // namespace

VXConfiguration* VXConfiguration::sharedConfiguration() {
    // The lock covers both the check and the probe, so two threads cannot probe at the same time.
    std::lock_guard lock(sharedLock);
    if (shared) return shared.get();
    if (!hasCurrentGLContext()) return contextlessConfiguration();
    shared = create<VXConfiguration>(&VXConfiguration::init);
    return shared.get();
}

void VXConfiguration::setSharedConfiguration(Ref<VXConfiguration> configuration) {
    std::lock_guard lock(sharedLock);
    shared = std::move(configuration);
}

bool VXConfiguration::init() { return initWithFacts(readGLFacts(), kSystemVersion); }

bool VXConfiguration::initWithFacts(const GLFacts& facts, const std::string& systemVersion) {
    OSVersion_ = packVersion(systemVersion);
    // Without extension text the set is empty, so every checkForGLExtension answers false.
    extensions_ = facts.extensions ? splitExtensions(*facts.extensions) : std::unordered_set<std::string>{};
    maxTextureSize_ = facts.maxTextureSize;
    maxModelviewStackDepth_ = facts.maxModelviewStackDepth;
    maxSamplesAllowed_ = OSVersion_ < 0x04000000u ? 0 : facts.maxSamples;

    // The phone's extension names, with the desktop's equivalents where the desktop has one.
    int gl = glVersionNumber(facts.version);
    // Without a context the GL version is not consulted, so only named extensions can turn a flag
    // on.
    bool context = facts.extensions.has_value();
    supportsPVRTC_ = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    // GL 2.0 and later count as NPOT support even without the extension; for BGRA the same holds
    // from GL 1.2.
    supportsNPOT_ = checkForGLExtension("GL_APPLE_texture_2D_limited_npot") ||
                    checkForGLExtension("GL_ARB_texture_non_power_of_two") || (context && gl >= 200);
    supportsBGRA8888_ = checkForGLExtension("GL_IMG_texture_format_BGRA8888") ||
                        checkForGLExtension("GL_APPLE_texture_format_BGRA8888") ||
                        checkForGLExtension("GL_EXT_bgra") || (context && gl >= 102);
    supportsDiscardFramebuffer_ = checkForGLExtension("GL_EXT_discard_framebuffer") ||
                                  checkForGLExtension("GL_ARB_invalidate_subdata");
    if (facts.error != GL_NO_ERROR) std::printf("OpenGL error 0x%04X in %s\n", facts.error, "-[VXConfiguration init]");
    return true;
}

bool VXConfiguration::checkForGLExtension(const std::string& name) const { return extensions_.count(name) != 0; }

uint32_t VXConfiguration::packVersion(const std::string& version) {
    uint32_t packed = 0;
    size_t start = 0;
    // At most four components are read and missing ones stay 0, so "4.3" packs to 0x04030000; each
    // is masked to a byte, so 256 becomes 0.
    for (int shift = 24; shift >= 0 && start <= version.size(); shift -= 8) {
        size_t end = version.find('.', start);
        if (end == std::string::npos) end = version.size();
        uint32_t component = static_cast<uint32_t>(parseInt(std::string_view(version).substr(start, end - start))) & 0xFFu;
        packed |= component << shift;
        start = end + 1;
    }
    return packed;
}

VXConfiguration::GLFacts VXConfiguration::readGLFacts() {
    GLFacts facts;
    if (!hasCurrentGLContext()) return facts;
    if (const GLubyte* text = glGetString(GL_EXTENSIONS)) {
        facts.extensions = reinterpret_cast<const char*>(text);
    } else {
        // A core profile refuses the whole text and lists its extensions one by one.
        glGetError();
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        std::string joined;
        for (GLint i = 0; i < count; ++i) {
            if (const GLubyte* name = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i))) {
                // Joined with single spaces so splitExtensions reads this list the same way as the
                // single text.
                joined += (joined.empty() ? "" : " ") + std::string(reinterpret_cast<const char*>(name));
            }
        }
        facts.extensions = joined;
    }
    if (const GLubyte* version = glGetString(GL_VERSION)) facts.version = reinterpret_cast<const char*>(version);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &facts.maxTextureSize);
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &facts.maxModelviewStackDepth);
    glGetIntegerv(GL_MAX_SAMPLES_APPLE, &facts.maxSamples);
    // Read last so it reflects every query above.
    facts.error = glGetError();
    return facts;
}

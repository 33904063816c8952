/*
 * Draws a fading textured trail. addPointAt turns each new location into a pair of edge points
 * perpendicular to the direction of motion, stamped with the current time. The pairs are appended
 * to fixed-capacity segments that are joined end to end. update advances the clock that each
 * segment's draw uses to fade points by age and to skip expired ones at the front. Once every
 * point of a segment has expired, the segment is marked finished and kept in deletedSegments_ for
 * reuse when the current segment fills up.
 */
#include "engine/extras/VXRibbon.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXPointMath.h"
#include "engine/core/VXTexture2D.h"
#include "engine/core/VXTextureCache.h"
#include "engine/core/VXMadeWith.h"
#include "platform/Convert.h"
#include "platform/GLES.h"
#include "platform/Log.h"

#include <cmath>
#include <cstring>

bool VXRibbonSegment::init() {
    reset();
    return true;
}

void VXRibbonSegment::reset() {
    end = 0;
    begin = 0;
    finished = false;
}

std::string VXRibbonSegment::description() const {
    return stringWithFormat("<%s = %08X | end = %i, begin = %i>", className().c_str(),
                            unsigned(reinterpret_cast<uintptr_t>(this)), int(end), int(begin));
}

void VXRibbonSegment::draw(float curTime, float fadeTime, _vxColor4B color) {
    // A segment whose start has passed its capacity has expired entirely and draws nothing.
    if (begin >= kPoints) {
        finished = true;
        return;
    }
    // At time zero there is no fading; one colour is set for the whole strip.
    if (curTime != 0) {
        glEnableClientState(GL_COLOR_ARRAY);
        for (uint32_t i = begin; i < end; ++i) {
            // Age is the fraction of the fade time elapsed; each point past it moves begin forward
            // by one, e.g. age 0.25 gives an alpha of 191.25 before conversion.
            float age = (curTime - creationTime[i]) / fadeTime;
            uint8_t alpha = 0;
            if (age > 1) {
                ++begin;
            } else {
                // A zero fade time gives NaN for a point of this instant: it counts as fully shown.
                alpha = toByte(std::isnan(age) ? 255.0f : 255 - age * 255);
            }
            for (uint32_t v = 0; v < 2; ++v) {
                // Four colour bytes per vertex, two vertices per point.
                uint8_t* c = &colors[(i * 2 + v) * 4];
                c[0] = color.r;
                c[1] = color.g;
                c[2] = color.b;
                c[3] = alpha;
            }
        }
        // The colour array starts at begin so it lines up with the vertex and texture-coordinate
        // pointers below.
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, &colors[begin * 2 * 4]);
    } else {
        glColor4ub(color.r, color.g, color.b, color.a);
    }
    // Nothing remains to draw once every point has expired.
    if (begin >= end) return;
    glVertexPointer(3, GL_FLOAT, 0, &verts[begin * 2 * 3]);
    glTexCoordPointer(2, GL_FLOAT, 0, &coords[begin * 2 * 2]);
    // Each point adds two vertices to the strip.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(2 * (end - begin)));
}

Ref<VXRibbon> VXRibbon::ribbonWithWidth(float width, const std::string& image, float length, _vxColor4B color,
                                        float fade) {
    return madeWith<VXRibbon>([&](VXRibbon& r) { return r.initWithWidth(width, image, length, color, fade); });
}

bool VXRibbon::initWithWidth(float width, const std::string& image, float length, _vxColor4B color, float fade) {
    if (!VXNode::init()) return false;
    segments_.clear();
    deletedSegments_.clear();
    segments_.push_back(create<VXRibbonSegment>(&VXRibbonSegment::init));
    textureLength_ = length;
    color_ = color;
    fadeTime_ = fade;
    lastLocation_ = CGPointZero;
    // Widths are stored as half widths, the offset from the centre line to each edge.
    lastWidth_ = width / 2;
    texVPos_ = 0;
    curTime_ = 0;
    delta_ = 0;
    pastFirstPoint_ = false;
    blendFunc_ = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    Ref<VXTexture2D> texture = VXTextureCache::sharedTextureCache()->addImage(image);
    setTexture(texture.get());
    // Repeat wrapping lets the v coordinate grow past 1 along the trail, so the texture tiles.
    if (texture_) texture_->setTexParameters({GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
    return true;
}

void VXRibbon::setTexture(VXTexture2D* texture) {
    texture_ = texture;
    setContentSizeInPixels(texture ? texture->contentSizeInPixels() : CGSizeZero);
}

void VXRibbon::update(float dt) {
    curTime_ += dt;
    // The last step is kept so the first point of a fresh segment can be dated one step back.
    delta_ = dt;
}

CGPoint VXRibbon::rotatePoint(CGPoint vec, float rotation) {
    float c = std::cos(rotation), s = std::sin(rotation);
    return CGPointMake(vec.x * c - vec.y * s, vec.x * s + vec.y * c);
}

float VXRibbon::sideOfLine(CGPoint p, CGPoint l1, CGPoint l2) {
    // The sign of this cross product tells which side of the line through l1 and l2 the point p
    // lies on.
    return (l1.x - l2.x) * (p.y - l1.y) - (l1.y - l2.y) * (p.x - l1.x);
}

namespace {
CGPoint plus(CGPoint a, CGPoint b) { return CGPointMake(a.x + b.x, a.y + b.y); }
CGPoint minus(CGPoint a, CGPoint b) { return CGPointMake(a.x - b.x, a.y - b.y); }

void setPoint(VXRibbonSegment& seg, uint32_t i, float time, CGPoint p1, CGPoint p2, float v) {
    seg.creationTime[i] = time;
    float* vert = &seg.verts[i * 6];
    vert[0] = p1.x, vert[1] = p1.y, vert[2] = 0;
    vert[3] = p2.x, vert[4] = p2.y, vert[5] = 0;
    float* coord = &seg.coords[i * 4];
    // u runs 0 to 1 across the width; v runs along the trail.
    coord[0] = 0, coord[1] = v;
    coord[2] = 1, coord[3] = v;
}
}  // namespace

void VXRibbon::addPointAt(CGPoint location, float width) {
    float scale = VXDirector::sharedDirector()->contentScaleFactor();
    // Locations are converted to pixels to match the texture-sized content.
    location = CGPointMake(location.x * scale, location.y * scale);
    width = width / 2;
    // The first point only sets the start; a quad needs two points.
    if (!pastFirstPoint_) {
        lastWidth_ = width;
        lastLocation_ = location;
        pastFirstPoint_ = true;
        return;
    }

    // A quarter turn (π/2) added to the direction of motion gives the angle across the path.
    float r = pointToAngle(minus(lastLocation_, location)) + 1.5707964f;
    CGPoint p1 = plus(location, rotatePoint(CGPointMake(-width, 0), r));
    CGPoint p2 = plus(location, rotatePoint(CGPointMake(width, 0), r));
    float len = pointLength(minus(lastLocation_, location));
    // v advances by distance over texture length, e.g. 50 pixels against a length of 100 adds 0.5.
    float tend = texVPos_ + len / textureLength_;

    // Finished segments other than the last are kept aside for reuse.
    Ref<VXRibbonSegment> seg = segments_.back();
    // The last segment is never moved aside, even when finished, because new points are written to
    // it.
    for (size_t i = 0; i + 1 < segments_.size();) {
        if (segments_[i]->finished) {
            deletedSegments_.push_back(segments_[i]);
            segments_.erase(segments_.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }

    // Checked before writing, so a segment is replaced only on the call after it fills.
    if (seg->end >= VXRibbonSegment::kPoints) {
        Ref<VXRibbonSegment> full = seg;
        if (!deletedSegments_.empty()) {
            seg = deletedSegments_.front();
            deletedSegments_.erase(deletedSegments_.begin());
            seg->reset();
        } else {
            seg = create<VXRibbonSegment>(&VXRibbonSegment::init);
        }
        // The new strip starts with the full one's last point so the two join.
        uint32_t last = VXRibbonSegment::kPoints - 1;
        seg->creationTime[0] = full->creationTime[last];
        std::memcpy(&seg->verts[0], &full->verts[last * 6], 6 * sizeof(float));
        std::memcpy(&seg->coords[0], &full->coords[last * 4], 4 * sizeof(float));
        seg->end = 1;
        segments_.push_back(seg);
    }

    // Only a fresh first segment is empty here. Its first point is the previous location, given
    // this direction and dated one step back.
    if (seg->end == 0) {
        CGPoint q1 = plus(lastLocation_, rotatePoint(CGPointMake(-lastWidth_, 0), r));
        CGPoint q2 = plus(lastLocation_, rotatePoint(CGPointMake(lastWidth_, 0), r));
        setPoint(*seg, 0, curTime_ - delta_, q1, q2, texVPos_);
        seg->end = 1;
    }

    setPoint(*seg, seg->end, curTime_, p1, p2, tend);
    texVPos_ = tend;
    lastLocation_ = location;
    lastPoint1_ = p1;
    lastPoint2_ = p2;
    lastWidth_ = width;
    seg->end += 1;
}

void VXRibbon::draw() {
    VXNode::draw();
    if (segments_.empty()) return;
    // Segments turn the colour array on themselves when they fade; it is re-enabled after the
    // loop.
    glDisableClientState(GL_COLOR_ARRAY);
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_->name() : 0);
    bool newBlend = !(blendFunc_ == _vxBlendFunc{VX_BLEND_SRC, VX_BLEND_DST});
    if (newBlend) glBlendFunc(blendFunc_.src, blendFunc_.dst);
    for (const Ref<VXRibbonSegment>& seg : segments_) seg->draw(curTime_, fadeTime_, color_);
    if (newBlend) glBlendFunc(VX_BLEND_SRC, VX_BLEND_DST);
    glEnableClientState(GL_COLOR_ARRAY);
}

/*
 * Keeps a per-thread stack of pools linked through outer_; each constructor pushes itself as
 * innermost, and its destructor drains and pops it.
 */
#include "platform/AutoreleasePool.h"

#include "platform/Object.h"

namespace {
thread_local AutoreleasePool* innermost = nullptr;
}

AutoreleasePool::AutoreleasePool() : outer_(innermost) { innermost = this; }

AutoreleasePool::~AutoreleasePool() {
    drain();
    innermost = outer_;
}

AutoreleasePool& AutoreleasePool::current() {
    if (!innermost) {
        // The thread's base pool lives until the thread ends; the frame loop drains it.
        static thread_local AutoreleasePool base;
        return base;
    }
    return *innermost;
}

void AutoreleasePool::add(Object* obj) { objects_.push_back(obj); }

void AutoreleasePool::drain() {
    while (!objects_.empty()) {
        // Releasing can autorelease more objects into this pool, so each pass swaps out a batch
        // and the loop runs until no more arrive.
        std::vector<Object*> batch;
        batch.swap(objects_);
        for (Object* o : batch) o->release();
    }
}

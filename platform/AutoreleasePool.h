#pragma once
// Holds references until the end of the current frame or event.
#include <cstddef>
#include <vector>

class Object;

class AutoreleasePool {
public:
    /// Opens a nested pool on this thread; objects autoreleased from now go into it.
    AutoreleasePool();
    /// Drains and closes the pool.
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    /// The innermost pool of this thread (a per-thread base pool when none is open).
    static AutoreleasePool& current();
    /// Takes over one reference of obj.
    void add(Object* obj);
    /// Releases every object handed to the pool so far, including those added while draining.
    void drain();
    /// The number of references the pool holds.
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Object*> objects_;  // one reference each
    AutoreleasePool* outer_ = nullptr;  // the pool that was current before this one
};

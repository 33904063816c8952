#pragma once
// The reference-counted object model every engine, game and shell class builds on.
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Takes one more reference.
    void retain() { count_.fetch_add(1, std::memory_order_relaxed); }
    /// Drops one reference; the object is deleted when the last one goes.
    void release();
    /// Hands one reference to the current autorelease pool; answers this.
    Object* autorelease();
    /// The number of references held now.
    unsigned retainCount() const { return count_.load(std::memory_order_relaxed); }

    /// The class name of the dynamic type, without namespace decoration.
    std::string className() const;
    /// "<ClassName = 0x... >"-style text; subclasses append their fields.
    virtual std::string description() const;

protected:
    virtual ~Object() = default;

private:
    std::atomic<unsigned> count_{1};  // a new object starts owned by its creator
};

/// An owning handle: retains what it holds and releases it when dropped.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Retains p.
    Ref(T* p) : p_(p) { if (p_) p_->retain(); }
    Ref(const Ref& o) : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(o.detach()) {}
    ~Ref() { if (p_) p_->release(); }

    Ref& operator=(Ref o) noexcept { std::swap(p_, o.p_); return *this; }

    /// Takes over the creator's reference of a new object without retaining it again.
    static Ref adopt(T* p) { Ref r; r.p_ = p; return r; }
    /// Gives up the held reference without releasing it.
    T* detach() { return std::exchange(p_, nullptr); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

/// Allocates a T with its creator's reference owned by the answered Ref.
template <class T, class... Args>
Ref<T> makeRef(Args&&... args) { return Ref<T>::adopt(new T(std::forward<Args>(args)...)); }

/// Casts a Ref down the class tree; null when the object is of another class.
template <class T, class U>
Ref<T> refCast(const Ref<U>& r) { return Ref<T>(dynamic_cast<T*>(r.get())); }

/// Allocates a T and runs its two-phase initialiser; null when the initialiser answers false.
/// Used by the class factories: `return create<VXSprite>(&VXSprite::initWithFile, name);`
template <class T, class Init, class... Args>
Ref<T> create(Init init, Args&&... args) {
    Ref<T> r = Ref<T>::adopt(new T());
    if (!((r.get())->*init)(std::forward<Args>(args)...)) return nullptr;
    return r;
}

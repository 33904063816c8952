/*
 * Implements release, the hand-off to the autorelease pool, and the demangled class name that
 * description shows.
 */
#include "platform/Object.h"

#include "platform/AutoreleasePool.h"

#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

void Object::release() {
    // fetch_sub answers the old count, so 1 means this call dropped the last reference.
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

Object* Object::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

std::string Object::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // Falls back to the mangled name when demangling fails.
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string Object::description() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, " = %08llX>", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)));
    return "<" + className() + buf;
}

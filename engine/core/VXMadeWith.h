#pragma once
// The class factories' common step: a new object run through one of its initialisers.
#include "platform/Object.h"

/// A new T passed to `init` (a callable taking T&); null when `init` answers false.
/// Used where the initialiser is overloaded: `madeWith<VXMenu>([&](VXMenu& m) { return m.initWithItems(items); })`.
template <class T, class Init>
Ref<T> madeWith(Init init) {
    Ref<T> r = Ref<T>::adopt(new T());
    if (!init(*r)) return nullptr;
    return r;
}

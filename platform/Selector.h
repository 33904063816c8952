#pragma once
// Target and selector callbacks: a member-function pointer of Object, one typedef per signature.
// Selectors made from the same derived member compare equal, so a target's timer or
// handler can be found again by (target, selector).
#include "platform/Object.h"

using SEL_CallFunc = void (Object::*)();
using SEL_CallFuncO = void (Object::*)(Object*);
using SEL_SCHEDULE = void (Object::*)(float);
using SEL_MenuHandler = void (Object::*)(Object*);
using SEL_CallFuncN = void (Object::*)(Object*);
using SEL_CallFuncND = void (Object::*)(Object*, void*);

/// Turns a member of a class derived from Object into the base selector type.
template <class Sel, class T, class R, class... A>
Sel selector(R (T::*m)(A...)) {
    static_assert(std::is_base_of_v<Object, T>, "selectors belong to Object subclasses");
    return static_cast<Sel>(m);
}

template <class T> SEL_SCHEDULE schedule_selector(void (T::*m)(float)) { return selector<SEL_SCHEDULE>(m); }
template <class T> SEL_CallFunc callfunc_selector(void (T::*m)()) { return selector<SEL_CallFunc>(m); }
template <class T> SEL_CallFuncO callfuncO_selector(void (T::*m)(Object*)) { return selector<SEL_CallFuncO>(m); }
template <class T> SEL_MenuHandler menu_selector(void (T::*m)(Object*)) { return selector<SEL_MenuHandler>(m); }
template <class T> SEL_CallFuncND callfuncND_selector(void (T::*m)(Object*, void*)) { return selector<SEL_CallFuncND>(m); }

#include "engine/core/VXActionInstant.h"

Ref<VXAction> VXActionInstant::copy() const { return makeRef<VXActionInstant>(); }

bool VXActionInstant::isDone() const { return true; }

void VXActionInstant::step(float) { update(1); }

void VXActionInstant::update(float) {}

Ref<VXFiniteTimeAction> VXActionInstant::reverse() const { return refCast<VXFiniteTimeAction>(copy()); }

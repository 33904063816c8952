#pragma once
// Test actions that log what the action machinery does to them, for trace comparisons.
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXActionInterval.h"
#include "platform/Log.h"

#include <functional>
#include <string>
#include <vector>

using Trace = std::vector<std::string>;

/// An interval action that logs "name start", "name update t" and "name stop", and can run a
/// hook inside each step (to add or remove actions while the manager walks).
class RecordingAction : public VXActionInterval {
public:
    static Ref<RecordingAction> make(Trace* log, std::string name, float duration) {
        auto a = create<RecordingAction>(&RecordingAction::initWithDuration, duration);
        a->log_ = log;
        a->name_ = std::move(name);
        return a;
    }
    Ref<VXAction> copy() const override { return make(log_, name_, duration()); }
    Ref<VXFiniteTimeAction> reverse() const override { return make(log_, name_ + "'", duration()); }
    void startWithTarget(Object* target) override {
        VXActionInterval::startWithTarget(target);
        log_->push_back(name_ + " start");
    }
    void step(float dt) override {
        VXActionInterval::step(dt);
        if (onStep) onStep(this);
    }
    void update(float t) override { log_->push_back(name_ + " update " + stringWithFormat("%g", t)); }
    void stop() override {
        log_->push_back(name_ + " stop");
        VXActionInterval::stop();
    }
    ~RecordingAction() override {
        if (logDealloc) log_->push_back(name_ + " dealloc");
    }

    std::function<void(RecordingAction*)> onStep;  // runs after each step's update
    bool logDealloc = false;

private:
    Trace* log_ = nullptr;
    std::string name_;
};

/// An instant action that logs "name fire" when started.
class RecordingInstant : public VXActionInstant {
public:
    static Ref<RecordingInstant> make(Trace* log, std::string name) {
        auto a = makeRef<RecordingInstant>();
        a->log_ = log;
        a->name_ = std::move(name);
        return a;
    }
    Ref<VXAction> copy() const override { return make(log_, name_); }
    void startWithTarget(Object* target) override {
        VXActionInstant::startWithTarget(target);
        log_->push_back(name_ + " fire");
    }

private:
    Trace* log_ = nullptr;
    std::string name_;
};

/// A target whose destruction can be observed.
class TracedObject : public Object {
public:
    explicit TracedObject(bool* destroyed = nullptr) : destroyed_(destroyed) {}
    ~TracedObject() override {
        if (destroyed_) *destroyed_ = true;
    }

private:
    bool* destroyed_;
};

/*
 * Mixes logging into any node class Base: each life-cycle override appends "name:event" to a
 * shared LifeLog and then calls Base's own handler, so the log order is the order in which the
 * hooks were entered. setLog must be called before the first hook runs, since every hook writes
 * through log_.
 */
#pragma once
// Test nodes that log their life cycle as "name:enter", "name:finish", "name:exit", "name:cleanup".
#include <string>
#include <vector>

using LifeLog = std::vector<std::string>;

template <class Base>
class LifeCycleLogger : public Base {
public:
    void onEnter() override {
        log_->push_back(name_ + ":enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back(name_ + ":finish");
        Base::onEnterTransitionDidFinish();
    }
    void onExit() override {
        log_->push_back(name_ + ":exit");
        Base::onExit();
    }
    void cleanup() override {
        log_->push_back(name_ + ":cleanup");
        Base::cleanup();
    }
    const std::string& name() const { return name_; }
    void setLog(LifeLog* log, std::string name) {
        log_ = log;
        name_ = std::move(name);
    }

protected:
    LifeLog* log_ = nullptr;
    std::string name_;
};

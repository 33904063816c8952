#pragma once
// Programming errors: an exception with the fixed name and reason of the failing operation.
#include <stdexcept>
#include <string>

class VXException : public std::runtime_error {
public:
    VXException(std::string name, std::string reason)
        : std::runtime_error(name + ": " + reason), name_(std::move(name)), reason_(std::move(reason)) {}

    const std::string& name() const { return name_; }
    const std::string& reason() const { return reason_; }

private:
    std::string name_;    // e.g. "NSInternalInconsistencyException"
    std::string reason_;  // the fixed reason text
};

#pragma once
// A named group of map objects (rectangles with a name, a type and properties) read from a tile map.
#include "platform/Geometry.h"
#include "platform/Object.h"
#include "platform/Value.h"

#include <string>
#include <vector>

class VXTMXObjectGroup : public Object {
public:
    /// The first object whose "name" equals `name`; null when none has it.
    const Value::Dictionary* objectNamed(const std::string& name) const;
    /// The group property of that name; null when there is none.
    const Value* propertyNamed(const std::string& name) const;

    const std::string& groupName() const { return groupName_; }
    void setGroupName(std::string name) { groupName_ = std::move(name); }
    CGPoint positionOffset() const { return positionOffset_; }
    void setPositionOffset(CGPoint offset) { positionOffset_ = offset; }
    const std::vector<Value::Dictionary>& objects() const { return objects_; }
    std::vector<Value::Dictionary>& objects() { return objects_; }
    const Value::Dictionary& properties() const { return properties_; }
    Value::Dictionary& properties() { return properties_; }

private:
    std::string groupName_;                   // empty until the file names it
    CGPoint positionOffset_;                  // pixels
    std::vector<Value::Dictionary> objects_;  // "name", "type", "x", "y", "width", "height" and properties
    Value::Dictionary properties_;            // the group's own properties
};

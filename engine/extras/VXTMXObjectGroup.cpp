/*
 * Finds a group's objects by their "name" entry and its own properties by key; null means nothing
 * matched.
 */
#include "engine/extras/VXTMXObjectGroup.h"

const Value::Dictionary* VXTMXObjectGroup::objectNamed(const std::string& name) const {
    for (const Value::Dictionary& object : objects_) {
        const Value* objectName = object.find("name");
        // An object whose name is missing or not a string is passed over rather than matched.
        if (objectName && objectName->isString() && objectName->asString() == name) return &object;
    }
    return nullptr;
}

const Value* VXTMXObjectGroup::propertyNamed(const std::string& name) const { return properties_.find(name); }

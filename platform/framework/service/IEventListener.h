// IEventListener: hears the events of a CEventDispatcher (a proxy or a logic). Not an Object.
#pragma once

#include "platform/framework/base/String.h"

namespace Tavrel {

class Object;

class IEventListener {
public:
    virtual ~IEventListener() {}
    // sender: the Object of the proxy or logic that raised the event.
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) = 0;
    virtual void onBindingDataChanged(const String& name, const String& value) { (void)name; (void)value; }
    virtual void onBindingDataChanged(const String& name, int value) { (void)name; (void)value; }
    virtual void onBindingDataChanged(const String& name, unsigned int value) { (void)name; (void)value; }
    virtual void onBindingDataChanged(const String& name, bool value) { (void)name; (void)value; }
    virtual void onBindingDataChanged(const String& name, float value) { (void)name; (void)value; }
};

} // namespace Tavrel

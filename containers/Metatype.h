// Metatype<T>: one simple value boxed as an Object, for invocation records and event payloads.
#pragma once

#include "platform/framework/base/Object.h"

namespace Tavrel {

template <typename T>
class Metatype : public Object {
public:
    explicit Metatype(const T& value) : m_value(value) {}
    virtual ~Metatype() {}

    T getValue() const { return m_value; }

    // Every heap Metatype<T>, whatever T, counts under one name.
    TAVREL_DECLARE_ALLOCATOR("Metatype")

protected:
    T m_value;
};

} // namespace Tavrel

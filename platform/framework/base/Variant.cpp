// Variant: arrays are copied into blocks of the memory manager.
#include "platform/framework/base/Variant.h"

#include <cstring>

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"

namespace Tavrel {

// Holds one tagged value in a union, where the type tag alone decides which member is valid and
// whether a heap block is owned. Every setter and assignment goes through release(), which frees
// an owned array and resets the tag before new content is stored. Arrays are deep-copied by
// setArray(), while moves hand the block over and empty the source.
Variant::Variant() : m_eType(TYPE_NONE), m_uiCount(0)
{
    m_value.ints = nullptr;
}

Variant::Variant(int value) : Variant()
{
    setInt(value);
}

Variant::Variant(float value) : Variant()
{
    setFloat(value);
}

Variant::Variant(const Variant& other) : Variant()
{
    *this = other;
}

Variant::Variant(Variant&& other) noexcept : m_eType(other.m_eType), m_uiCount(other.m_uiCount), m_value(other.m_value)
{
    other.m_eType = TYPE_NONE;
    other.m_uiCount = 0;
    other.m_value.ints = nullptr;
}

Variant& Variant::operator=(const Variant& other)
{
    // Without this test a scalar assigned to itself would be wiped by release() before it is read.
    if (this == &other) {
        return *this;
    }
    if (other.isArray()) {
        setArray(other.m_eType, other.m_value.ints, other.m_uiCount);
    } else {
        release();
        m_eType = other.m_eType;
        m_uiCount = other.m_uiCount;
        m_value = other.m_value;
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept
{
    if (this != &other) {
        release();
        m_eType = other.m_eType;
        m_uiCount = other.m_uiCount;
        m_value = other.m_value;
        // The source must forget the block, or both destructors would free it.
        other.m_eType = TYPE_NONE;
        other.m_uiCount = 0;
        other.m_value.ints = nullptr;
    }
    return *this;
}

Variant::~Variant()
{
    release();
}

void Variant::release()
{
    // Only array types own memory. A texture is just a stored name, so the GL object is not
    // deleted here.
    if (isArray()) {
        Memory::free(m_value.ints);
    }
    // Resetting the tag makes a repeated call harmless: clear() followed by the destructor frees
    // the block once.
    m_eType = TYPE_NONE;
    m_uiCount = 0;
    m_value.ints = nullptr;
}

void Variant::clear()
{
    release();
}

void Variant::setInt(int value)
{
    // Must come before the write to the union, which would overwrite the array pointer and leak
    // its block.
    release();
    m_eType = TYPE_INT;
    m_uiCount = 1;
    m_value.i = value;
}

void Variant::setFloat(float value)
{
    release();
    m_eType = TYPE_FLOAT;
    m_uiCount = 1;
    m_value.f = value;
}

void Variant::setTexture(unsigned int textureName)
{
    release();
    m_eType = TYPE_TEXTURE;
    m_uiCount = 1;
    m_value.texture = textureName;
}

bool Variant::setIntArray(const int* values, unsigned int count)
{
    return setArray(TYPE_INT_ARRAY, values, count);
}

bool Variant::setFloatArray(const float* values, unsigned int count)
{
    return setArray(TYPE_FLOAT_ARRAY, values, count);
}

bool Variant::setArray(EType type, const void* values, unsigned int count)
{
    // Both array kinds use one allocation and copy path measured in sizeof(int), so 16 floats take
    // 64 bytes just as 16 ints do.
    static_assert(sizeof(int) == sizeof(float), "int and float arrays share one layout");
    if (values == nullptr && count > 0) {
        CLog::error2(L"Tavrel", L"Variant::setArray: no values for a count of %u.", count);
        return false;
    }
    void* block = nullptr;
    // A count of 0 skips the allocation and still succeeds: the variant becomes an array type with
    // a null pointer and count 0.
    if (count > 0) {
        block = Memory::mallocArray(count, sizeof(int));
        if (block == nullptr) {
            CLog::error2(L"Tavrel", L"Variant::setArray: out of memory for %u values.", count);
            return false;
        }
        // values may point into this variant's own block: copy before freeing it
        std::memcpy(block, values, static_cast<size_t>(count) * sizeof(int));
    }
    release();
    m_eType = type;
    m_uiCount = count;
    m_value.ints = static_cast<int*>(block);
    return true;
}

unsigned int Variant::getCount() const
{
    return m_uiCount;
}

} // namespace Tavrel

// Variant: a uniform value of a shader program: one int, float or GL texture name, or an
// array of ints or floats with its count of scalars.
#pragma once

namespace Tavrel {

class Variant {
public:
    enum EType {
        TYPE_NONE = 0,
        TYPE_INT,
        TYPE_FLOAT,
        TYPE_TEXTURE,     // a GL texture name
        TYPE_INT_ARRAY,
        TYPE_FLOAT_ARRAY,
    };

    Variant();
    explicit Variant(int value);
    explicit Variant(float value);
    // A copy of an array; on a failed allocation the copy holds nothing (TYPE_NONE).
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    // On a failed allocation the target keeps its value.
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    void setInt(int value);
    void setFloat(float value);
    void setTexture(unsigned int textureName);
    // Copies count values. False (and the value unchanged) when values is NULL with a
    // non-zero count or the copy cannot be allocated.
    bool setIntArray(const int* values, unsigned int count);
    bool setFloatArray(const float* values, unsigned int count);
    void clear();

    EType getType() const { return m_eType; }
    bool isArray() const { return m_eType == TYPE_INT_ARRAY || m_eType == TYPE_FLOAT_ARRAY; }
    // Scalars held: 1 for a scalar, the array's count, 0 for none.
    unsigned int getCount() const;

    // Each reader gives 0 or NULL when the variant holds another form.
    int getInt() const { return m_eType == TYPE_INT ? m_value.i : 0; }
    float getFloat() const { return m_eType == TYPE_FLOAT ? m_value.f : 0.0f; }
    unsigned int getTexture() const { return m_eType == TYPE_TEXTURE ? m_value.texture : 0u; }
    const int* getIntArray() const { return m_eType == TYPE_INT_ARRAY ? m_value.ints : nullptr; }
    const float* getFloatArray() const { return m_eType == TYPE_FLOAT_ARRAY ? m_value.floats : nullptr; }

private:
    bool setArray(EType type, const void* values, unsigned int count);
    void release();

    EType m_eType;
    unsigned int m_uiCount;
    union {
        int i;
        float f;
        unsigned int texture;
        int* ints;
        float* floats;
    } m_value;
};

} // namespace Tavrel

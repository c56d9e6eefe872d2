// C3DMatrix3: a 3 × 3 float matrix held by value, identity on construction; row-major like
// C3DMatrix4 (element (row, column) at index row * 3 + column), for row vectors (v × M).
#pragma once

namespace Tavrel {

class C3DMatrix3 {
public:
    C3DMatrix3() { makeIdentity(); }

    void makeIdentity();
    // Rows and columns 0..2; out of range: get answers 0, set does nothing.
    float getElement(unsigned int row, unsigned int column) const
    {
        return row < 3 && column < 3 ? m_afData[row * 3 + column] : 0.0f;
    }
    void setElement(unsigned int row, unsigned int column, float value)
    {
        if (row < 3 && column < 3) {
            m_afData[row * 3 + column] = value;
        }
    }
    // The 9 values, row-major.
    const float* getData() const { return m_afData; }

    C3DMatrix3 operator*(const C3DMatrix3& other) const;
    bool operator==(const C3DMatrix3& other) const;
    bool operator!=(const C3DMatrix3& other) const { return !(*this == other); }

private:
    float m_afData[9];
};

} // namespace Tavrel

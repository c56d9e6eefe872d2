// CRectangle and CRectangleF: integer and float rectangles held by value (pixel areas, texture
// coordinates). A rectangle with a zero width or height is empty.
#pragma once

namespace Tavrel {

class CRectangle {
public:
    CRectangle() : m_iX(0), m_iY(0), m_uiWidth(0), m_uiHeight(0) {}
    CRectangle(int x, int y, unsigned int width, unsigned int height)
        : m_iX(x), m_iY(y), m_uiWidth(width), m_uiHeight(height) {}

    int getX() const { return m_iX; }
    int getY() const { return m_iY; }
    unsigned int getWidth() const { return m_uiWidth; }
    unsigned int getHeight() const { return m_uiHeight; }
    void setX(int x) { m_iX = x; }
    void setY(int y) { m_iY = y; }
    void setWidth(unsigned int width) { m_uiWidth = width; }
    void setHeight(unsigned int height) { m_uiHeight = height; }
    void set(int x, int y, unsigned int width, unsigned int height)
    {
        m_iX = x;
        m_iY = y;
        m_uiWidth = width;
        m_uiHeight = height;
    }

    bool operator==(const CRectangle& other) const
    {
        return m_iX == other.m_iX && m_iY == other.m_iY && m_uiWidth == other.m_uiWidth &&
               m_uiHeight == other.m_uiHeight;
    }
    bool operator!=(const CRectangle& other) const { return !(*this == other); }

    bool isEmpty() const { return m_uiWidth == 0 || m_uiHeight == 0; }
    // Grows this rectangle to the smallest one holding both. An empty rectangle adds nothing;
    // adding to an empty one gives the other.
    void add(const CRectangle& other);
    // Whether the two share an area; touching edges and empty rectangles do not intersect.
    bool isIntersect(const CRectangle& other) const;
    // The common area of both; empty (all 0) when they do not intersect.
    CRectangle intersect(const CRectangle& other) const;

    int m_iX;
    int m_iY;
    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
};

class CRectangleF {
public:
    CRectangleF() : m_fX(0.0f), m_fY(0.0f), m_fWidth(0.0f), m_fHeight(0.0f) {}
    CRectangleF(float x, float y, float width, float height)
        : m_fX(x), m_fY(y), m_fWidth(width), m_fHeight(height) {}

    float getX() const { return m_fX; }
    float getY() const { return m_fY; }
    float getWidth() const { return m_fWidth; }
    float getHeight() const { return m_fHeight; }
    void setX(float x) { m_fX = x; }
    void setY(float y) { m_fY = y; }
    void setWidth(float width) { m_fWidth = width; }
    void setHeight(float height) { m_fHeight = height; }
    void set(float x, float y, float width, float height)
    {
        m_fX = x;
        m_fY = y;
        m_fWidth = width;
        m_fHeight = height;
    }

    bool operator==(const CRectangleF& other) const
    {
        return m_fX == other.m_fX && m_fY == other.m_fY && m_fWidth == other.m_fWidth &&
               m_fHeight == other.m_fHeight;
    }
    bool operator!=(const CRectangleF& other) const { return !(*this == other); }

    float m_fX;
    float m_fY;
    float m_fWidth;
    float m_fHeight;
};

} // namespace Tavrel

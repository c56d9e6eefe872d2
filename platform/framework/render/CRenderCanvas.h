// CRenderCanvas: the render item (kind 3) that paints a list of vector elements (polylines and
// filled sectors) into its box.
#pragma once

#include "containers/Array.h"
#include "containers/Array2.h"
#include "platform/framework/geometry/CPoint.h"
#include "platform/framework/render/CRenderItem.h"

namespace Tavrel {

// One element of a canvas. Type 1 polyline: points, colour, dashed. Type 2 filled sector: centre,
// radius, start and end angle (radians), colour.
class CRenderCanvasElement : public Object {
public:
    enum EType : int { TYPE_POLYLINE = 1, TYPE_SECTOR = 2 };

    explicit CRenderCanvasElement(int type)
        : m_iType(type), m_bPending(true), m_uiColor(0), m_bDashed(false), m_iCenterX(0), m_iCenterY(0),
          m_uiRadius(0), m_fStartAngle(0.0f), m_fEndAngle(0.0f)
    {
    }

    int getType() const { return m_iType; }
    // True until the element has been painted; the engine clears it.
    bool isPending() const { return m_bPending; }
    void setPending(bool pending) { m_bPending = pending; }

    // 0xAARRGGBB.
    unsigned int getColor() const { return m_uiColor; }

    // Polyline.
    const Array2<CPoint>& getPoints() const { return m_points; }
    bool isDashed() const { return m_bDashed; }

    // Sector.
    int getCenterX() const { return m_iCenterX; }
    int getCenterY() const { return m_iCenterY; }
    unsigned int getRadius() const { return m_uiRadius; }
    float getStartAngle() const { return m_fStartAngle; }
    float getEndAngle() const { return m_fEndAngle; }

    TAVREL_DECLARE_ALLOCATOR("CRenderCanvasElement")

private:
    friend class CRenderCanvas;

    int m_iType;
    bool m_bPending;
    unsigned int m_uiColor;
    Array2<CPoint> m_points;
    bool m_bDashed;
    int m_iCenterX;
    int m_iCenterY;
    unsigned int m_uiRadius;
    float m_fStartAngle;
    float m_fEndAngle;
};

class CRenderCanvas : public CRenderItem {
public:
    CRenderCanvas();
    virtual ~CRenderCanvas() {}

    // The elements in order, owned by the canvas.
    unsigned int getElementCount() const { return m_elements.getCount(); }
    // NULL past the count. Writable: the engine clears the pending flag.
    CRenderCanvasElement* getElement(unsigned int index) const { return m_elements.getItem(index); }
    // False (nothing added) for fewer than two points or when memory runs out.
    bool addPolyline(const Array2<CPoint>& points, unsigned int color, bool dashed);
    bool addSector(int centerX, int centerY, unsigned int radius, float startAngle, float endAngle,
                   unsigned int color);
    // Removes every element and asks the engine to clear what it painted.
    void clearElements();

    // Whether the painted picture must be cleared before the next paint; the engine resets it.
    bool needClear() const { return m_bNeedClear; }
    void resetClear() { m_bNeedClear = false; }

    TAVREL_DECLARE_ALLOCATOR("CRenderCanvas")

private:
    bool addElement(CRenderCanvasElement* element);

    Array<CRenderCanvasElement> m_elements;  // owning
    bool m_bNeedClear;
};

} // namespace Tavrel

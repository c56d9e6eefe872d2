// CRenderCanvas: the element list and its notify calls.
#include "platform/framework/render/CRenderCanvas.h"

namespace Tavrel {

// Turns polylines and sectors into heap elements kept in the order they were added, in a list that
// owns them. Both add calls fill the element first and finish in addElement, which reports a
// content change only once the element is listed. Clearing raises a flag that stays up until
// resetClear, even when new elements follow.
CRenderCanvas::CRenderCanvas() : CRenderItem(KIND_CANVAS), m_elements(true), m_bNeedClear(false) {}

bool CRenderCanvas::addElement(CRenderCanvasElement* element)
{
    if (element == NULL) {
        return false;
    }
    if (!m_elements.addItem(element)) {
        // Ownership came in with the call, so callers must not touch the element after a false
        // return.
        delete element;
        return false;
    }
    notifyContentChanged();
    return true;
}

bool CRenderCanvas::addPolyline(const Array2<CPoint>& points, unsigned int color, bool dashed)
{
    if (points.getCount() < 2) {
        return false;
    }
    CRenderCanvasElement* element = new CRenderCanvasElement(CRenderCanvasElement::TYPE_POLYLINE);
    if (element == NULL) {
        return false;
    }
    element->m_points = points;
    // A differing count means the points were not fully copied, so the element is dropped.
    if (element->m_points.getCount() != points.getCount()) {
        delete element;
        return false;
    }
    element->m_uiColor = color;
    element->m_bDashed = dashed;
    return addElement(element);
}

bool CRenderCanvas::addSector(int centerX, int centerY, unsigned int radius, float startAngle, float endAngle,
                              unsigned int color)
{
    CRenderCanvasElement* element = new CRenderCanvasElement(CRenderCanvasElement::TYPE_SECTOR);
    if (element == NULL) {
        return false;
    }
    element->m_iCenterX = centerX;
    element->m_iCenterY = centerY;
    element->m_uiRadius = radius;
    element->m_fStartAngle = startAngle;
    element->m_fEndAngle = endAngle;
    element->m_uiColor = color;
    return addElement(element);
}

void CRenderCanvas::clearElements()
{
    m_elements.clear();
    m_bNeedClear = true;
    notifyContentChanged();
}

} // namespace Tavrel

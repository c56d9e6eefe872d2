// CFilterCenter, CFltMask and CFltReflection: the group filters of the software engine.
#include "softrender/CFilterCenter.h"

#include <algorithm>

#include "softrender/softrender_internal.h"

namespace Tavrel {

// Changes a group's bitmap in place as its filter record asks. doFilter chooses by the record's
// type, and a dynamic_cast confirms the class before a temporary CFltMask or CFltReflection is
// built around the record; if type and class disagree, the bitmap stays as it is. Both filters get
// their picture through SoftRender::getPicture.
void CFilterCenter::doFilter(CDIB& bitmap, CDIB& target, int& x, int& y, const CRenderBaseFilter* filter)
{
    if (filter == NULL) {
        return;
    }
    switch (filter->getType()) {
    case CRenderBaseFilter::TYPE_MASK:
        if (const CRenderFltMask* mask = dynamic_cast<const CRenderFltMask*>(filter)) {
            CFltMask(*mask).doFilter(bitmap, target, x, y);
        }
        break;
    case CRenderBaseFilter::TYPE_REFLECTION:
        if (const CRenderFltReflection* reflection = dynamic_cast<const CRenderFltReflection*>(filter)) {
            CFltReflection(*reflection).doFilter(bitmap, target, x, y);
        }
        break;
    default:
        break;
    }
}

void CFltMask::doFilter(CDIB& bitmap, CDIB&, int&, int&)
{
    SoftRender::tagPicture mask;
    if (!SoftRender::getPicture(m_record.getImageName(), m_record.getPackageIndex(), mask)) {
        return;
    }
    bitmap.mergeMaskDIB(mask.pixels, mask.width, mask.height);
}

void CFltReflection::doFilter(CDIB& bitmap, CDIB&, int&, int&)
{
    unsigned int height = bitmap.getHeight();
    unsigned int width = bitmap.getWidth();
    // For a bitmap 100 rows high and a reflection height of 30, rows is 30: rows 70 to 99 are
    // copied and the result has 130 rows. A reflection height of 150 is cut to 100.
    unsigned int rows = std::min(height, m_record.getReflectionHeight());
    if (rows == 0 || bitmap.isEmpty()) {
        return;
    }
    CDIB reflection;
    reflection.copyDIBFrom(&bitmap, 0, static_cast<int>(height - rows), static_cast<int>(width),
                           static_cast<int>(rows));
    reflection.flipVertically();
    SoftRender::tagPicture gradient;
    // The gradient is optional: without it the flipped rows are still added, just unmerged.
    if (SoftRender::getPicture(m_record.getImageName(), m_record.getPackageIndex(), gradient)) {
        reflection.merge32DIB(0, 0, static_cast<int>(reflection.getWidth()), static_cast<int>(reflection.getHeight()),
                              gradient.pixels, gradient.width, gradient.height, 255, CDIB::HORIZONTAL_LEFT,
                              CDIB::VERTICAL_TOP);
    }
    CDIB grown;
    // The old pixels, four bytes each, fill only the first height rows; replace below writes the
    // rest.
    grown.createDIB(width, height + rows, bitmap.getData(), width * height * 4);
    if (grown.isEmpty()) {
        // Past the bitmap size limit: the group keeps its picture without the reflection.
        return;
    }
    grown.replace(0, static_cast<int>(height), static_cast<int>(reflection.getWidth()),
                  static_cast<int>(reflection.getHeight()), reflection.getData());
    bitmap.moveDIBFrom(&grown);
}

} // namespace Tavrel

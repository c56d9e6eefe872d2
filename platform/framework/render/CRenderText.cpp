// CRenderText: defaults and the owned copies of the optional records.
#include "platform/framework/render/CRenderText.h"

namespace Tavrel {

// Sets a text item's starting values and manages its two optional records as heap copies owned by
// the item. A copy is allocated on the first set and overwritten by later ones, and NULL or the
// destructor deletes it. Every successful set or removal ends in a content notification.
CRenderText::CRenderText()
    : CRenderItem(KIND_TEXT), m_eBiDiMode(BIDI_MODE_LTR), m_eWrapMode(WRAP_NONE), m_iLineSpacing(0),
      m_eHorizontalLayout(HORIZONTAL_LEFT), m_eVerticalLayout(VERTICAL_TOP), m_uiColor(0xFF000000),
      m_uiGlowColor(0), m_pColorRange(NULL), m_uiFontSize(0), m_uiFontStyle(0), m_pOffsetInfo(NULL)
{
}

CRenderText::~CRenderText()
{
    delete m_pColorRange;
    delete m_pOffsetInfo;
}

bool CRenderText::setColorRange(const tagColorRange* range)
{
    if (range == NULL) {
        delete m_pColorRange;
        m_pColorRange = NULL;
        notifyContentChanged();
        return true;
    }
    if (m_pColorRange == NULL) {
        m_pColorRange = new tagColorRangeBox();
        // A failed allocation leaves the item without a range, as before, and sends no
        // notification.
        if (m_pColorRange == NULL) {
            return false;
        }
    }
    static_cast<tagColorRange&>(*m_pColorRange) = *range;
    notifyContentChanged();
    return true;
}

bool CRenderText::setOffsetInfo(const tagOffsetInfo* info)
{
    if (info == NULL) {
        delete m_pOffsetInfo;
        m_pOffsetInfo = NULL;
        notifyContentChanged();
        return true;
    }
    if (m_pOffsetInfo == NULL) {
        m_pOffsetInfo = new tagOffsetInfoBox();
        if (m_pOffsetInfo == NULL) {
            return false;
        }
    }
    // Assigning through the base type copies the plain record into the box, which adds only its
    // allocator.
    static_cast<tagOffsetInfo&>(*m_pOffsetInfo) = *info;
    notifyContentChanged();
    return true;
}

} // namespace Tavrel

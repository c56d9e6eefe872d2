// CRenderViewport: the content record and its notify calls.
#include "platform/framework/render/CRenderViewport.h"

namespace Tavrel {

// Switches what the item shows, with every change going through setContentType so that the cache
// data is notified even when the type stays the same.
CRenderViewport::CRenderViewport() : CRenderItem(KIND_VIEWPORT), m_eContentType(CONTENT_NONE) {}

void CRenderViewport::setContentType(EContentType type)
{
    m_eContentType = type;
    notifyContentChanged();
}

void CRenderViewport::setCutOut()
{
    setContentType(CONTENT_CUT_OUT);
}

void CRenderViewport::setCopyBeneath()
{
    setContentType(CONTENT_COPY_BENEATH);
}

void CRenderViewport::setWaver(const tagWaver& waver)
{
    // Stored before the type changes, so the notification already finds the new record.
    m_waver = waver;
    setContentType(CONTENT_WAVER);
}

void CRenderViewport::clearContent()
{
    setContentType(CONTENT_NONE);
}

} // namespace Tavrel

// CRenderImage: setters and their notify calls.
#include "platform/framework/render/CRenderImage.h"

namespace Tavrel {

CRenderImage::CRenderImage()
    : CRenderItem(KIND_IMAGE), m_iPackageIndex(-1), m_eLayout(LAYOUT_NATURAL), m_iOffsetX(0), m_iOffsetY(0),
      m_pStream(NULL), m_uiStreamWidth(0), m_uiStreamHeight(0), m_bStreamDirty(false)
{
}

void CRenderImage::setImage(const String& name, int packageIndex)
{
    if (name == m_strImageName && packageIndex == m_iPackageIndex) {
        return;
    }
    m_strImageName = name;
    m_iPackageIndex = packageIndex;
    notifyContentChanged();
}

void CRenderImage::setLayout(ELayout layout)
{
    if (layout != m_eLayout) {
        m_eLayout = layout;
        notifyContentChanged();
    }
}

void CRenderImage::setOffset(int x, int y)
{
    if (x != m_iOffsetX || y != m_iOffsetY) {
        m_iOffsetX = x;
        m_iOffsetY = y;
        notifyContentChanged();
    }
}

void CRenderImage::setImageStream(const unsigned char* pixels, unsigned int width, unsigned int height)
{
    if (pixels == NULL || width == 0 || height == 0) {
        pixels = NULL;
        width = 0;
        height = 0;
    }
    m_pStream = pixels;
    m_uiStreamWidth = width;
    m_uiStreamHeight = height;
    m_bStreamDirty = pixels != NULL;
    notifyContentChanged();
}

void CRenderImage::setImageStreamDirty(bool dirty)
{
    bool changed = dirty && !m_bStreamDirty;
    m_bStreamDirty = dirty;
    if (changed) {
        notifyContentChanged();
    }
}

void CRenderImage::setSourceRect(const CRectangle& rect)
{
    if (rect != m_rcSource) {
        m_rcSource = rect;
        notifyContentChanged();
    }
}

} // namespace Tavrel

// CImpRenderSession: the session operations of the software engine, forwarded to the entry.
#include "softrender/CImpRenderSession.h"

namespace Tavrel {

bool CImpRenderSession::initialize(const tagScreenContext* context)
{
    // The result is passed on unchanged. While it is false the entry stays uninitialised, and its
    // drawing methods return without touching a bitmap.
    return m_entry.initialize(context);
}

void CImpRenderSession::unInitialize(const tagScreenContext* context)
{
    m_entry.unInitialize(context);
}

void CImpRenderSession::beginDraw()
{
    m_entry.beginDraw();
}

void CImpRenderSession::drawGroup(CRenderGroup* group)
{
    // The origin 0, 0 keeps the group's own coordinates as frame coordinates. The two NULLs name
    // no separate target bitmap and no flag to receive whether anything was drawn.
    m_entry.drawGroup(group, 0, 0, NULL, NULL);
}

void CImpRenderSession::drawText(CRenderText* text)
{
    m_entry.drawText(text, 0, 0, NULL, NULL);
}

void CImpRenderSession::drawImage(CRenderImage* image)
{
    m_entry.drawImage(image, 0, 0, NULL, NULL);
}

void CImpRenderSession::drawRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int color, bool dashed)
{
    // Primitives take no origin or target: the entry draws them straight on its frame, over
    // whatever the frame already holds.
    m_entry.drawRectangle(x, y, w, h, color, dashed);
}

void CImpRenderSession::drawTriangle(const CPoint& a, const CPoint& b, const CPoint& c, unsigned int color,
                                     bool dashed)
{
    m_entry.drawTriangle(a, b, c, color, dashed);
}

void CImpRenderSession::drawLine(int x1, int y1, int x2, int y2, unsigned int color, bool dashed)
{
    m_entry.drawLine(x1, y1, x2, y2, color, dashed);
}

void CImpRenderSession::drawCircle(int x, int y, unsigned int radius, unsigned int color, bool dashed)
{
    m_entry.drawCircle(x, y, radius, color, dashed);
}

void CImpRenderSession::fillRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int color)
{
    m_entry.fillRectangle(x, y, w, h, color);
}

// The 3D calls leave the frame as it is, so a caller may issue them between beginDraw and endDraw
// without effect.
void CImpRenderSession::draw3DViewport(CRender3DViewport*) {}

void CImpRenderSession::draw3DScene(CRender3DScene*) {}

bool CImpRenderSession::endDraw(const String& path, unsigned int w, unsigned int h, bool)
{
    // An empty path still ends the frame but writes no file, and then the result is true.
    return m_entry.endDraw(path, w, h);
}

unsigned char* CImpRenderSession::takeScreenShot()
{
    // A picture of the frame is available through endDraw with a path, not here.
    return NULL;
}

void CImpRenderSession::drawSelectRectangle(void*, int, int, unsigned int, unsigned int, unsigned int) {}

void CImpRenderSession::drawSelectRectangles(void*, int*, int*, unsigned int*, unsigned int*, unsigned int,
                                             unsigned int)
{
}

void CImpRenderSession::getWindowSize(unsigned int* w, unsigned int* h)
{
    // Either pointer may be NULL when the caller wants only the other value.
    if (w != NULL) {
        *w = 0;
    }
    if (h != NULL) {
        *h = 0;
    }
}

} // namespace Tavrel

// CImpRenderSession: one screen of the software engine; every operation goes to its CRenderEntry.
#pragma once

#include "platform/framework/render/IRenderSession.h"
#include "softrender/CRenderEntry.h"

namespace Tavrel {

// The session adds no state of its own to the entry, so what holds for the entry's order of calls
// holds here: initialize, then for each frame beginDraw, the draw calls and endDraw.
class CImpRenderSession : public IRenderSession {
public:
    CImpRenderSession() {}
    // Nothing is left to do here, because destroying m_entry ends a session that is still
    // initialised and frees its frame.
    virtual ~CImpRenderSession() {}

    virtual bool initialize(const tagScreenContext* context);
    virtual void unInitialize(const tagScreenContext* context);
    // Starts a new transparent frame of the screen's size; draw calls made before it do not show
    // in that frame.
    virtual void beginDraw();
    virtual void drawGroup(CRenderGroup* group);
    virtual void drawText(CRenderText* text);
    virtual void drawImage(CRenderImage* image);
    virtual void drawRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int color, bool dashed);
    virtual void drawTriangle(const CPoint& a, const CPoint& b, const CPoint& c, unsigned int color, bool dashed);
    virtual void drawLine(int x1, int y1, int x2, int y2, unsigned int color, bool dashed);
    virtual void drawCircle(int x, int y, unsigned int radius, unsigned int color, bool dashed);
    virtual void fillRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int color);
    virtual void draw3DViewport(CRender3DViewport* viewport);
    virtual void draw3DScene(CRender3DScene* scene);
    // The screenshot switch is not used.
    virtual bool endDraw(const String& path, unsigned int w, unsigned int h, bool screenshot);
    virtual unsigned char* takeScreenShot();
    virtual void drawSelectRectangle(void* target, int x, int y, unsigned int w, unsigned int h, unsigned int color);
    virtual void drawSelectRectangles(void* target, int* x, int* y, unsigned int* w, unsigned int* h,
                                      unsigned int count, unsigned int color);
    // Always 0 x 0: there is no window.
    virtual void getWindowSize(unsigned int* w, unsigned int* h);

    // The reference points into this session and must not be used after the session is deleted.
    CRenderEntry& getEntry() { return m_entry; }

    TAVREL_DECLARE_ALLOCATOR("CImpRenderSession")

private:
    // Copying is private, so that outside code cannot duplicate a session together with its frame.
    CImpRenderSession(const CImpRenderSession&);
    CImpRenderSession& operator=(const CImpRenderSession&);

    CRenderEntry m_entry;
};

} // namespace Tavrel

// IRenderSession: the framework's interface to one screen of a render engine plug-in; both
// engines implement it with operations in this slot order. Called from the render front's thread.
#pragma once

#include "platform/framework/base/String.h"
#include "platform/framework/geometry/CPoint.h"
#include "window/tagScreenContext.h"

namespace Tavrel {

class CRenderGroup;
class CRenderText;
class CRenderImage;
class CRender3DViewport;
class CRender3DScene;

class IRenderSession {
public:
    virtual ~IRenderSession() {}

    virtual bool initialize(const tagScreenContext* context) = 0;
    virtual void unInitialize(const tagScreenContext* context) = 0;
    virtual void beginDraw() = 0;
    virtual void drawGroup(CRenderGroup* group) = 0;
    virtual void drawText(CRenderText* text) = 0;
    virtual void drawImage(CRenderImage* image) = 0;
    // Colours are 0xAARRGGBB.
    virtual void drawRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int color, bool dashed) = 0;
    virtual void drawTriangle(const CPoint& a, const CPoint& b, const CPoint& c, unsigned int color,
                              bool dashed) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2, unsigned int color, bool dashed) = 0;
    virtual void drawCircle(int x, int y, unsigned int radius, unsigned int color, bool dashed) = 0;
    virtual void fillRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int color) = 0;
    virtual void draw3DViewport(CRender3DViewport* viewport) = 0;
    virtual void draw3DScene(CRender3DScene* scene) = 0;
    // path empty: nothing is written; w and h (when not 0) bound the written picture. False when
    // a picture was asked for and not written (the file under path is then left as it was).
    virtual bool endDraw(const String& path, unsigned int w, unsigned int h, bool screenshot) = 0;
    virtual unsigned char* takeScreenShot() = 0;
    virtual void drawSelectRectangle(void* target, int x, int y, unsigned int w, unsigned int h,
                                     unsigned int color) = 0;
    virtual void drawSelectRectangles(void* target, int* x, int* y, unsigned int* w, unsigned int* h,
                                      unsigned int count, unsigned int color) = 0;
    virtual void getWindowSize(unsigned int* w, unsigned int* h) = 0;
};

} // namespace Tavrel

// CRenderPipeline: the frame machinery of one session (or, offline, of a 2D document drawn into a
// texture): the EGL render context, the screen target, the render state and the ordered render
// targets of the frame. Draw calls turn render items into render objects through each item's
// cache data and append them to the current target; endDraw renders the off-screen targets in
// order, then the screen, reads pixels back for a file, a screenshot or the simulator tool, and
// presents. Render thread only.
#pragma once

#include "glrender/C2DRenderer.h"
#include "glrender/CRD3DRenderer.h"
#include "glrender/CFrameBuffer.h"
#include "glrender/CRenderEngineOS.h"
#include "glrender/CRenderState.h"
#include "containers/List2.h"
#include "graphics/bitmap/CDIB.h"
#include "graphics/common/ObjectPtr.h"
#include "platform/framework/geometry/CPoint.h"
#include "platform/framework/render/RenderTree.h"
#include "window/tagScreenContext.h"

namespace Tavrel {

class CRenderPipeline : public Object {
public:
    explicit CRenderPipeline(bool offline);
    // An on-screen pipeline un-initialises itself.
    virtual ~CRenderPipeline();

    bool initialize(const tagScreenContext* context);
    void unInitialize(const tagScreenContext* context);
    void clearData();
    bool changeCurrentContext();

    void beginDraw();
    void drawGroup(CRenderGroup* group);
    void drawText(CRenderText* text);
    void drawImage(CRenderImage* image);
    void drawCanvas(CRenderCanvas* canvas);
    void drawEffect(CRenderEffect* effect);
    void drawViewport(CRenderViewport* viewport);
    void draw3DViewport(CRender3DViewport* viewport);
    void draw3DScene(CRender3DScene* scene);
    void drawRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int colour, bool dashed);
    void drawTriangle(const CPoint& a, const CPoint& b, const CPoint& c, unsigned int colour, bool dashed);
    void drawLine(int x1, int y1, int x2, int y2, unsigned int colour, bool dashed);
    void drawCircle(int x, int y, unsigned int radius, unsigned int colour, bool dashed);
    void fillRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int colour);
    // False when a path was given and the picture was not written to it.
    bool endDraw(const String& path, unsigned int w, unsigned int h, bool screenshot);
    unsigned char* takeScreenShot() { return m_screenshot.getData(); }
    void getWindowSize(unsigned int* w, unsigned int* h);
    void reDraw() {}

    bool isExtraPassNeeded(CRenderGroup* group);
    void drawGroupChildren(CRenderGroup* group);
    // transformOnTarget: drawGroup put the group's own transform on the current target.
    void drawGroupChildrenOffline(CRenderGroup* group, bool transformOnTarget = false);
    void draw2DDocument(CRenderGroup* group);

    // The 3D half (CRenderPipeline3D.cpp): a scene's entities become render items of a 3D renderer.
    void draw3DScene(CRender3DScene* scene, CRD3DRenderer* renderer);
    void draw3DGroup(CRender3DGroup* group, CRD3DRenderer* renderer, bool hitTest, float alpha);
    void draw3DEntity(CRender3DEntity* entity, CRD3DRenderer* renderer, bool hitTest, float alpha);
    void draw3DSubEntityWithLight(CRenderPass* pass, const CRender3DEntity* entity, const CRender3DSubEntity* sub, bool emissive);
    void draw3DEmissiveEffect(CRender3DScene* scene);
    // The pass type of a sub-entity's content; -1: no pass.
    static int choose3DPass(bool wire, bool document, bool texture, unsigned int colour, unsigned int selected, bool lit,
                            bool fragment);

    bool isInitialized() const { return m_bInitialized; }
    bool isOffline() const { return m_bOffline; }
    unsigned int getSessionNumber() const { return m_uiSessionNumber; }
    tagRenderContext* getRenderContext() { return &m_renderContext; }
    const tagScreenContext& getScreenContext() const { return m_screenContext; }
    CRenderState* getRenderState() { return &m_renderState; }
    List2<ObjectPtr<C2DRenderer>>& getRenderers() { return m_renderers; }
    const CDIB& getScreenshot() const { return m_screenshot; }

    // Items of kinds the engine does not draw yet are skipped; each kind is logged once per process.
    static void logSkippedKind(const wchar_t* kind);

    TAVREL_DECLARE_ALLOCATOR("CRenderPipeline")

private:
    CRenderPipeline(const CRenderPipeline&);
    CRenderPipeline& operator=(const CRenderPipeline&);

    bool canDraw() const { return m_bOffline || m_bInitialized; }
    C2DRenderer* currentTarget() const { return m_renderers.getLast().getRaw(); }
    bool isRootFirst(const CRenderGroup* group) const;
    void addPrimitive(const ObjectPtr<CCacheRenderMesh>& mesh, C3DMatrix4* transform, unsigned int colour);
    // The frame at screen size into the screenshot bitmap, top row first.
    void readBack();

    static unsigned int s_uiNextSession;

    bool m_bOffline;
    bool m_bInitialized;
    unsigned int m_uiSessionNumber;
    tagScreenContext m_screenContext;
    tagRenderContext m_renderContext;
    ObjectPtr<CPresentableTarget> m_presentable;
    CRenderState m_renderState;
    List2<ObjectPtr<C2DRenderer>> m_renderers;
    CDIB m_screenshot;
};

} // namespace Tavrel

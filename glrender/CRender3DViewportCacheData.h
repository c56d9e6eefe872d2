// CRender3DViewportCacheData: a 3D viewport's scene rendered off screen through 3D renderers,
// optionally with its emissive parts drawn again, shrunk and blurred (bloom), shown as one quad
// that adds the bloom over the scene. The scene is drawn again only on a size or content change,
// or when its bloom is switched on or off; the bloom is blurred again only then, or when its blur
// size changes. Render thread only.
#pragma once

#include "glrender/C2DRenderer.h"
#include "glrender/CItemCacheData.h"
#include "glrender/CRD3DRenderer.h"
#include "containers/List2.h"
#include "graphics/common/ObjectPtr.h"
#include "platform/framework/render/RenderTree.h"

namespace Tavrel {

class CRenderPipeline;

class CRender3DViewportCacheData : public CGLCacheData {
public:
    CRender3DViewportCacheData();
    virtual ~CRender3DViewportCacheData() {}

    void flush(CRender3DViewport* viewport, CRenderPipeline* pipeline, List2<ObjectPtr<C2DRenderer>>& renderers);
    void flushRenderData(CRender3DViewport* viewport, CRenderPipeline* pipeline, bool redraw);
    // No scene, or a scene without a camera.
    bool isEmpty(CRender3DViewport* viewport) const;

    bool isBloom() const { return m_bBloom; }
    CRDEffect* getResult() const { return m_result.getRaw(); }
    C2DRenderer* getSceneTarget() const { return m_sceneTarget.getRaw(); }
    C2DRenderer* getEmissiveTarget() const { return m_emissiveTarget.getRaw(); }
    CRD3DRenderer* getSceneRenderer() const { return m_sceneRenderer.getRaw(); }

    TAVREL_DECLARE_ALLOCATOR("CRender3DViewportCacheData")

private:
    static void prepareTarget(ObjectPtr<C2DRenderer>& target, ObjectPtr<CRD3DRenderer>& renderer, const CRectangle& rect,
                              bool size, bool content, bool emissive);
    static C2DRenderer* blurTarget(ObjectPtr<C2DRenderer>& target, unsigned int w, unsigned int h);

    ObjectPtr<CRDEffect> m_result;
    ObjectPtr<C2DRenderer> m_sceneTarget;
    ObjectPtr<CRD3DRenderer> m_sceneRenderer;
    ObjectPtr<C2DRenderer> m_emissiveTarget;
    ObjectPtr<CRD3DRenderer> m_emissiveRenderer;
    ObjectPtr<CRDEffect> m_down;
    ObjectPtr<CRDEffect> m_blurH;
    ObjectPtr<CRDEffect> m_blurV;
    ObjectPtr<C2DRenderer> m_downTarget;
    ObjectPtr<C2DRenderer> m_blurHTarget;
    ObjectPtr<C2DRenderer> m_blurVTarget;
    bool m_bBloom;
    // The blur targets hold the chain's pictures of this blur size and emissive size.
    bool m_bBlurred;
    float m_fBlur;
    unsigned int m_uiBlurWidth;
    unsigned int m_uiBlurHeight;
};

} // namespace Tavrel

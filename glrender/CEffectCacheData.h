// The cache data of effects and viewports. CRenderEffectCacheData draws a colour ripple, a blend of
// two images, an arc progress bar or a user shader as a few render objects of their own programs;
// the objects are remade when the effect's content type changes. CRenderViewportCacheData draws a
// transparent cut-out, a copy of what its parent renderer holds beneath it, or a waving sheet
// rendered off screen from an image. Render thread only.
#pragma once

#include "containers/Array2.h"
#include "glrender/C2DRenderer.h"
#include "glrender/CItemCacheData.h"
#include "glrender/CRenderMeshPool.h"
#include "glrender/CRenderObject.h"
#include "graphics/common/ObjectPtr.h"
#include "platform/framework/render/RenderTree.h"

namespace Tavrel {

class CRenderEffectCacheData : public CGLCacheData {
public:
    CRenderEffectCacheData() : CGLCacheData(SIZE_ONLY), m_iMadeFor(CRenderEffect::CONTENT_NONE) {}
    virtual ~CRenderEffectCacheData() {}

    void flush(CRenderEffect* effect);
    void flushRenderData(CRenderEffect* effect);
    bool isEmpty(CRenderEffect*) const { return m_objects.getCount() == 0; }
    const Array2<ObjectPtr<CRenderObject>>& getRenderObjects() const { return m_objects; }

    TAVREL_DECLARE_ALLOCATOR("CRenderEffectCacheData")

private:
    void makeObjects(CRenderEffect* effect);

    int m_iMadeFor;  // the content type the objects were made for
    Array2<ObjectPtr<CRenderObject>> m_objects;
    // The arc progress bar's mesh, rebuilt on a size or content change.
    ObjectPtr<CCacheRenderMesh> m_arcMesh;
};

class CRenderViewportCacheData : public CGLCacheData {
public:
    // The waver's five waves.
    struct tagWaveStruct {
        tagWaveStruct();
        float fFreq[5];
        float fAmp[5];
        float fPhase[5];
        float vDir[10];
    };

    CRenderViewportCacheData() : CGLCacheData(SIZE_ONLY) {}
    virtual ~CRenderViewportCacheData() {}

    void flush(CRenderViewport* viewport, C2DRenderer* current);
    void addWaver(CRenderViewport* viewport);
    bool isEmpty(CRenderViewport* viewport) const;
    CRDEffect* getEffect() const { return m_effect.getRaw(); }
    C2DRenderer* getWaverRenderer() const { return m_waverRenderer.getRaw(); }
    const CRenderPass* getWaverPass() const { return m_waverPass.getRaw(); }

    TAVREL_DECLARE_ALLOCATOR("CRenderViewportCacheData")

private:
    void clearFlags();

    ObjectPtr<CRDEffect> m_effect;
    ObjectPtr<CRenderPass> m_waverPass;
    ObjectPtr<C2DRenderer> m_waverRenderer;
    ObjectPtr<CCacheRenderMesh> m_waverMesh;
};

} // namespace Tavrel

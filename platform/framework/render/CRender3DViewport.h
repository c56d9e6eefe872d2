// CRender3DViewport: the render item (kind 6) that shows a 3D scene in its box. The software
// engine skips it.
#pragma once

#include "platform/framework/render/CRenderItem.h"

namespace Tavrel {

class CRender3DScene;

class CRender3DViewport : public CRenderItem {
public:
    CRender3DViewport() : CRenderItem(KIND_3D_VIEWPORT), m_pScene(NULL) {}
    virtual ~CRender3DViewport() {}

    // Not owned; NULL shows nothing.
    CRender3DScene* getScene() const { return m_pScene; }
    void setScene(CRender3DScene* scene)
    {
        m_pScene = scene;
        notifyContentChanged();
    }

    TAVREL_DECLARE_ALLOCATOR("CRender3DViewport")

private:
    CRender3DScene* m_pScene;  // not owned
};

} // namespace Tavrel

// The group filters: CBaseFilter (a filter object kept in its record's cache-data slot) and the
// filters that post-process a group's off-screen image on the GPU: glass (blur at half size with an
// overlay), mask, rectangle anti-aliasing, reflection and colour ripple. Each reads the image of the
// last renderer of the frame's list, draws it into renderers of its own and appends them, so the
// next filter, and the group's result, work on its output. Render thread only.
#pragma once

#include "glrender/C2DRenderer.h"
#include "glrender/CRenderObject.h"
#include "containers/List2.h"
#include "graphics/common/ObjectPtr.h"
#include "platform/framework/render/CRenderBaseFilter.h"
#include "platform/framework/render/CRenderCacheData.h"

namespace Tavrel {

class CRenderGroup;

typedef List2<ObjectPtr<C2DRenderer>> RendererList;

class CBaseFilter : public CRenderCacheData {
public:
    CBaseFilter() : m_bDirty(true), m_pRecord(NULL) {}
    virtual ~CBaseFilter() {}

    virtual void notifyFilterPropertyChanged() { m_bDirty = true; }

    // False for a record the filter cannot work with; the group then leaves it out.
    virtual bool fromRenderFilter(CRenderGroup* group, const CRenderBaseFilter* record) = 0;
    virtual void flush(RendererList& renderers) = 0;
    // The renderer that holds the output; NULL before the first flush.
    virtual C2DRenderer* getRenderer() const = 0;

    bool isDirty() const { return m_bDirty; }

    TAVREL_DECLARE_ALLOCATOR("CBaseFilter")

protected:
    // Stores the record and attaches this object to its cache-data slot. False for NULL.
    bool attach(const CRenderBaseFilter* record);
    // The renderer of the filter at w x h: made the first time, emptied (and brought to the size)
    // later; appended.
    static C2DRenderer* prepare(ObjectPtr<C2DRenderer>& renderer, unsigned int w, unsigned int h, RendererList& renderers);
    // An effect over (0, 0, w, h) that shows source's image upright.
    static void showUpright(CRDEffect* effect, C2DRenderer* source, unsigned int w, unsigned int h);
    static CRDEffect* newEffect(unsigned int passType);
    // A plain texture effect, made the first time, that shows texture.
    static void showTexture(ObjectPtr<CRDEffect>& effect, CCacheTexture* texture);
    // The picture the filter takes (the last renderer, of a list that is not empty) and its size.
    static C2DRenderer* getSource(RendererList& renderers, unsigned int& w, unsigned int& h);
    // A one-pass filter's frame: effect shows the source upright in renderer, prepared at the
    // source's size (w x h); the caller sets the pass and adds the effect. NULL when the renderer
    // cannot be made.
    static C2DRenderer* prepareUpright(CRDEffect* effect, ObjectPtr<C2DRenderer>& renderer, RendererList& renderers,
                                       unsigned int& w, unsigned int& h);

    bool m_bDirty;
    const CRenderBaseFilter* m_pRecord;  // not owned
};

class CFilterGlass : public CBaseFilter {
public:
    CFilterGlass();
    virtual bool fromRenderFilter(CRenderGroup* group, const CRenderBaseFilter* record);
    virtual void flush(RendererList& renderers);
    virtual C2DRenderer* getRenderer() const { return m_full.getRaw(); }
    C2DRenderer* getHalfRenderer() const { return m_half.getRaw(); }

    TAVREL_DECLARE_ALLOCATOR("CFilterGlass")

private:
    ObjectPtr<CRDEffect> m_blurH;
    ObjectPtr<CRDEffect> m_blurV;
    ObjectPtr<CRDEffect> m_overlay;
    ObjectPtr<C2DRenderer> m_half;
    ObjectPtr<C2DRenderer> m_full;
};

class CFilterMask : public CBaseFilter {
public:
    CFilterMask();
    virtual bool fromRenderFilter(CRenderGroup* group, const CRenderBaseFilter* record);
    virtual void flush(RendererList& renderers);
    virtual C2DRenderer* getRenderer() const { return m_renderer.getRaw(); }

    TAVREL_DECLARE_ALLOCATOR("CFilterMask")

private:
    ObjectPtr<CRDEffect> m_effect;
    ObjectPtr<C2DRenderer> m_renderer;
};

class CFilterRectAntiAliasing : public CBaseFilter {
public:
    CFilterRectAntiAliasing();
    virtual bool fromRenderFilter(CRenderGroup* group, const CRenderBaseFilter* record);
    virtual void flush(RendererList& renderers);
    virtual C2DRenderer* getRenderer() const { return m_renderer.getRaw(); }

    TAVREL_DECLARE_ALLOCATOR("CFilterRectAntiAliasing")

private:
    ObjectPtr<CRDEffect> m_effect;
    ObjectPtr<C2DRenderer> m_renderer;
};

class CFilterColorRipple : public CBaseFilter {
public:
    CFilterColorRipple();
    virtual bool fromRenderFilter(CRenderGroup* group, const CRenderBaseFilter* record);
    virtual void flush(RendererList& renderers);
    virtual C2DRenderer* getRenderer() const { return m_renderer.getRaw(); }

    TAVREL_DECLARE_ALLOCATOR("CFilterColorRipple")

private:
    ObjectPtr<CRDEffect> m_effect;
    ObjectPtr<C2DRenderer> m_renderer;
};

class CFilterReflection : public CBaseFilter {
public:
    CFilterReflection();
    virtual bool fromRenderFilter(CRenderGroup* group, const CRenderBaseFilter* record);
    virtual void flush(RendererList& renderers);
    virtual C2DRenderer* getRenderer() const { return m_renderer.getRaw(); }

    TAVREL_DECLARE_ALLOCATOR("CFilterReflection")

private:
    ObjectPtr<CRDMaterial> m_group;
    ObjectPtr<CRDMaterial> m_reflection;
    ObjectPtr<CRDEffect> m_fade;
    ObjectPtr<C2DRenderer> m_renderer;
};

} // namespace Tavrel

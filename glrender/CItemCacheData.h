// The GL engine's cache data of the render items: CGLCacheData (the four dirty flags and the
// notify mapping), CRenderTextCacheData (glyph materials per atlas texture and glow effects),
// CRenderImageCacheData (one mergeable quad, or an effect that applies its wrapper group's
// opacity and transform), CRenderCanvasCacheData (the elements painted into a bitmap shown as one
// quad) and CRenderGroupCacheData (a group drawn through an off-screen pass and shown as one
// quad). Kept in the items' cache-data slots across frames. Render thread only.
#pragma once

#include <vector>

#include "containers/Array2.h"
#include "containers/Compare.h"
#include "containers/Map2.h"
#include "glrender/C2DRenderer.h"
#include "glrender/CFilters.h"
#include "containers/List2.h"
#include "glrender/CRenderObject.h"
#include "graphics/bitmap/CDIB.h"
#include "graphics/common/ObjectPtr.h"
#include "graphics/font/CCacheGlyph.h"
#include "platform/framework/render/CRenderCacheData.h"
#include "platform/framework/render/RenderTree.h"

namespace Tavrel {

class CCacheCharacter;

class CGLCacheData : public CRenderCacheData {
public:
    // Which flags a size notification sets besides size.
    enum ESizeRule { SIZE_ONLY, SIZE_AND_CONTENT };

    explicit CGLCacheData(ESizeRule rule) : m_eSizeRule(rule), m_bSize(true), m_bMerge(true), m_bContent(true), m_bFilter(false) {}
    virtual ~CGLCacheData() {}

    virtual void notifySizePropertyChanged()
    {
        m_bSize = true;
        if (m_eSizeRule == SIZE_AND_CONTENT) {
            m_bContent = true;
        }
    }
    virtual void notifyMergePropertyChanged() { m_bMerge = true; }
    virtual void notifyContentPropertyChanged() { m_bContent = true; }

    bool isSizeDirty() const { return m_bSize; }
    bool isMergeDirty() const { return m_bMerge; }
    bool isContentDirty() const { return m_bContent; }
    bool isFilterDirty() const { return m_bFilter; }

    // The cache data of item when its slot holds one of type T, else a new one attached to it.
    template <class T, class Item>
    static T* obtain(Item* item)
    {
        T* data = dynamic_cast<T*>(item->getCacheData());
        if (data == NULL) {
            data = new T;
            if (data != NULL) {
                item->setCacheData(data);
            }
        }
        return data;
    }

protected:
    ESizeRule m_eSizeRule;
    bool m_bSize;
    bool m_bMerge;
    bool m_bContent;
    bool m_bFilter;
};

class CRenderTextCacheData : public CGLCacheData {
public:
    typedef Array2<ObjectPtr<CCacheGlyph>> GlyphArray;
    typedef Map2<CCacheTexture*, ObjectPtr<CRDMaterial>, tagNumCompare<CCacheTexture*>> MaterialMap;

    CRenderTextCacheData() : CGLCacheData(SIZE_AND_CONTENT), m_pGlyphs(NULL) {}
    virtual ~CRenderTextCacheData() { freeCacheGlyphArray(); }

    void flush(CRenderText* text);
    void flushRenderData(CRenderText* text, const CRectangle& box, int xOffset, int yOffset, MaterialMap& materials);
    void setCacheGlyphArray(GlyphArray* glyphs);
    void freeCacheGlyphArray();
    GlyphArray* getCacheGlyphArray() const { return m_pGlyphs; }
    bool isEmpty(CRenderText*) const { return m_objects.getCount() == 0; }
    const Array2<ObjectPtr<CRenderObject>>& getRenderObjects() const { return m_objects; }

    TAVREL_DECLARE_ALLOCATOR("CRenderCacheData")

private:
    // The glow band of a laid-out line as a texture: kept with the layout, made again only for
    // another line size or glow colour (or a texture no longer valid in the current context).
    struct tagLineGlow {
        int width = 0;
        int height = 0;
        unsigned int colour = 0;
        ObjectPtr<CCacheTexture> texture;
    };
    CCacheTexture* getGlowTexture(unsigned int line, int width, int height, unsigned int colour);

    GlyphArray* m_pGlyphs;  // owned, allocated under "Array2"
    std::vector<tagLineGlow> m_glows;  // by line of the layout
    Array2<ObjectPtr<CRenderObject>> m_objects;
    // Characters drawn this flush that no atlas keeps (glyphs too big for a cell): held here so
    // that each is made once per layout, not once per frame.
    Array2<ObjectPtr<CCacheCharacter>> m_ownCharacters;
    Map2<unsigned int, ObjectPtr<CCacheCharacter>, tagNumCompare<unsigned int>> m_ownByGlyph;
};

class CRenderImageCacheData : public CGLCacheData {
public:
    CRenderImageCacheData() : CGLCacheData(SIZE_ONLY), m_uiBackground(0) {}
    virtual ~CRenderImageCacheData() {}

    void flush(CRenderImage* image);
    void flushRenderData(CRenderImage* image);
    static bool hasExtraEffect(const CRenderImage* image);
    // The material, else the effect.
    CRenderObject* getRenderData() const;
    bool isEmpty(CRenderImage* image) const;
    CRDMaterial* getMaterial() const { return m_material.getRaw(); }
    CRDEffect* getEffect() const { return m_effect.getRaw(); }

    TAVREL_DECLARE_ALLOCATOR("CRenderImageCacheData")

private:
    void settleTexture(CRenderImage* image, CRenderPass* pass);

    unsigned int m_uiBackground;
    ObjectPtr<CRDMaterial> m_material;
    ObjectPtr<CRDEffect> m_effect;
};

class CRenderCanvasCacheData : public CGLCacheData {
public:
    CRenderCanvasCacheData();
    virtual ~CRenderCanvasCacheData() {}

    void flush(CRenderCanvas* canvas);
    void flushRenderData(CRenderCanvas* canvas);
    bool isEmpty(CRenderCanvas*) const;
    CRDEffect* getEffect() const { return m_effect.getRaw(); }

    TAVREL_DECLARE_ALLOCATOR("CRenderCanvasCacheData")

private:
    CDIB m_bitmap;
    ObjectPtr<CCacheTexture> m_texture;
    ObjectPtr<CRDEffect> m_effect;
};

class CRenderGroupCacheData : public CGLCacheData {
public:
    CRenderGroupCacheData();
    virtual ~CRenderGroupCacheData();

    virtual void notifyFilterPropertyChanged() { m_bFilter = true; }
    virtual void notifyChildrenChanged() { m_bContent = true; }

    // Clean flags and filters: the cached picture can be shown as it is.
    bool canUseCacheData() const;
    bool isCacheValid() const { return m_bCacheValid; }
    void setCacheValid(bool valid) { m_bCacheValid = valid; }
    // Set for each pass: the pipeline put the group's scale and turn on the target the result is
    // drawn into, so the result itself is not transformed again.
    void setTransformOnTarget(bool onTarget) { m_bTransformOnTarget = onTarget; }
    // Re-places the result from the picture the last pass showed (the last filter's output, else
    // the own one) without drawing the children again.
    void littleFlush(CRenderGroup* group);
    // Prepares the group's own off-screen renderer; it is cleared for new content.
    C2DRenderer* flushRenderer(CRenderGroup* group);
    // Runs the filters, which append their renderers to renderers, and shows the last one.
    void flushFiltersAndRenderData(CRenderGroup* group, List2<ObjectPtr<C2DRenderer>>& renderers);
    // The result shows renderer's picture with the group's opacity and transform.
    void flushRenderData(CRenderGroup* group, C2DRenderer* renderer);
    void flushRenderData(CRenderGroup* group, List2<ObjectPtr<C2DRenderer>>& renderers);
    // Remakes the filter objects from the group's records.
    void generateFilter(CRenderGroup* group);
    // The filter object of a record's type; NULL for another type.
    static CBaseFilter* createFilter(const CRenderBaseFilter* record);
    void flushFilters(List2<ObjectPtr<C2DRenderer>>& renderers);
    // True when no child would draw anything.
    static bool checkRenderGroupIsEmpty(CRenderGroup* group);

    CRDEffect* getResult() const { return m_result.getRaw(); }
    C2DRenderer* getRenderer() const { return m_renderer.getRaw(); }
    unsigned int getFilterCount() const { return m_filters.getCount(); }
    CBaseFilter* getFilter(unsigned int index) const { return m_filters.getItem(index).getRaw(); }

    TAVREL_DECLARE_ALLOCATOR("CRenderGroupCacheData")

private:
    void releaseFilters();

    bool m_bCacheValid;
    bool m_bTransformOnTarget;
    Array2<ObjectPtr<CBaseFilter>> m_filters;
    ObjectPtr<CRDEffect> m_result;
    ObjectPtr<C2DRenderer> m_renderer;
    ObjectPtr<C2DRenderer> m_shown;  // the renderer whose picture the last pass showed
};

} // namespace Tavrel

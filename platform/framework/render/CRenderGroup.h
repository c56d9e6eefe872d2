// CRenderGroup: the render item (kind 7) that holds child items drawn in order, with opacity,
// transform, filters and the layer and cache switches that make engines draw it in an extra pass.
#pragma once

#include "containers/Array.h"
#include "platform/framework/render/CRenderItem.h"

namespace Tavrel {

class CRenderBaseFilter;

class CRenderGroup : public CRenderItem {
public:
    enum ERotationAxis : int { AXIS_X = 0, AXIS_Y = 1, AXIS_Z = 2 };

    CRenderGroup();
    // Detaches its children (their parent becomes NULL) and its filter records; deletes neither.
    virtual ~CRenderGroup();

    // Children, drawn in order. The array does not own them: whoever builds the tree owns the
    // items and the filter records, and must keep them alive while the group is drawn. An item
    // destroyed while in a group leaves it by itself.
    const Array<CRenderItem>& getChildren() const { return m_children; }
    unsigned int getChildCount() const { return m_children.getCount(); }
    CRenderItem* getChild(unsigned int index) const { return m_children.getItem(index); }
    // Appends child; it leaves a former parent first. False for NULL, this group, an ancestor of
    // this group (a cycle), or when the array cannot grow.
    bool addChild(CRenderItem* child);
    // False when child is not a child of this group.
    bool removeChild(CRenderItem* child);
    void removeAllChildren();

    // 0..255, 255 opaque.
    unsigned int getOpacity() const { return m_uiOpacity; }
    void setOpacity(unsigned int opacity);
    // Radians about the axis.
    float getRotationAngle() const { return m_fRotationAngle; }
    ERotationAxis getRotationAxis() const { return m_eRotationAxis; }
    void setRotation(float angle, ERotationAxis axis);
    // Added to the group's position to give the transform centre.
    int getPivotOffsetX() const { return m_iPivotOffsetX; }
    int getPivotOffsetY() const { return m_iPivotOffsetY; }
    void setPivotOffset(int x, int y);
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    void setScale(float x, float y);

    // Filter records, applied in order; entries may be NULL. Not owned (see the children).
    const Array<CRenderBaseFilter>& getFilters() const { return m_filters; }
    unsigned int getFilterCount() const { return m_filters.getCount(); }
    CRenderBaseFilter* getFilter(unsigned int index) const { return m_filters.getItem(index); }
    // Appends a record (NULL is kept as an empty entry). The record reports its changes to this
    // group; a record belongs to one group at a time. False when the array cannot grow.
    bool addFilter(CRenderBaseFilter* filter);
    bool removeFilter(CRenderBaseFilter* filter);
    void removeAllFilters();

    // The switches that decide how the engines draw the group.
    bool isNestedLayer() const { return m_bNestedLayer; }
    void setNestedLayer(bool on);
    bool isLayer() const { return m_bLayer; }
    void setLayer(bool on);
    bool isCacheRequest() const { return m_bCacheRequest; }
    void setCacheRequest(bool on);
    bool isCache() const { return m_bCache; }
    void setCache(bool on);
    bool isKeepResult() const { return m_bKeepResult; }
    void setKeepResult(bool on);
    bool isKeepContent() const { return m_bKeepContent; }
    void setKeepContent(bool on);

    // A group wrapping a single viewport: exactly one child, of kind 5.
    bool isRenderViewportWrapper() const;
    // A group wrapping a single image: exactly one child, of kind 2.
    bool isRenderImageWrapper() const;

    TAVREL_DECLARE_ALLOCATOR("CRenderGroup")

private:
    friend class CRenderBaseFilter;

    bool isSelfOrAncestor(const CRenderItem* item) const;
    void setSwitch(bool& field, bool on);
    // Called by a filter record of this group when one of its fields changed.
    void onFilterRecordChanged();

    Array<CRenderItem> m_children;        // not owning
    unsigned int m_uiOpacity;
    float m_fRotationAngle;
    ERotationAxis m_eRotationAxis;
    int m_iPivotOffsetX;
    int m_iPivotOffsetY;
    float m_fScaleX;
    float m_fScaleY;
    Array<CRenderBaseFilter> m_filters;   // not owning
    bool m_bNestedLayer;
    bool m_bLayer;
    bool m_bCacheRequest;
    bool m_bCache;
    bool m_bKeepResult;
    bool m_bKeepContent;
};

} // namespace Tavrel
